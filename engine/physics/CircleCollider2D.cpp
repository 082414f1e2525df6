/*
 * Stores a circle's radius, kept finite and at least the minimum, and hands it to physics as a
 * single round piece.
 */
#include "engine/physics/CircleCollider2D.hpp"

#include <cmath>
#include <string>

#include "engine/core/Log.hpp"

namespace engine {

namespace {
constexpr float kMinRadius = 0.005f;
}

void CircleCollider2D::SetRadius(float value) {
  if (!std::isfinite(value) || value <= 0) {
    Log::Warning("CircleCollider2D on '" + gameObject().name + "': radius " + std::to_string(value) +
                     " must be positive; using " + std::to_string(kMinRadius),
                 &gameObject());
    // The std::max below would let NaN and infinity through, so they must be replaced first.
    value = kMinRadius;
  }
  value = std::max(value, kMinRadius);
  if (value == radius_) return;
  radius_ = value;
  MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(std::vector<Shape>& out) const {
  Shape s;
  s.isCircle = true;
  s.center = offset();
  s.radius = radius_;
  out.push_back(std::move(s));
}

}  // namespace engine
