#pragma once
// What a collision step reports to each side of a contact between two solid colliders.
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
  Vector2 point{};
  // Points away from the other collider, towards the receiving one.
  Vector2 normal{};
  // Negative while the shapes overlap.
  float separation = 0;
};

struct Collision2D {
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // the receiving object's own collider
  Rigidbody2D* rigidbody = nullptr;     // body of the other collider, none when static
  Rigidbody2D* otherRigidbody = nullptr;
  std::vector<ContactPoint2D> contacts;  // empty on exit
  // Velocity of the receiving side relative to the other side, taken as the contact began.
  Vector2 relativeVelocity{};

  int contactCount() const { return static_cast<int>(contacts.size()); }
  // The other collider's object.
  GameObject* gameObject() const;
};

}  // namespace engine
