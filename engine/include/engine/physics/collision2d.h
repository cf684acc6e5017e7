#pragma once
// What a collision hook receives. As in the engine the game was written for,
// `collider` is the incoming (other) collider and `otherCollider` the
// receiver's own one. Pointers are valid for the duration of the hook.

#include <vector>

#include "engine/physics/contact_point2d.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class Transform;

struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  // Velocity of the incoming body relative to the receiver's.
  Vector2 relativeVelocity;
  std::vector<ContactPoint2D> contacts;

  SceneObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace engine
