#pragma once
// An axis-aligned box in the object's local space, centred on the offset.
#include "engine/physics/Collider2D.hpp"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  // Sides must be positive; others are replaced by a small box with a log line.
  void SetSize(Vector2 value);

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  Vector2 size_{1, 1};
};

}  // namespace engine
