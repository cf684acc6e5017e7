/*
 * Small types held and passed by value, whose operators and helpers return new results from their
 * inputs alone; the compound assignments, the matrix element accessor and the two Bounds setters
 * are what change an object in place. Defaults are neutral: zero vectors, the identity rotation
 * and matrix, opaque black. Vector2 and Vector3 convert into each other implicitly, Bounds is
 * built on Vector3, and Matrix4x4 combines a Vector3 position, a Quaternion and a Vector3 scale
 * through TRS. The defaulted equality operators compare floats exactly; Mathf::Approximately is
 * the tolerant comparison.
 */
#pragma once
// Small value types of the engine: vectors, quaternions, colours, rectangles,
// bounds and 4x4 matrices. Floats throughout; angles in degrees at the API.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
// Multiply degrees by this to get radians: 90 becomes about 1.5708. kRad2Deg goes the other way.
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // A zero divisor is not caught and gives infinities or NaN, which is why normalized() and
  // MoveTowards test the length before they divide.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when only comparing lengths; compare it with the squared limit, so 25
  // for a distance of 5.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // (3, 4) has length 5 and becomes (0.6, 0.8). At a length of 1e-5 or less the result is the zero
  // vector, so callers cannot count on a unit length.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // t is held to 0..1, so 1.5 ends at b instead of going past it.
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 MoveTowards(Vector2 cur, Vector2 target, float max_delta) {
    Vector2 d = target - cur;
    float m = d.magnitude();
    // Landing exactly on the target prevents overshoot. The zero test matters when max_delta is
    // negative: the first test then fails even for equal points, and the division below would be
    // 0/0. Otherwise (0, 0) towards (3, 4) by 2 gives (1.2, 1.6).
    if (m <= max_delta || m == 0.0f) return target;
    return cur + d / m * max_delta;
  }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Sets z to 0. With the conversion below, 2D and 3D values mix freely, but a trip from Vector3
  // to Vector2 and back loses z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine it stands in for
  // Drops z silently, so passing Vector3 values to Vector2::Distance measures in the xy plane
  // only.
  constexpr operator Vector2() const { return {x, y}; }   // NOLINT
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order matters: right() x up() is forward(), and swapping the two negates the result.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return LerpUnclamped(a, b, t);
  }
  // t is used as given, so it extrapolates: from 0 to 10 with t = 1.5 gives 15.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // Same steps as the Vector2 version, but z counts in the distance, so a difference in depth uses
  // up part of max_delta.
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float max_delta) {
    Vector3 d = target - cur;
    float m = d.magnitude();
    if (m <= max_delta || m == 0.0f) return target;
    return cur + d / m * max_delta;
  }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vector4&) const = default;
};

struct Vector2Int {
  int x = 0, y = 0;
  constexpr bool operator==(const Vector2Int&) const = default;
};

// Rotation quaternion (x, y, z, w). Euler angles in degrees, applied z, x, y
// like the engine the game was written for.
struct Quaternion {
  // w starts at 1 so that a default quaternion is the identity; all four at zero would not be a
  // rotation.
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(float ex, float ey, float ez);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  Vector3 eulerAngles() const;
  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(Vector3 v) const;
  // This is the conjugate, which equals the inverse only for a unit quaternion: nothing divides by
  // the squared length.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  static Quaternion Inverse(const Quaternion& q) { return q.Inverse(); }
  // Compares components, so q and -q differ here although they describe the same rotation.
  constexpr bool operator==(const Quaternion&) const = default;
};

