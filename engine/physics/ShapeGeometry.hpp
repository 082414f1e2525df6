#pragma once
// Exact 2D tests on convex pieces in world space. Queries and trigger contacts use these rather
// than the physics engine's skin-padded tests, so "inside" means inside the drawn shape.
#include <array>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

// A circle, or a convex polygon of up to 8 vertices in counter-clockwise order.
struct ConvexShape {
  static constexpr int kMaxVertices = 8;

  bool isCircle = false;
  Vector2 center{};
  float radius = 0;
  int count = 0;
  std::array<Vector2, kMaxVertices> vertices{};
  std::array<Vector2, kMaxVertices> normals{};  // outward, one per edge i -> i+1

  static ConvexShape Circle(Vector2 center, float radius);
  // `points` must be convex and counter-clockwise (ShapeGeometry::ConvexHull gives that).
  static ConvexShape Polygon(const Vector2* points, int count);
  static ConvexShape Box(Vector2 center, Vector2 size, float angleDegrees);

  // Bounding box as (min, max).
  void Aabb(Vector2& min, Vector2& max) const;
};

struct CastHit {
  float distance = 0;
  Vector2 normal{};
  Vector2 point{};
};

class ShapeGeometry {
 public:
  // Shapes closer than this count as touching.
  static constexpr float kTouchEpsilon = 1e-5f;
  // Points closer than this are one point for polygon building.
  static constexpr float kWeldDistance = 0.005f;
  static constexpr float kMinArea = 1e-5f;

  // Counter-clockwise hull without collinear or welded points; empty when fewer than 3 points or
  // no area remain.
  static std::vector<Vector2> ConvexHull(std::vector<Vector2> points);
  static float SignedArea(const std::vector<Vector2>& polygon);
  static bool IsConvex(const std::vector<Vector2>& polygon);
  // Ear clipping of a simple polygon (either winding) into counter-clockwise triangles; empty when
  // the outline crosses itself.
  static std::vector<std::vector<Vector2>> Triangulate(std::vector<Vector2> polygon);

  static bool ContainsPoint(const ConvexShape& shape, Vector2 p);
  // 0 inside.
  static float DistanceToPoint(const ConvexShape& shape, Vector2 p);
  static bool Overlaps(const ConvexShape& a, const ConvexShape& b);
  // A circle of `radius` moving from `origin` along the unit `direction`; a start already touching
  // hits at distance 0 with the normal facing back along the direction.
  static bool CircleCast(const ConvexShape& target, Vector2 origin, float radius, Vector2 direction,
                         float maxDistance, CastHit& hit);
};

}  // namespace engine
