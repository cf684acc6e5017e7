#pragma once

#include "engine/core/math.h"

namespace engine {

// One point of a collision contact, in world space. The normal points from
// the other collider towards this one.
struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;
  float separation = 0;
};

}  // namespace engine
