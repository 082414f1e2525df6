/*
 * Keeps a box's sides usable and turns them into one four-cornered piece for physics. SetSize
 * stores the adjusted size and marks the shape dirty; BuildShapes reads it later, when the
 * collider is rebuilt.
 */
#include "engine/physics/BoxCollider2D.hpp"

#include <cmath>
#include <string>

#include "engine/core/Log.hpp"

namespace engine {

namespace {
constexpr float kMinSide = 0.01f;

float ValidSide(float v) { return std::isfinite(v) && v >= kMinSide ? v : kMinSide; }
}  // namespace

void BoxCollider2D::SetSize(Vector2 value) {
  if (!std::isfinite(value.x) || !std::isfinite(value.y) || value.x <= 0 || value.y <= 0)
    Log::Warning("BoxCollider2D on '" + gameObject().name + "': size (" + std::to_string(value.x) + ", " +
                     std::to_string(value.y) + ") must be positive; sides below " + std::to_string(kMinSide) +
                     " use that",
                 &gameObject());
  Vector2 v{ValidSide(value.x), ValidSide(value.y)};
  // Compared after the adjustment, so a repeated bad size causes no further rebuild.
  if (v == size_) return;
  size_ = v;
  MarkShapeDirty();
}

void BoxCollider2D::BuildShapes(std::vector<Shape>& out) const {
  // Half extents: size (2, 1) at offset (1, 0) gives corners from (0, -0.5) to (2, 0.5).
  Vector2 h = size_ * 0.5f, o = offset();
  Shape s;
  s.points = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
  out.push_back(std::move(s));
}

}  // namespace engine
