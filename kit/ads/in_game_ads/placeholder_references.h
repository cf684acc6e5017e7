#pragma once
// The parts of an in-game unit's placeholder an adapter renders through: its
// collider, mesh and renderer.

#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/scene/field_table.h"

namespace WimoWORKS {

class PlaceholderReferences : public engine::Component {
 public:
  bool autoUpdateCollider = true;
  engine::Ref<engine::BoxCollider> meshCollider;
  engine::Ref<engine::MeshFilter> meshFilter;
  engine::Ref<engine::Renderer> rendererComponent;

  // rendererComponent; at the first read without one, the renderer of this
  // object, kept from then on.
  engine::Renderer* Renderer();

  const char* TypeName() const override { return "PlaceholderReferences"; }
  static engine::FieldTable<PlaceholderReferences> Fields();

 private:
  bool looked_up_ = false;
};

}  // namespace WimoWORKS
