/*
 * Computes what 2D colliders have in common: bounds and area come from the world shapes a subclass
 * emits, touching is looked up in the physics scene, and enabling or disabling adds or removes the
 * collider there. The sprite rectangle comes from an installed callback, so this code needs no
 * sprite type.
 */
#include "engine/physics/collider2d.h"

#include <limits>

#include "engine/physics/collider_shape.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "physics_scene.h"

namespace engine {

namespace {
// A function-local static is built on first use, so a provider can be installed during static
// initialisation.
Collider2D::SpriteRectProvider& Provider() {
  static Collider2D::SpriteRectProvider p;
  return p;
}
}  // namespace

void Collider2D::SetSpriteRectProvider(SpriteRectProvider p) {
  Provider() = std::move(p);
}

bool Collider2D::SpriteLocalRect(const SceneObject& o, Rect* local_rect) {
  return Provider() && Provider()(o, local_rect);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody2D>(true) : nullptr;
}

CompositeCollider2D* Collider2D::composite() const {
  if (!used_by_composite) return nullptr;
  Rigidbody2D* rb = attachedRigidbody();
  if (!rb) return nullptr;
  auto* c = rb->gameObject()->GetComponent<CompositeCollider2D>();
  // A composite with the flag set on itself gets null here, not itself.
  return c && c != this ? c : nullptr;
}

Bounds Collider2D::bounds() const {
  std::vector<ColliderShape> shapes;
  WorldShapes(shapes);
  float z = transform()->position().z;
  if (shapes.empty()) {
    Vector3 p = transform()->position();
    return Bounds(p, {});
  }
  // The box starts inverted, so the first point sets both corners.
  constexpr float inf = std::numeric_limits<float>::infinity();
  Vector2 mn{inf, inf}, mx{-inf, -inf};
  auto add = [&](Vector2 p) {
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  };
  for (auto& s : shapes) {
    if (s.kind == ColliderShape::Kind::Circle) {
      add(s.center - Vector2{s.radius, s.radius});
      add(s.center + Vector2{s.radius, s.radius});
    } else {
      for (int i = 0; i < s.count; ++i) add(s.points[i]);
    }
  }
  Bounds b;
  b.SetMinMax({mn.x, mn.y, z}, {mx.x, mx.y, z});
  return b;
}

bool Collider2D::OverlapPoint(Vector2 p) const {
  return ContainsWorldPoint(p);
}

bool Collider2D::IsTouching(const Collider2D* other) const {
  PhysicsScene* s = PhysicsScene::Find();
  return s && s->IsTouching(this, other);
}

bool Collider2D::HasArea() const {
  std::vector<ColliderShape> shapes;
  WorldShapes(shapes);
  for (auto& s : shapes) {
    if (s.kind == ColliderShape::Kind::Circle && s.radius > 0) return true;
    float area2 = 0;
    for (int i = 0; i < s.count; ++i) {
      Vector2 a = s.points[i], b = s.points[(i + 1) % s.count];
      // Shoelace sum, twice the signed area: a unit square gives 2 or -2 by winding, a flattened
      // one 0.
      area2 += a.x * b.y - b.x * a.y;
    }
    if (s.kind == ColliderShape::Kind::Polygon && area2 != 0) return true;
  }
  return false;
}

void Collider2D::OnEnable() {
  if (PhysicsScene* s = PhysicsScene::Get()) s->Add(this);
}

void Collider2D::OnDisable() {
  if (PhysicsScene* s = PhysicsScene::Find()) s->Remove(this);
}

void Collider2D::OnDestroy() {
  // After an earlier disable this does nothing, since the scene returns early for a collider it
  // does not hold.
  OnDisable();
}

}  // namespace engine
