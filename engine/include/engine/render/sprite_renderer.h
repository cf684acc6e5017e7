#pragma once
// Draws a sprite at its object's transform, tinted by `color`, with the
// "Sprites/Default" material unless given another.

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer();

  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  Bounds bounds() const override;
  bool Emit(const Matrix4x4& world_to_target, DrawList& out) const override;
  const char* TypeName() const override { return "SpriteRenderer"; }

  // The material every sprite renderer starts with.
  static const std::shared_ptr<Material>& defaultMaterial();
};

}  // namespace engine
