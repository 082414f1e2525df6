#pragma once
// A capsule fitting a size box: two half circles joined by a box, standing upright (Vertical) or
// lying (Horizontal). When the length along that direction is below the width it is a circle.
#include "engine/physics/Collider2D.hpp"

namespace engine {

enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

class CapsuleCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 value);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D value);

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;

 private:
  Vector2 size_{0.5f, 1};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
