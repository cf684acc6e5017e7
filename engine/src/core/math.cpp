/*
 * Implements the rotation, colour, bounds, matrix and scalar helpers. Quaternions and matrices act
 * on column vectors, so the right-hand factor of a product is applied first. Matrix elements are
 * addressed as (row, column) with translation in column 3, and TRS, the point and vector
 * multiplies and the inverse all depend on that layout. Euler and eulerAngles are a pair and must
 * keep the same axis order.
 */
#include "engine/core/math.h"

#include <cstdio>

namespace engine {

// Stores axis * sin(h) and cos(h) with h half the angle, because rotating a vector applies the
// quaternion twice. 90 degrees about y gives about (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  // Applied z first, then x, then y.
  Quaternion qx = AngleAxis(ex, {1, 0, 0});
  Quaternion qy = AngleAxis(ey, {0, 1, 0});
  Quaternion qz = AngleAxis(ez, {0, 0, 1});
  return qy * qx * qz;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vector3 q{x, y, z};
  // This shortened form holds only for a unit quaternion; any other length distorts the vector
  // instead of just turning it.
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

// Wraps degrees into [0, 360): -90 becomes 270 and 725 becomes 5.
static float NormalizeAngle(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // Adding 360 to a tiny negative value can round to exactly 360, which this folds back to 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler() for the z-x-y order.
  float sinx = 2.0f * (w * x - y * z);
  float ex, ey, ez;
  // Near x = +-90 degrees the y and z turns share one axis, so only their combination can be
  // recovered: z is set to 0 and y carries the whole turn. The branch also keeps asin away from
  // inputs that rounding has pushed past 1.
  if (std::fabs(sinx) >= 0.99999f) {
    ex = std::copysign(kPi / 2, sinx);
    ey = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z));
    ez = 0;
  } else {
    ex = std::asin(sinx);
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  }
  return {NormalizeAngle(ex * kRad2Deg), NormalizeAngle(ey * kRad2Deg),
          NormalizeAngle(ez * kRad2Deg)};
}

// Accepts exactly #RRGGBB or #RRGGBBAA, with hex digits in either case. *out is written only on
// success, and a null out just validates the text.
bool Color::TryParseHtml(const std::string& text, Color* out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha starts at 255, so the six-digit form comes out opaque.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[1 + i * 2 + k];
      int d = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                       : -1;
      if (d < 0) return false;
      // The first digit is the high one: "80" gives 8 * 16 + 0 = 128.
      byte = byte * 16 + static_cast<unsigned>(d);
    }
    v[i] = byte;
  }
  if (out) *out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
  return true;
}

std::string Color::ToHtmlRGBA() const {
  Color32 c = Color32::From(*this);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return buf;
}

void Bounds::Encapsulate(Vector3 p) {
  Vector3 mn = min(), mx = max();
  mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
  mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
  SetMinMax(mn, mx);
}

bool Bounds::Contains(Vector3 p) const {
  Vector3 mn = min(), mx = max();
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

// The comparisons are inclusive, so boxes that only touch along a face, edge or corner count as
// intersecting.
bool Bounds::Intersects(const Bounds& o) const {
  Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
         a1.z >= b0.z;
}

// Writes translation * rotation * scale directly: each rotation column is multiplied by its own
// axis scale, so a point is scaled, then rotated, then moved. Expects a unit quaternion.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r;
  float x = q.x, y = q.y, z = q.z, w = q.w;
  float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x,
        wy = w * y, wz = w * z;
  r(0, 0) = (1 - 2 * (yy + zz)) * s.x;
  r(1, 0) = (2 * (xy + wz)) * s.x;
  r(2, 0) = (2 * (xz - wy)) * s.x;
  r(3, 0) = 0;
  r(0, 1) = (2 * (xy - wz)) * s.y;
  r(1, 1) = (1 - 2 * (xx + zz)) * s.y;
  r(2, 1) = (2 * (yz + wx)) * s.y;
  r(3, 1) = 0;
  r(0, 2) = (2 * (xz + wy)) * s.z;
  r(1, 2) = (2 * (yz - wx)) * s.z;
  r(2, 2) = (1 - 2 * (xx + yy)) * s.z;
  r(3, 2) = 0;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  r(3, 3) = 1;
  return r;
}

// Maps [l, rt] and [b, t] to [-1, 1], and z = -n to -1 and z = -f to 1, so the view looks down -z.
// With l = 0 and rt = 10, x = 10 gives 0.2 * 10 - 1 = 1. The two limits of a pair must differ, and
// entries not written here keep their default-constructed values.
Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
  Matrix4x4 r;
  r(0, 0) = 2 / (rt - l);
  r(1, 1) = 2 / (t - b);
  r(2, 2) = -2 / (f - n);
  r(0, 3) = -(rt + l) / (rt - l);
  r(1, 3) = -(t + b) / (t - b);
  r(2, 3) = -(f + n) / (f - n);
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(rr, k) * o(k, c);
      r(rr, c) = s;
    }
  return r;
}

