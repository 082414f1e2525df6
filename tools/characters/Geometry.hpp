#pragma once
// Small 2D maths for posing: frame pixels, x right, y down, a pixel's centre at integer coordinates.
#include <cmath>

namespace characters {

struct Vec2 {
  float x = 0, y = 0;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator-() const { return {-x, -y}; }
};

inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
inline Vec2 Normalised(Vec2 a) {
  float l = Length(a);
  return l > 1e-6f ? a * (1.0f / l) : Vec2{1, 0};
}
// Direction of an angle in degrees, 0 = right, 90 = up (on screen, so y is negated).
inline Vec2 Dir(float degrees) {
  float r = degrees * 3.14159265f / 180.0f;
  return {std::cos(r), -std::sin(r)};
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

// A local frame: origin and two axes in frame pixels. Local (u, v) -> origin + ax*u + ay*v.
struct Basis {
  Vec2 o, ax{1, 0}, ay{0, -1};
  Vec2 At(float u, float v) const { return o + ax * u + ay * v; }
  Vec2 At(Vec2 l) const { return At(l.x, l.y); }
  // Inverse for orthonormal axes.
  Vec2 ToLocal(Vec2 p) const {
    Vec2 d = p - o;
    return {Dot(d, ax), Dot(d, ay)};
  }
  // Axes from an angle: ax points along `degrees`, ay is 90 degrees further (counter-clockwise).
  static Basis Rotated(Vec2 origin, float degrees) { return {origin, Dir(degrees), Dir(degrees + 90)}; }
};

}  // namespace characters
