#pragma once
// Draws the mesh of the object's MeshFilter with the renderer's material.
// Vertex colours multiply the material's "_Color". Without a material or a
// mesh nothing is drawn.

#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  Bounds bounds() const override;
  bool Emit(const Matrix4x4& world_to_target, DrawList& out) const override;
  const char* TypeName() const override { return "MeshRenderer"; }
};

}  // namespace engine
