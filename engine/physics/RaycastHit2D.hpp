#pragma once
// One result of a ray or circle cast; reads false when nothing was hit.
#include "engine/core/Math.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point{};     // where the surface was touched
  Vector2 normal{};    // surface normal there
  Vector2 centroid{};  // ray: the point; circle cast: the circle's centre at the hit
  float distance = 0;  // how far the origin travelled
  float fraction = 0;  // distance over the cast's length

  explicit operator bool() const { return collider != nullptr; }
  Rigidbody2D* rigidbody() const;
  Transform* transform() const;
};

}  // namespace engine
