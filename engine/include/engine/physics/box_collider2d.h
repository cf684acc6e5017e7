#pragma once
// A rectangle of `size` centred on `offset`. Added outside a scene load, it
// takes the size and centre of the object's sprite when the object has one.

#include "engine/physics/collider2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size{1, 1};

  // Size and offset from the sprite; false (and unchanged) without one.
  bool FitToSprite();
  void Awake() override;
  void WorldShapes(std::vector<ColliderShape>& out) const override;
  bool ContainsWorldPoint(Vector2 p) const override;
  const char* TypeName() const override { return "BoxCollider2D"; }
};

}  // namespace engine
