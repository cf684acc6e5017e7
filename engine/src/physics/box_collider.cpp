#include "engine/physics/box_collider.h"

#include <cmath>
#include <limits>

#include "affine2.h"
#include "physics_scene.h"

namespace engine {

Bounds BoxCollider::bounds() const {
  const Matrix4x4& m = transform()->localToWorldMatrix();
  Vector3 h = size * 0.5f;
  Bounds b(m.MultiplyPoint3x4(center), {});
  for (int i = 0; i < 8; ++i) {
    Vector3 c{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
              center.z + ((i & 4) ? h.z : -h.z)};
    b.Encapsulate(m.MultiplyPoint3x4(c));
  }
  return b;
}

// The camera looks along +z with a turn about z only, so the box's footprint
// is a rectangle and the face met first is the one with the smaller z.
bool BoxCollider::RayHit(Vector2 p, float* hit_z) const {
  const Matrix4x4& m = transform()->localToWorldMatrix();
  Affine2 inv;
  if (!Affine2::From(m).Inverse(&inv)) return false;
  Vector2 l = inv.Apply(p);
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  if (!(std::fabs(l.x - center.x) <= hx && std::fabs(l.y - center.y) <= hy && hx > 0 && hy > 0))
    return false;
  float z0 = m.MultiplyPoint3x4({l.x, l.y, center.z - size.z * 0.5f}).z;
  float z1 = m.MultiplyPoint3x4({l.x, l.y, center.z + size.z * 0.5f}).z;
  *hit_z = std::min(z0, z1);
  return true;
}

void BoxCollider::OnEnable() {
  if (PhysicsScene* s = PhysicsScene::Get()) s->Add(this);
}

void BoxCollider::OnDisable() {
  if (PhysicsScene* s = PhysicsScene::Find()) s->Remove(this);
}

void BoxCollider::OnDestroy() {
  OnDisable();
}

}  // namespace engine
