#pragma once
// A circle of `radius` around `offset`; the radius scales with the larger of
// the object's x and y scale.

#include "engine/physics/collider2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  void WorldShapes(std::vector<ColliderShape>& out) const override;
  bool ContainsWorldPoint(Vector2 p) const override;
  const char* TypeName() const override { return "CircleCollider2D"; }
};

}  // namespace engine
