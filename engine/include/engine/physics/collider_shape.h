#pragma once
// A convex piece of a collider in world space: a polygon of up to 8 points
// (counter-clockwise) or a circle.

#include <cmath>

#include "engine/core/math.h"

namespace engine {

struct ColliderShape {
  static constexpr int kMaxPoints = 8;
  enum class Kind { Polygon, Circle };
  Kind kind = Kind::Polygon;
  int count = 0;
  Vector2 points[kMaxPoints];
  Vector2 center;  // circles
  float radius = 0;

  // Same shape within `eps` (used to keep fixtures that did not change).
  bool Near(const ColliderShape& o, float eps) const {
    if (kind != o.kind || count != o.count) return false;
    auto close = [eps](Vector2 a, Vector2 b) {
      return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
    };
    if (kind == Kind::Circle) return close(center, o.center) && std::fabs(radius - o.radius) <= eps;
    for (int i = 0; i < count; ++i)
      if (!close(points[i], o.points[i])) return false;
    return true;
  }
};

}  // namespace engine