// Linear colour with components in 0..1 (straight alpha).
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha along with the colour: white times 0.5 is (0.5, 0.5, 0.5, 0.5). The colour
  // operators do not clamp, so results can leave 0..1.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Not pure (1, 1, 0): green is 235/255 and blue 4/255, so Color32::From gives 255, 235, 4, 255.
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static Color Lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
  // Parses "#RRGGBB" or "#RRGGBBAA"; false on anything else.
  static bool TryParseHtml(const std::string& text, Color* out);
  std::string ToHtmlRGBA() const;
};

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr bool operator==(const Color32&) const = default;
  // Clamping comes first because a value outside 0..255 would not fit the byte. lround takes
  // halves away from zero, so 0.5 becomes 127.5 and then 128.
  static Color32 From(const Color& c) {
    auto q = [](float v) {
      return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
  }
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  // Derived from x and width, so changing x moves the whole rectangle and does not stretch it.
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  // The low edges are inside and the high edges outside, so a point on the border of two adjoining
  // rectangles belongs to one of them. A zero or negative width or height contains nothing.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  // Strict comparisons: rectangles that merely touch do not overlap, such as x ranges 0..10 and
  // 10..15.
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
  // The corners are not sorted: x1 below x0 gives a negative width.
  static constexpr Rect MinMax(float x0, float y0, float x1, float y1) {
    return {x0, y0, x1 - x0, y1 - y0};
  }
  constexpr bool operator==(const Rect&) const = default;
};

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const RectInt&) const = default;
};

// Axis-aligned box given by centre and extents.
struct Bounds {
  // A default box is a single point at the origin, not an empty box.
  Vector3 center;
  Vector3 extents;
  constexpr Bounds() = default;
  // Takes the full size but stores half: a size of (4, 2, 0) gives extents of (2, 1, 0).
  constexpr Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  constexpr Vector3 size() const { return extents * 2.0f; }
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  // Expects mn to be no greater than mx on each axis, or the extents turn negative. (1, 0, 0) and
  // (5, 2, 0) give centre (3, 1, 0) and extents (2, 1, 0).
  void SetMinMax(Vector3 mn, Vector3 mx) {
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
  }
  void Encapsulate(Vector3 p);
  // Two opposite corners are enough, because both boxes are aligned to the axes.
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
  }
  bool Contains(Vector3 p) const;
  bool Intersects(const Bounds& o) const;
  constexpr bool operator==(const Bounds&) const = default;
};

// Column-major 4x4 matrix: m[col*4 + row].
struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
  static Matrix4x4 Scale(Vector3 s) { return TRS({}, Quaternion::identity(), s); }
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);
  // Arguments are row first although storage runs by column: (0, 3) is m[12]. Neither index is
  // checked; both must be 0..3.
  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;   // with perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Vector4 operator*(Vector4 v) const;
  Matrix4x4 inverse() const;
  bool operator==(const Matrix4x4& o) const;
};

namespace Mathf {
// lo must not exceed hi, as std::clamp requires.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 rather than a division by zero. The ends may run downwards: from 20 to 10, the
// value 15 gives 0.5.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Steps of 3 from 0 to 10 go 3, 6, 9, 10, the last one shortened to hit the target exactly.
inline float MoveTowards(float cur, float target, float max_delta) {
  if (std::fabs(target - cur) <= max_delta) return target;
  return cur + (target > cur ? max_delta : -max_delta);
}
// The tolerance is a millionth of the larger magnitude, about 0.001 near 1000, with a floor of
// about 9.5e-7 so that values near zero can still match. Two equal infinities give false, since
// their difference is NaN.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
}
// Rounds halves to the even neighbour.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Goes down for negatives too: -1.5 gives -2, where a plain cast would give -1. The result must
// fit an int.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// floor makes negative input wrap upwards: -1 with length 3 gives 2. The clamp catches rounding
// that strays just outside the range; length must be positive.
inline float Repeat(float t, float length) {
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Folds a cycle of twice the length into a rise and a fall: with length 3, t = 4 gives 2 and t = 7
// gives 1.
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
// velocity is passed by non-const reference: keep one variable for each smoothed value and hand it
// back on the next call.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float max_speed,
                 float delta_time);
float PerlinNoise(float x, float y);
}  // namespace Mathf

}  // namespace engine
