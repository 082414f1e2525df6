/*
 * Turns a stored outline into the convex pieces that the physics shapes are built from. Setting
 * points only stores them and marks the shape dirty; building works on a copy shifted by the
 * collider's offset, so the stored points stay as given. The outline is tried whole first, then as
 * triangles, then as its hull.
 */
#include "engine/physics/PolygonCollider2D.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/ShapeGeometry.hpp"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vector2> value) {
  points_ = std::move(value);
  MarkShapeDirty();
}

void PolygonCollider2D::BuildShapes(std::vector<Shape>& out) const {
  std::vector<Vector2> pts = points_;
  for (Vector2& p : pts) p += offset();
  auto add = [&](std::vector<Vector2> piece) {
    Shape s;
    s.points = std::move(piece);
    out.push_back(std::move(s));
  };
  if (pts.size() <= static_cast<size_t>(ConvexShape::kMaxVertices) && ShapeGeometry::IsConvex(pts)) {
    add(std::move(pts));
    return;
  }
  auto triangles = ShapeGeometry::Triangulate(pts);
  if (!triangles.empty()) {
    for (auto& t : triangles) add(std::move(t));
    return;
  }
  std::vector<Vector2> hull = ShapeGeometry::ConvexHull(pts);
  if (hull.empty()) {
    Log::Warning("PolygonCollider2D on '" + gameObject().name + "': the outline has no area; no shape", &gameObject());
    return;
  }
  Log::Warning("PolygonCollider2D on '" + gameObject().name + "': the outline crosses itself; using its convex hull",
               &gameObject());
  if (hull.size() <= static_cast<size_t>(ConvexShape::kMaxVertices)) {
    add(std::move(hull));
    return;
  }
  // Fans a large hull out from its first point: 10 points give 8 triangles, from (0, 1, 2) to (0,
  // 8, 9).
  for (size_t i = 1; i + 1 < hull.size(); ++i) add({hull[0], hull[i], hull[i + 1]});
}

}  // namespace engine
