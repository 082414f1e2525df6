/*
 * Reaches a hit's body and transform through its collider, giving null when nothing was hit.
 */
#include "engine/physics/RaycastHit2D.hpp"

#include "engine/physics/Collider2D.hpp"

namespace engine {

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace engine
