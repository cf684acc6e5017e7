/*
 * Forwards static queries to the current physics scene and answers null or false when there is
 * none. A collision's object and transform are read through its collider, so both are null when
 * the collider is null.
 */
#include "engine/physics/physics2d.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "physics_scene.h"

namespace engine {

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layer_mask) {
  PhysicsScene* s = PhysicsScene::Find();
  return s ? s->OverlapPoint(point, layer_mask) : nullptr;
}

bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) {
  PhysicsScene* s = PhysicsScene::Find();
  return s && s->IsTouching(a, b);
}

Component* Physics2D::PointerTarget(Vector2 point, int layer_mask) {
  PhysicsScene* s = PhysicsScene::Find();
  return s ? s->PointerTarget(point, layer_mask) : nullptr;
}

SceneObject* Collision2D::gameObject() const {
  return collider ? collider->gameObject() : nullptr;
}
Transform* Collision2D::transform() const {
  return collider ? collider->transform() : nullptr;
}

}  // namespace engine
