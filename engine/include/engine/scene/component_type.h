#pragma once
// One registered component type: its name in scene files, a factory, its
// execution order, its field table and the methods that object messages can
// reach (Messaging::SendMessage). Made by ComponentRegistry::Register<T>.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/scene/field_table.h"

namespace engine {

class ComponentType {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  using Caster = void* (*)(Component*);

  ComponentType(std::string name, std::type_index type, int execution_order, Factory factory,
                Caster caster, std::unique_ptr<FieldTableBase> fields)
      : name_(std::move(name)),
        type_(type),
        execution_order_(execution_order),
        factory_(std::move(factory)),
        caster_(caster),
        fields_(std::move(fields)) {}

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  int executionOrder() const { return execution_order_; }
  const FieldTableBase& fields() const { return *fields_; }
  std::unique_ptr<Component> Create() const { return factory_(); }
  // Adds a new component of this type to `o` (Awake/OnEnable as AddComponent).
  Component* AddTo(SceneObject* o) const;
  // The object the field table works on, for a component of this type.
  void* Self(Component* c) const { return caster_(c); }
  const void* Self(const Component* c) const { return caster_(const_cast<Component*>(c)); }

  // A method that messages can call by name: void T::M(const std::string&)
  // or void T::M().
  template <typename T>
  ComponentType& Message(const std::string& method, void (T::*fn)(const std::string&)) {
    messages_[method] = [fn](Component* c, const std::string& text) {
      (static_cast<T*>(c)->*fn)(text);
    };
    return *this;
  }
  template <typename T>
  ComponentType& Message(const std::string& method, void (T::*fn)()) {
    messages_[method] = [fn](Component* c, const std::string&) { (static_cast<T*>(c)->*fn)(); };
    return *this;
  }
  bool HasMessage(const std::string& method) const { return messages_.count(method) > 0; }
  // Calls the method on c (which must be of this type); false when unknown.
  bool Deliver(Component* c, const std::string& method, const std::string& text) const;

 private:
  std::string name_;
  std::type_index type_;
  int execution_order_;
  Factory factory_;
  Caster caster_;
  std::unique_ptr<FieldTableBase> fields_;
  std::unordered_map<std::string, std::function<void(Component*, const std::string&)>> messages_;
};

}  // namespace engine
