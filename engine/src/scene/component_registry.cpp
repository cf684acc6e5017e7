/*
 * Keeps the tables that turn names and C++ types into type records for components, assets, records
 * and enums. Component and asset records are owned by their name tables, while the by-type tables
 * hold raw pointers into them, so each registration updates both. Registration comes first; after
 * that, loading and saving look records up by name or by exact type, and Deliver runs a named
 * message on a component through its record.
 */
#include "engine/scene/component_registry.h"

#include "engine/core/application.h"

namespace engine {

Component* ComponentType::AddTo(SceneObject* o) const {
  return o->AttachComponent(Create(), execution_order_);
}

bool ComponentType::Deliver(Component* c, const std::string& method,
                            const std::string& text) const {
  auto it = messages_.find(method);
  if (it == messages_.end()) return false;
  it->second(c, text);
  return true;
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  // Delayed calls (Component::Invoke) reach the same message table.
  static const bool invoke_wired = [] {
    // The hook calls Instance again rather than capturing the registry, and yields false when the
    // component's type is unregistered or has no such message. Delayed calls carry no text, so the
    // handler gets an empty string.
    Component::deliver_invoke = [](Component* c, const std::string& method) {
      const ComponentType* t = ComponentRegistry::Instance().TypeOf(c);
      return t && t->Deliver(c, method, std::string());
    };
    return true;
  }();
  (void)invoke_wired;
  return registry;
}

// Registering the same name for the same type replaces the old record and destroys it, so pointers
// obtained earlier stop being valid. A name taken by another type keeps its first owner, and the
// newcomer is stored aside so that the returned reference still points to a live object.
ComponentType& ComponentRegistry::AddComponentType(std::unique_ptr<ComponentType> t) {
  auto it = components_.find(t->name());
  if (it != components_.end() && it->second->type() != t->type()) {
    Debug::LogError("ComponentRegistry: '" + t->name() +
                    "' is already registered for another type; the new one is ignored");
    rejected_.push_back(std::move(t));
    return *rejected_.back();
  }
  ComponentType* raw = t.get();
  if (it != components_.end())
    it->second = std::move(t);
  else
    components_.emplace(raw->name(), std::move(t));
  // Must follow every replacement, since the old pointer for this type would dangle. If one type
  // is registered under two names, both names resolve but the later one answers type lookups.
  components_by_type_[raw->type()] = raw;
  return *raw;
}

void ComponentRegistry::AddAssetType(std::unique_ptr<AssetType> t) {
  auto it = assets_.find(t->name());
  if (it != assets_.end() && it->second->type() != t->type()) {
    Debug::LogError("ComponentRegistry: asset type '" + t->name() +
                    "' is already registered for another type; the new one is ignored");
    return;
  }
  AssetType* raw = t.get();
  assets_[raw->name()] = std::move(t);
  assets_by_type_[raw->type()] = raw;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = components_.find(name);
  return it == components_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::FindByType(std::type_index type) const {
  auto it = components_by_type_.find(type);
  return it == components_by_type_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::TypeOf(const Component* c) const {
  // typeid on the dereferenced pointer gives the dynamic type, and the match is exact: a class
  // derived from a registered component is not found through its base.
  return c ? FindByType(typeid(*c)) : nullptr;
}

const AssetType* ComponentRegistry::FindAsset(const std::string& name) const {
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : it->second.get();
}

const AssetType* ComponentRegistry::FindAssetByType(std::type_index type) const {
  auto it = assets_by_type_.find(type);
  return it == assets_by_type_.end() ? nullptr : it->second;
}

const FieldTableBase* ComponentRegistry::FindRecord(std::type_index type) const {
  auto it = records_.find(type);
  return it == records_.end() ? nullptr : it->second.table.get();
}

const std::vector<std::pair<std::string, int64_t>>* ComponentRegistry::FindEnum(
    std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::ComponentNames() const {
  std::vector<std::string> names;
  for (auto& [n, t] : components_) names.push_back(n);
  return names;
}

void ComponentRegistry::Clear() {
  components_.clear();
  components_by_type_.clear();
  assets_.clear();
  assets_by_type_.clear();
  records_.clear();
  enums_.clear();
}

}  // namespace engine
