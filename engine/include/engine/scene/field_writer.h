#pragma once
// What a field conversion needs while it writes a value: the registry and the
// names under which referenced objects and components are written.

#include <string>

namespace engine {

class Component;
class ComponentRegistry;
class SceneObject;

class FieldWriter {
 public:
  explicit FieldWriter(const ComponentRegistry& registry) : registry_(&registry) {}
  virtual ~FieldWriter() = default;
  const ComponentRegistry& registry() const { return *registry_; }

  // Path of an object as a scene file refers to it: "Root/Child".
  virtual std::string PathOf(const SceneObject* o) const;
  // Registered type name of a component ("" when it is not registered).
  virtual std::string TypeNameOf(const Component* c) const;

 private:
  const ComponentRegistry* registry_;
};

}  // namespace engine
