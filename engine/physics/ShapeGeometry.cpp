/*
 * Does the plane geometry behind colliders and queries: it builds convex shapes, cuts outlines
 * into convex pieces, and tests shapes for containment, distance, overlap and circle casts.
 * Polygons carry a unit normal per edge that points outward only when the vertices run
 * counter-clockwise, and the containment and cast tests depend on that. The overlap and cast tests
 * allow the same small touch tolerance, so shapes that just meet count as touching.
 */
#include "engine/physics/ShapeGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// Positive when o, a, b turn left, and twice the triangle's signed area: (0, 0), (1, 0), (0, 1)
// gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return Cross(a - o, b - o); }

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len2 = ab.SqrLength();
  // A segment of zero length is treated as the point a, which avoids dividing by zero.
  float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).Length();
}

// Smallest t >= 0 where origin + t*dir meets the circle, or a negative value.
float RayCircle(Vector2 origin, Vector2 dir, Vector2 center, float radius) {
  Vector2 m = origin - center;
  // Solves the quadratic with a leading term of 1, so dir must have unit length. From (0, 0) along
  // (1, 0) to a circle of radius 1 at (5, 0): b = -5, c = 24, disc = 1 and t = 4.
  float b = Vector2::Dot(m, dir);
  float c = m.SqrLength() - radius * radius;
  if (c > 0 && b > 0) return -1;
  float disc = b * b - c;
  if (disc < 0) return -1;
  float t = -b - std::sqrt(disc);
  // A negative entry means the origin is already inside the circle, so the hit is at the start.
  return t < 0 ? 0 : t;
}

void Project(const ConvexShape& s, Vector2 axis, float& lo, float& hi) {
  if (s.isCircle) {
    float c = Vector2::Dot(s.center, axis);
    lo = c - s.radius;
    hi = c + s.radius;
    return;
  }
  lo = hi = Vector2::Dot(s.vertices[0], axis);
  for (int i = 1; i < s.count; ++i) {
    float d = Vector2::Dot(s.vertices[static_cast<size_t>(i)], axis);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
}

// Looks for a gap along the edge normals of a only; callers comparing two polygons must also ask
// with the arguments swapped.
bool SeparatedOnAxes(const ConvexShape& a, const ConvexShape& b) {
  for (int i = 0; i < a.count; ++i) {
    Vector2 axis = a.normals[static_cast<size_t>(i)];
    float loA, hiA, loB, hiB;
    Project(a, axis, loA, hiA);
    Project(b, axis, loB, hiB);
    if (loB > hiA + ShapeGeometry::kTouchEpsilon || loA > hiB + ShapeGeometry::kTouchEpsilon) return true;
  }
  return false;
}

}  // namespace

ConvexShape ConvexShape::Circle(Vector2 c, float r) {
  ConvexShape s;
  s.isCircle = true;
  s.center = c;
  s.radius = r;
  return s;
}

ConvexShape ConvexShape::Polygon(const Vector2* points, int n) {
  ConvexShape s;
  s.count = std::clamp(n, 0, kMaxVertices);
  for (int i = 0; i < s.count; ++i) s.vertices[static_cast<size_t>(i)] = points[i];
  for (int i = 0; i < s.count; ++i) {
    Vector2 e = s.vertices[static_cast<size_t>((i + 1) % s.count)] - s.vertices[static_cast<size_t>(i)];
    // Turns the edge a quarter clockwise: the bottom edge (1, 0) of a counter-clockwise box gives
    // (0, -1), which points out.
    s.normals[static_cast<size_t>(i)] = Vector2{e.y, -e.x}.Normalized();
  }
  return s;
}

ConvexShape ConvexShape::Box(Vector2 center, Vector2 size, float angleDegrees) {
  // A box needs some width for its edge normals; a zero side becomes a hair.
  Vector2 h{std::max(std::abs(size.x), 1e-4f) * 0.5f, std::max(std::abs(size.y), 1e-4f) * 0.5f};
  // Counter-clockwise order, as the outward normals need; rotation keeps it.
  Vector2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (Vector2& c : corners) c = center + math::Rotate(c, angleDegrees);
  return Polygon(corners, 4);
}

