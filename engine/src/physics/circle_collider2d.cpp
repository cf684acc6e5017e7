/*
 * Supplies one world-space circle to both the fixture builder and the point test, through a shared
 * helper, so the two agree on centre and radius.
 */
#include "engine/physics/circle_collider2d.h"

#include <cmath>

#include "affine2.h"
#include "engine/physics/collider_shape.h"

namespace engine {

namespace {
void WorldCircle(const CircleCollider2D& c, Vector2* center, float* radius) {
  Affine2 m = Affine2::From(c.transform()->localToWorldMatrix());
  *center = m.Apply(c.offset);
  // The larger axis scale wins, so the shape stays a circle: radius 0.5 under scale (2, -3)
  // becomes 1.5.
  Vector3 s = c.transform()->lossyScale();
  *radius = std::fabs(c.radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}
}  // namespace

void CircleCollider2D::WorldShapes(std::vector<ColliderShape>& out) const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Circle;
  WorldCircle(*this, &s.center, &s.radius);
  out.push_back(s);
}

bool CircleCollider2D::ContainsWorldPoint(Vector2 p) const {
  Vector2 c;
  float r;
  WorldCircle(*this, &c, &r);
  return r > 0 && (p - c).sqrMagnitude() <= r * r;
}

}  // namespace engine
