/*
 * Adds the body to the current world's PhysicsScene on enable and removes it on disable or
 * destroy.
 */
#include "engine/physics/rigidbody2d.h"

#include "physics_scene.h"

namespace engine {

Vector2 Rigidbody2D::position() const {
  return transform()->position();
}

void Rigidbody2D::OnEnable() {
  if (PhysicsScene* s = PhysicsScene::Get()) s->Add(this);
}

void Rigidbody2D::OnDisable() {
  if (PhysicsScene* s = PhysicsScene::Find()) s->Remove(this);
}

void Rigidbody2D::OnDestroy() {
  OnDisable();
}

}  // namespace engine
