#pragma once
// Float maths shared by the pose formulas. Each function evaluates in double
// and rounds once to float, so results do not depend on the float overloads
// of the C library.

#include <cmath>

#include "engine/core/math.h"

namespace game::pose_math {

constexpr float kPi = 3.1415927f;

inline float Sin(float x) {
  return static_cast<float>(std::sin(static_cast<double>(x)));
}
inline float Cos(float x) {
  return static_cast<float>(std::cos(static_cast<double>(x)));
}
inline float Exp(float x) {
  return static_cast<float>(std::exp(static_cast<double>(x)));
}
inline float Pow(float x, float y) {
  return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}
inline float Atan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float Floor(float x) {
  return std::floor(x);
}

// Half-swings per unit of time of the damped wave for an amount A.
inline float WaveHalfSwings(float amount) {
  return Floor((amount - 0.5f) / 10.0f) + 0.5f;
}

// e^-t * cos(t * halfSwings(A) * pi).
inline float DampedWave(float t, float amount) {
  return Exp(-t) * Cos(t * WaveHalfSwings(amount) * kPi);
}

// The point p of one turn around the centre d that starts and ends at the
// origin and passes 2d at p = 0.5.
inline engine::Vector2 Circle(float p, engine::Vector2 d) {
  const float theta = Atan2(d.y, d.x);
  const float radius = d.magnitude();
  const float a = theta + (2 * p - 1) * kPi;
  return {d.x + radius * Cos(a), d.y + radius * Sin(a)};
}

}  // namespace game::pose_math
