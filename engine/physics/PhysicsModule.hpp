#pragma once
// The 2D physics of one world: a zero-gravity simulation stepped at the fixed rate, the contact
// steps it reports to components, and the queries behind Physics2D. Add it once per world:
// world.AddModule<PhysicsModule>(). Colliders and bodies that exist before it are picked up.
//
// Each fixed step: transforms moved by code are pushed to their bodies, the simulation advances,
// bodies write their positions back, and then (outside the physics engine, so callbacks may
// destroy objects or change bodies) every component of both objects of each contact hears of it:
// trigger enter / stay (every step while overlapping) / exit, collision enter / exit. Disabling or
// destroying a collider ends its contacts with an exit at once. The pairs are kept from step to
// step: collisions are updated from the physics engine's begin and end reports, triggers by an
// overlap pass after the step; nothing is rebuilt from scratch.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/physics/Bounds.hpp"
#include "engine/physics/RaycastHit2D.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsModule : public WorldModule {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  PhysicsModule();
  ~PhysicsModule() override;
  PhysicsModule(const PhysicsModule&) = delete;
  PhysicsModule& operator=(const PhysicsModule&) = delete;

  int Priority() const override { return -100; }
  void OnFixedStep(World& world, float dt) override;

  // Picks up the colliders and bodies that existed before the module (once; the hooks and
  // Physics2D call it, so callers rarely need to).
  void Attach(World& world);

  // ---- queries (see Physics2D for the rules); results sorted by collider creation order, casts
  // by distance then creation order.
  std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask);
  std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees, int layerMask);
  std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask);
  std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask);
  std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                                          int layerMask);
  bool ColliderOverlapPoint(const Collider2D& collider, Vector2 point);
  // World box of the collider's built shapes; false when it has none.
  bool ColliderBounds(const Collider2D& collider, Bounds& out);

  // Pushes transforms moved by code, and rebuilt shapes, into the simulation now.
  void SyncTransforms();

  // ---- counters for tests and benchmarks
  int colliderCount() const;
  int bodyCount() const;
  int contactCount() const;  // touching pairs (triggers and collisions) after the last step
  uint64_t stepCount() const;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  struct Impl;

  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  void Register(Rigidbody2D& body);
  void Unregister(Rigidbody2D& body);
  void ColliderSettingsChanged(Collider2D& collider);
  void ColliderShapeChanged(Collider2D& collider);
  // A static body moved, was switched on or off, or a body's type changed to or from static.
  void StaticBodiesChanged();

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
