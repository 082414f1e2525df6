/*
 * Supplies small value types and inline helpers that return new values, apart from the compound
 * assignments, which change their left side. Interpolation clamps its factor to 0..1, so results
 * don't extrapolate past the end points. Functions that divide by a length or a span mostly test
 * for zero first, while the plain division operators leave that to the caller. Angles are passed
 * and returned in degrees and converted to radians only around the trigonometric calls.
 */
#pragma once
// Vectors, colours and the small maths the game uses. Single precision throughout.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979f;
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
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison per component. Values reached by different arithmetic can differ in the last
  // bits, which math::Approximately tolerates for single floats.
  constexpr bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  // Spares the square root; compare it with a squared distance, for example 25 for a radius of 5.
  constexpr float SqrLength() const { return x * x + y * y; }
  // Zero for vectors too short to normalise.
  Vector2 Normalized() const {
    float l = Length();
    // (3, 4) has length 5 and gives (0.6, 0.8). At or below the 1e-5 cut-off the result is zero,
    // not a unit vector, so callers can't assume length 1.
    return l > 1e-5f ? Vector2{x / l, y / l} : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
  // Steps at most maxDelta along the straight line and returns the exact target once it is within
  // reach, so repeated calls arrive without overshooting. From (0, 0) to (3, 4) with maxDelta 2,
  // the length is 5 and the result is (1.2, 1.6).
  static Vector2 MoveTowards(Vector2 from, Vector2 to, float maxDelta) {
    Vector2 d = to - from;
    float l = d.Length();
    // The zero test matters when maxDelta is negative: the first test then fails for coincident
    // points and the division below would be by zero.
    if (l <= maxDelta || l == 0.0f) return to;
    return from + d / l * maxDelta;
  }
  // Shortens a vector that is too long and keeps its direction; shorter ones come back untouched.
  // (6, 8) with max 5 has length 10 and becomes (3, 4).
  static Vector2 ClampMagnitude(Vector2 v, float max) {
    float l = v.Length();
    return l > max && l > 0 ? v / l * max : v;
  }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit, as 2D code mixes them
  // Explicit because it discards z, whereas the widening constructor above loses nothing and may
  // happen silently.
  constexpr explicit operator Vector2() const { return {x, y}; }
  constexpr Vector2 xy() const { return {x, y}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vector3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    float l = Length();
    return l > 1e-5f ? Vector3{x / l, y / l, z / l} : Vector3{};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
  // The distance includes z, so a depth difference uses up part of the step. From the origin to
  // (3, 0, 4) with maxDelta 2.5, the result is (1.5, 0, 2).
  static Vector3 MoveTowards(Vector3 from, Vector3 to, float maxDelta) {
    Vector3 d = to - from;
    float l = d.Length();
    if (l <= maxDelta || l == 0.0f) return to;
    return from + d / l * maxDelta;
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Color {
  // A default colour is opaque white, the neutral value for the component-wise product below:
  // multiplying by it changes nothing.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha along with the colour channels, so halving an opaque colour also makes its alpha
  // 0.5. Neither this nor the sum clamps to 1.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  static Color Lerp(Color x, Color y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  // Dividing by 255 maps the full byte range onto 0..1 with both ends exact: 0 gives 0, 51 gives
  // 0.2 and 255 gives 1.
  static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  // Half-open on both axes: the low edges are inside and the high edges outside. With x = 0 and
  // width = 10, 0 is in and 10 is out, so a neighbour starting at 10 doesn't share the border
  // point. A zero or negative size contains nothing.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  constexpr bool operator==(const Rect&) const = default;
};

struct Vector2Int {
  int x = 0, y = 0;
  constexpr bool operator==(const Vector2Int&) const = default;
  constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
};

namespace math {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Inverse of Lerp, clamped to 0..1. It also works with a above b: for 20, 10 and 15 it computes -5
// / -10 = 0.5. Equal ends return 0 instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// With maxDelta 2, repeated calls take 5 towards 0 through 3 and 1 and then exactly 0, because a
// remainder within maxDelta returns the target itself.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Critically damped spring towards target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = INFINITY);
// Within max(1e-6 * max(|a|,|b|), 8 * the smallest positive float).
bool Approximately(float a, float b);
// Takes y before x, as std::atan2 does, and yields about -180 to 180: (1, 0) gives 90 and (-1, 0)
// gives -90.
inline float Atan2Deg(float y, float x) { return std::atan2(y, x) * kRad2Deg; }
// Angle of a direction in degrees, counter-clockwise from +x.
inline float AngleDeg(Vector2 dir) { return Atan2Deg(dir.y, dir.x); }
inline Vector2 Rotate(Vector2 v, float degrees) {
  // Most transforms are unrotated; spare them the sine and cosine.
  if (degrees == 0) return v;
  // Positive angles turn counter-clockwise with y up: (1, 0) by 90 degrees gives roughly (0, 1),
  // with a tiny rounding error left in x.
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace math

}  // namespace engine
