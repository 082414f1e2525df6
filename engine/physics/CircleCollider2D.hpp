#pragma once
// A circle around the offset; under uneven scale the larger axis sets the radius.
#include "engine/physics/Collider2D.hpp"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  // Must be positive; others are replaced by a small circle with a log line.
  void SetRadius(float value);

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
