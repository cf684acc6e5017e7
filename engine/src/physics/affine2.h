#pragma once
// The 2D part of an object's local-to-world matrix, and its inverse.

#include "engine/core/math.h"

namespace engine {

struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty

  static Affine2 From(const Matrix4x4& m) {
    return {m(0, 0), m(1, 0), m(0, 1), m(1, 1), m(0, 3), m(1, 3)};
  }
  // Rotation by `radians` then translation.
  static Affine2 Pose(Vector2 t, float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, t.x, t.y};
  }
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  float Det() const { return a * d - b * c; }
  // False for a degenerate (zero-scale) transform.
  bool Inverse(Affine2* out) const {
    float det = Det();
    if (std::fabs(det) < 1e-12f) return false;
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    *out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    return true;
  }
  Affine2 operator*(const Affine2& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
};

}  // namespace engine
