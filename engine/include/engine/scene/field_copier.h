#pragma once
// Maps references while fields are copied from one object tree to its copy
// (Instantiate): a reference to an object or component inside the copied tree
// becomes a reference to its counterpart in the copy; one outside stays.

#include <unordered_map>

namespace engine {

class Component;
class ComponentRegistry;
class SceneObject;

class FieldCopier {
 public:
  explicit FieldCopier(const ComponentRegistry& registry) : registry_(&registry) {}
  const ComponentRegistry& registry() const { return *registry_; }
  void Map(const SceneObject* from, SceneObject* to) { objects_[from] = to; }
  void Map(const Component* from, Component* to) { components_[from] = to; }
  SceneObject* Remap(SceneObject* o) const {
    auto it = objects_.find(o);
    return it == objects_.end() ? o : it->second;
  }
  Component* Remap(Component* c) const {
    auto it = components_.find(c);
    return it == components_.end() ? c : it->second;
  }

 private:
  const ComponentRegistry* registry_;
  std::unordered_map<const SceneObject*, SceneObject*> objects_;
  std::unordered_map<const Component*, Component*> components_;
};

}  // namespace engine