void ConvexShape::Aabb(Vector2& min, Vector2& max) const {
  if (isCircle) {
    min = center - Vector2{radius, radius};
    max = center + Vector2{radius, radius};
    return;
  }
  min = max = vertices[0];
  for (int i = 1; i < count; ++i) {
    Vector2 v = vertices[static_cast<size_t>(i)];
    min = {std::min(min.x, v.x), std::min(min.y, v.y)};
    max = {std::max(max.x, v.x), std::max(max.y, v.y)};
  }
}

std::vector<Vector2> ShapeGeometry::ConvexHull(std::vector<Vector2> pts) {
  // NaN would break the ordering that std::sort requires.
  std::erase_if(pts, [](Vector2 p) { return !std::isfinite(p.x) || !std::isfinite(p.y); });
  if (pts.size() < 3) return {};
  std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vector2> hull(pts.size() * 2);
  size_t k = 0;
  // Builds the lower chain from left to right; the second loop returns along the upper one.
  // Popping on zero as well as negative turns drops points in the middle of a straight side.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The bound lower stops this pass from popping points of the finished lower chain.
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The upper chain ends on the starting point again, so that duplicate is cut off.
  hull.resize(k > 0 ? k - 1 : 0);
  // Drop points welded to their neighbour, then any that became collinear.
  bool changed = true;
  while (changed && hull.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < hull.size() && hull.size() >= 3; ++i) {
      Vector2 prev = hull[(i + hull.size() - 1) % hull.size()];
      Vector2 next = hull[(i + 1) % hull.size()];
      if (Vector2::Distance(prev, hull[i]) < kWeldDistance || Cross(prev, hull[i], next) <= kMinArea * 0.01f) {
        hull.erase(hull.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        // Removing a point gives its neighbours a new corner, so the scan starts over; the hull
        // shrinks each time, which ends the loop.
        break;
      }
    }
  }
  if (hull.size() < 3 || SignedArea(hull) < kMinArea) return {};
  return hull;
}

float ShapeGeometry::SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  // Shoelace sum, positive for counter-clockwise outlines: a unit square gives 1, and -1 when
  // reversed.
  for (size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
  return a * 0.5f;
}

bool ShapeGeometry::IsConvex(const std::vector<Vector2>& p) {
  if (p.size() < 3) return false;
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
    // Nearly straight corners have no say in the direction; an outline made only of them leaves
    // sign at 0 and is not convex.
    if (std::abs(c) < 1e-9f) continue;
    int s = c > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return sign != 0;
}

