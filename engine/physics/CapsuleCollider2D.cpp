/*
 * Builds a capsule from simple convex pieces: two end circles and a box between them, or a single
 * circle when there is no length left to join. The setters only store values and mark the shape
 * dirty; BuildShapes works out the pieces at the next rebuild.
 */
#include "engine/physics/CapsuleCollider2D.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"

namespace engine {

namespace {
constexpr float kMinSide = 0.01f;
}

void CapsuleCollider2D::SetSize(Vector2 value) {
  // A positive side below the minimum is raised without a log line.
  if (!std::isfinite(value.x) || !std::isfinite(value.y) || value.x <= 0 || value.y <= 0) {
    Log::Warning("CapsuleCollider2D on '" + gameObject().name + "': size (" + std::to_string(value.x) + ", " +
                     std::to_string(value.y) + ") must be positive; sides below " + std::to_string(kMinSide) +
                     " use that",
                 &gameObject());
  }
  auto side = [](float v) { return std::isfinite(v) && v >= kMinSide ? v : kMinSide; };
  Vector2 v{side(value.x), side(value.y)};
  if (v == size_) return;
  size_ = v;
  MarkShapeDirty();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D value) {
  if (value == direction_) return;
  direction_ = value;
  MarkShapeDirty();
}

void CapsuleCollider2D::BuildShapes(std::vector<Shape>& out) const {
  const bool vertical = direction_ == CapsuleDirection2D::Vertical;
  const float across = vertical ? size_.x : size_.y;
  const float along = vertical ? size_.y : size_.x;
  const Vector2 o = offset();
  const float r = across * 0.5f;
  // From the centre to each end circle's centre. Upright, size (0.5, 2) gives r 0.25 and half
  // 0.75; size (2, 1) gives 0.5 - 1, raised to 0.
  const float half = std::max(0.0f, along * 0.5f - r);
  auto circle = [&](float t) {
    Shape s;
    s.isCircle = true;
    s.center = vertical ? Vector2{o.x, o.y + t} : Vector2{o.x + t, o.y};
    s.radius = r;
    out.push_back(std::move(s));
  };
  if (half <= 0) {
    circle(0);
    return;
  }
  circle(-half);
  circle(half);
  // Reaches only to the circles' centres, so the whole length stays 2 * (half + r).
  Vector2 h = vertical ? Vector2{r, half} : Vector2{half, r};
  Shape box;
  box.points = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
  out.push_back(std::move(box));
}

}  // namespace engine
