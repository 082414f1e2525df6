#pragma once
// An outline of points in the object's local space. Convex outlines of up to 8 points are one
// piece; others are cut into triangles. A crossing outline falls back to its convex hull with a
// log line.
#include "engine/physics/Collider2D.hpp"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> value);

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