// Clips ears: a left-turning corner whose triangle holds no other ring point is emitted and
// removed, until three points remain. A simple outline of 5 points without flat corners gives 3
// triangles.
std::vector<std::vector<Vector2>> ShapeGeometry::Triangulate(std::vector<Vector2> poly) {
  std::vector<std::vector<Vector2>> out;
  if (poly.size() < 3) return out;
  // The corner and inside tests below read a positive cross product as a left turn, so the ring
  // must run counter-clockwise.
  if (SignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
  auto inside = [](Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
  };
  std::vector<Vector2> ring = poly;
  size_t guard = ring.size() * ring.size() + 8;
  while (ring.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size(); ++i) {
      Vector2 a = ring[(i + ring.size() - 1) % ring.size()], b = ring[i], c = ring[(i + 1) % ring.size()];
      if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
      bool empty = true;
      for (size_t j = 0; j < ring.size() && empty; ++j) {
        Vector2 p = ring[j];
        // Compares by value, so a repeated copy of a corner does not block its ear.
        if (p == a || p == b || p == c) continue;
        empty = !inside(p, a, b, c);
      }
      if (!empty) continue;
      out.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    // No ear is left to clip; the triangles found so far are discarded, and the empty result tells
    // the caller to fall back.
    if (!clipped) return {};
  }
  if (ring.size() == 3 && Cross(ring[0], ring[1], ring[2]) > 0) out.push_back(ring);
  return out;
}

bool ShapeGeometry::ContainsPoint(const ConvexShape& s, Vector2 p) {
  if (s.isCircle) return (p - s.center).SqrLength() <= s.radius * s.radius;
  for (int i = 0; i < s.count; ++i)
    if (Vector2::Dot(s.normals[static_cast<size_t>(i)], p - s.vertices[static_cast<size_t>(i)]) > 0) return false;
  // Without this check a shape with no edges would contain every point, since the loop has nothing
  // to reject it.
  return s.count >= 3;
}

float ShapeGeometry::DistanceToPoint(const ConvexShape& s, Vector2 p) {
  if (s.isCircle) return std::max(0.0f, (p - s.center).Length() - s.radius);
  if (ContainsPoint(s, p)) return 0;
  float best = std::numeric_limits<float>::max();
  for (int i = 0; i < s.count; ++i)
    best = std::min(best, SegmentDistance(p, s.vertices[static_cast<size_t>(i)],
                                          s.vertices[static_cast<size_t>((i + 1) % s.count)]));
  return best;
}

bool ShapeGeometry::Overlaps(const ConvexShape& a, const ConvexShape& b) {
  if (a.isCircle && b.isCircle) {
    float r = a.radius + b.radius + kTouchEpsilon;
    return (a.center - b.center).SqrLength() <= r * r;
  }
  if (a.isCircle) return DistanceToPoint(b, a.center) <= a.radius + kTouchEpsilon;
  if (b.isCircle) return DistanceToPoint(a, b.center) <= b.radius + kTouchEpsilon;
  // Two convex polygons are apart exactly when an edge normal of one of them shows a gap, so both
  // sets are tried.
  return !SeparatedOnAxes(a, b) && !SeparatedOnAxes(b, a);
}

bool ShapeGeometry::CircleCast(const ConvexShape& target, Vector2 origin, float radius, Vector2 dir,
                               float maxDistance, CastHit& hit) {
  // A circle that already touches at the start has no entry surface, so the hit is at distance 0
  // with its normal set against the direction of travel.
  if (DistanceToPoint(target, origin) <= radius + kTouchEpsilon) {
    hit.distance = 0;
    hit.normal = -dir;
    hit.point = origin;
    return true;
  }
  float best = std::numeric_limits<float>::max();
  Vector2 bestNormal{};
  if (target.isCircle) {
    // Growing the target by the moving radius leaves a ray against one larger circle.
    float t = RayCircle(origin, dir, target.center, target.radius + radius);
    if (t < 0) return false;
    best = t;
    bestNormal = (origin + dir * t - target.center).Normalized();
  } else {
    // The circle's centre against the polygon grown by the radius: shifted edges plus corner arcs.
    for (int i = 0; i < target.count; ++i) {
      Vector2 n = target.normals[static_cast<size_t>(i)];
      float approach = Vector2::Dot(dir, n);
      // An edge facing along the travel cannot be where the circle enters; skipping zero also
      // protects the division below.
      if (approach >= 0) continue;
      Vector2 a = target.vertices[static_cast<size_t>(i)] + n * radius;
      Vector2 b = target.vertices[static_cast<size_t>((i + 1) % target.count)] + n * radius;
      float t = Vector2::Dot(a - origin, n) / approach;
      if (t < 0 || t >= best) continue;
      Vector2 p = origin + dir * t;
      Vector2 ab = b - a;
      float s = Vector2::Dot(p - a, ab);
      // s is not divided by the edge length, so it runs from 0 to the squared length. Past either
      // end the corner circles below decide.
      if (s < 0 || s > ab.SqrLength()) continue;
      best = t;
      bestNormal = n;
    }
    for (int i = 0; i < target.count; ++i) {
      Vector2 v = target.vertices[static_cast<size_t>(i)];
      float t = RayCircle(origin, dir, v, radius);
      if (t < 0 || t >= best) continue;
      best = t;
      bestNormal = (origin + dir * t - v).Normalized();
    }
  }
  if (best > maxDistance) return false;
  hit.distance = best;
  hit.normal = bestNormal;
  // Steps back from the centre to the surface: radius 0.5 moving along (1, 0) from the origin to a
  // circle of radius 1 at (5, 0) stops at 3.5 and touches at (4, 0).
  hit.point = origin + dir * best - bestNormal * radius;
  return true;
}

}  // namespace engine