// Ignores row 3, so it is exact only for matrices whose last row is (0, 0, 0, 1), such as those
// from TRS; use MultiplyPoint for projections.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Matrix4x4& a = *this;
  Vector3 r = MultiplyPoint3x4(p);
  float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  // A w of 0 has no finite point, so the undivided result is returned; a w of 1 needs no division.
  if (w != 0 && w != 1) r = r / w;
  return r;
}

// Leaves out column 3, so a direction is rotated and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

Matrix4x4 Matrix4x4::inverse() const {
  // Gauss-Jordan on a copy; a singular matrix gives the zero matrix.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // The left half is the working copy and the right half starts as the identity. The row
      // operations that turn the left half into the identity turn the right half into the inverse.
      a[r][c] = (*this)(r, c);
      a[r][c + 4] = r == c ? 1 : 0;
    }
  for (int c = 0; c < 4; ++c) {
    // Taking the largest remaining entry as pivot limits rounding error and avoids dividing by a
    // zero on the diagonal when another row can be swapped in.
    int piv = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
    // The limit is absolute, so a matrix with an extremely small scale is also treated as
    // singular.
    if (std::fabs(a[piv][c]) < 1e-12) {
      Matrix4x4 z;
      for (float& v : z.m) v = 0;
      return z;
    }
    if (piv != c)
      for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[piv][k]);
    // Copied first, because the loop overwrites a[c][c] while the other columns still need the old
    // value.
    double d = a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] /= d;
    for (int r = 0; r < 4; ++r)
      if (r != c) {
        double f = a[r][c];
        if (f != 0)
          for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
      }
  }
  Matrix4x4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out(r, c) = static_cast<float>(a[r][c + 4]);
  return out;
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
  for (int i = 0; i < 16; ++i)
    if (m[i] != o.m[i]) return false;
  return true;
}

namespace Mathf {
// Moves current toward target like a critically damped spring. velocity is state carried between
// steps, so the caller must keep it and pass it back each time.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float max_speed,
                 float dt) {
  smooth_time = std::max(0.0001f, smooth_time);
  float omega = 2.0f / smooth_time;
  float x = omega * dt;
  // Rational approximation of e^-x: x = 1 gives 1 / 2.715, about 0.368.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original_to = target;
  float max_change = max_speed * smooth_time;
  // Limiting the remaining distance limits the speed; the step then aims at a nearer, temporary
  // target.
  change = std::clamp(change, -max_change, max_change);
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // The step has reached or passed the real target, so it stops there with zero velocity instead
  // of swinging back.
  if ((original_to - current > 0.0f) == (output > original_to)) {
    output = original_to;
    velocity = dt > 0 ? (output - original_to) / dt : 0;
  }
  return output;
}

// Classic gradient noise in [0,1].
static const int kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,
    103, 30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,
    0,   26,  197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149,
    56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166,
    77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,
    245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187,
    208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186,
    3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212,
    207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213, 119, 248,
    152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107,
    49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,
    150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,
    215, 61,  156, 180};

// Has zero slope and curvature at 0 and 1, so neighbouring noise cells join without visible
// creases.
static float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// The low two bits of the hash pick one of four diagonal gradients; the result is its dot product
// with the offset (x, y).
static float Grad(int h, float x, float y) {
  switch (h & 3) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    default: return -x - y;
  }
}

// Blends the gradients of the four surrounding lattice corners. The pattern repeats every 256
// units, and whole-number coordinates give 0.5 because the offset to the nearest corner is zero.
float PerlinNoise(float x, float y) {
  int xi = static_cast<int>(std::floor(x)) & 255, yi = static_cast<int>(std::floor(y)) & 255;
  float xf = x - std::floor(x), yf = y - std::floor(y);
  // Masking wraps the index, so the corner after cell 255 is cell 0 and the repeat has no seam.
  auto p = [](int i) { return kPerm[i & 255]; };
  float u = Fade(xf), v = Fade(yf);
  int aa = p(p(xi) + yi), ab = p(p(xi) + yi + 1), ba = p(p(xi + 1) + yi),
      bb = p(p(xi + 1) + yi + 1);
  float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
  float x2 = LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
  return Clamp01((LerpUnclamped(x1, x2, v) + 1.0f) * 0.5f);
}
}  // namespace Mathf

}  // namespace engine
