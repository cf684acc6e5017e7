/*
 * Supplies the paths and type names that references are saved with; null gives an empty string,
 * and Transform is named without consulting the registry.
 */
#include "engine/scene/field_writer.h"

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"

namespace engine {

std::string FieldWriter::PathOf(const SceneObject* o) const {
  return o ? o->transform()->GetPath() : std::string();
}

std::string FieldWriter::TypeNameOf(const Component* c) const {
  if (!c) return {};
  if (dynamic_cast<const Transform*>(c)) return "Transform";
  const ComponentType* t = registry_->TypeOf(c);
  return t ? t->name() : std::string();
}

}  // namespace engine
