#pragma once
// Queries over the current world's physics. Every query takes a layer mask (by default every layer
// but "Ignore Raycast"), tests the exact shapes (not their boxes), skips disabled colliders and
// inactive objects, and reports triggers while Physics2DSettings::queriesHitTriggers is set.
// Results come in a stable order: overlaps by collider creation order, casts by distance and then
// creation order. With no world or no PhysicsModule every query finds nothing.
#include <limits>
#include <vector>

#include "engine/core/StaticState.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/RaycastHit2D.hpp"

namespace engine {

class Collider2D;
class PhysicsModule;

class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int kDefaultMask = LayerMask::kDefaultRaycastLayers;

  static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = kDefaultMask);
  // The first of OverlapCircleAll, or none.
  static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = kDefaultMask);
  // A box of `size` turned by `angle` degrees about its centre.
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                int layerMask = kDefaultMask);
  static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = kDefaultMask);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = kDefaultMask);
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = kDefaultMask);
  // A 3D sphere query answered from the 2D world: depth is ignored.
  static std::vector<Collider2D*> OverlapSphere(Vector3 center, float radius, int layerMask = kDefaultMask);

  // `direction` need not be unit length. A ray starting inside a collider hits it at distance 0
  // (Physics2DSettings::queriesStartInColliders).
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              int layerMask = kDefaultMask);
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                              int layerMask = kDefaultMask);
  // A circle swept along `direction`; `distance` of the hit is how far its centre travelled.
  static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance = kInfinity,
                                 int layerMask = kDefaultMask);
  static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                 float distance = kInfinity, int layerMask = kDefaultMask);

  // Pushes transforms moved by code into the simulation now (queries do it themselves while
  // Physics2DSettings::autoSyncTransforms is set).
  static void SyncTransforms();

  // The current world's physics module, or none.
  static PhysicsModule* Module();

  static void Reset();
  // Resets every static of the physics layer: layer names, the collision matrix and settings.
  static void ResetStatics();
  static inline const engine::StaticState resetsWith_{&ResetStatics};
};

}  // namespace engine
