#pragma once
// An axis-aligned box in world space given by its centre and half-size (extents).
#include <algorithm>

#include "engine/core/Math.hpp"

namespace engine {

struct Bounds {
  Vector3 center{};
  Vector3 extents{};

  static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  // 2D tests: depth is ignored.
  bool Contains(Vector2 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y;
  }
  bool Intersects(const Bounds& o) const {
    return std::abs(center.x - o.center.x) <= extents.x + o.extents.x &&
           std::abs(center.y - o.center.y) <= extents.y + o.extents.y;
  }
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
