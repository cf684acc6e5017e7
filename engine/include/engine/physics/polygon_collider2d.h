#pragma once
// A simple polygon (convex or not) of local `points`, moved by `offset`.
// Added without points (in code or in a scene file), it takes the sprite's
// rectangle (a unit square without a sprite).

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vector2> points;

  void Awake() override;
  // Points from the sprite's rectangle (or the unit square).
  void FitToSprite();
  void WorldShapes(std::vector<ColliderShape>& out) const override;
  bool ContainsWorldPoint(Vector2 p) const override;
  const char* TypeName() const override { return "PolygonCollider2D"; }
};

}  // namespace engine
