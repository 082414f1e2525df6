/*
 * Looks up the other collider's object, null without a collider.
 */
#include "engine/physics/Collision2D.hpp"

#include "engine/physics/Collider2D.hpp"

namespace engine {

GameObject* Collision2D::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

}  // namespace engine
