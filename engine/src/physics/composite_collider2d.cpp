/*
 * Merges the flagged child colliders of one rigidbody by forwarding shape and point requests to
 * them; it keeps no geometry and gathers its parts anew on each call.
 */
#include "engine/physics/composite_collider2d.h"

#include "engine/physics/collider_shape.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

void CompositeCollider2D::Awake() {
  // Parts reach their composite through the rigidbody's object, so this object needs one.
  if (!GetComponent<Rigidbody2D>()) gameObject()->AddComponent<Rigidbody2D>();
}

std::vector<Collider2D*> CompositeCollider2D::Parts() const {
  std::vector<Collider2D*> out;
  for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>(false))
    if (c != this && c->enabled() && c->composite() == this) out.push_back(c);
  return out;
}

void CompositeCollider2D::WorldShapes(std::vector<ColliderShape>& out) const {
  for (Collider2D* c : Parts()) c->WorldShapes(out);
}

bool CompositeCollider2D::ContainsWorldPoint(Vector2 p) const {
  for (Collider2D* c : Parts())
    if (c->ContainsWorldPoint(p)) return true;
  return false;
}

}  // namespace engine
