#pragma once
// Merges the colliders marked `used_by_composite` that belong to the
// rigidbody on this object (its own and its descendants') into one collider:
// contacts, hits and bounds are the composite's. Adding it adds a Rigidbody2D
// when the object has none.

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

class CompositeCollider2D : public Collider2D {
 public:
  // The colliders merged into this one, in hierarchy order.
  std::vector<Collider2D*> Parts() const;

  void Awake() override;
  void WorldShapes(std::vector<ColliderShape>& out) const override;
  bool ContainsWorldPoint(Vector2 p) const override;
  const char* TypeName() const override { return "CompositeCollider2D"; }
};

}  // namespace engine
