#pragma once
// Base of every 2D collider. A collider belongs to the nearest enabled Rigidbody2D on its object or
// its parents; without one it is static. Triggers report enter/stay/exit against every other
// collider (static ones included) and never push; solid colliders push and report collision
// enter/exit when at least one side is a dynamic body.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/physics/Bounds.hpp"
#include "engine/physics/Collision2D.hpp"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsModule;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  // One convex piece in the object's local space (offset applied, scale not yet).
  struct Shape {
    bool isCircle = false;
    Vector2 center{};
    float radius = 0;
    std::vector<Vector2> points;  // convex, at most 8
  };

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 value);
  float friction() const { return friction_; }
  void SetFriction(float value);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float value);

  // World-space box around the collider's shapes (as built for physics; from the transform while
  // the collider is disabled).
  Bounds bounds() const;
  // The body this collider moves with, none when static.
  Rigidbody2D* attachedRigidbody() const;
  // Exact test against this collider's shapes; false while it is disabled.
  bool OverlapPoint(Vector2 point) const;

  // Pieces handed to the physics engine as of the last step or query (a tilemap collider has one
  // per merged rectangle).
  int shapeCount() const { return static_cast<int>(fixtures_.size()); }
  // Order in which colliders joined physics; queries sort by it so results never depend on the
  // physics engine's internal order.
  uint64_t creationOrder() const { return serial_; }

  // The collider's convex pieces in its object's local space.
  std::vector<Shape> LocalShapes() const;

  // How many times a collider was switched on (made on an active object, enabled, or its object
  // activated), in any world: a list of colliders kept from frame to frame knows by it when one may
  // have joined.
  static uint64_t SwitchedOnCount() { return switchedOn_; }
  // The colliders switched on after the count was `since` (a SwitchedOnCount read earlier) that are
  // still there, oldest first, into `out`: false when more were switched on since than the last
  // kRecentSwitchOns, which are all that is remembered (the caller then looks at every collider).
  static bool SwitchedOnSince(uint64_t since, std::vector<const Collider2D*>& out);
  static constexpr uint64_t kRecentSwitchOns = 64;
  // Forgets the remembered ones; the count goes on.
  static void Reset();
  static inline const StaticState resetsWith_{&Reset};

 protected:
  virtual void BuildShapes(std::vector<Shape>& out) const = 0;
  // For shapes made from data the collider cannot watch (a tilemap): set pollsShapeSource in the
  // constructor and ShapeSourceChanged is asked before each physics step and query.
  virtual bool ShapeSourceChanged() { return false; }
  bool pollsShapeSource = false;
  // Rebuilds the shapes before the next physics step or query.
  void MarkShapeDirty();

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsModule;

  static inline uint64_t switchedOn_ = 0;
  // Switch-on number n is at n % kRecentSwitchOns, for the last `rememberedSwitchOns_` of them.
  static inline std::array<Ref<const Collider2D>, kRecentSwitchOns> recentSwitchOns_{};
  static inline uint64_t rememberedSwitchOns_ = 0;
  PhysicsModule* module_ = nullptr;  // set while registered
  uint64_t serial_ = 0;
  uint64_t registeredAt_ = 0;  // the module keeps its list in this order
  bool isTrigger_ = false;
  Vector2 offset_{};
  float friction_ = 0.4f;
  float bounciness_ = 0;

  // Physics state, kept by the module.
  b2Body* ownBody_ = nullptr;  // static colliders get a body of their own
  std::vector<b2Fixture*> fixtures_;
  Rigidbody2D* attached_ = nullptr;
  bool shapeDirty_ = true;
  uint64_t queryStamp_ = 0;  // last query that reported this collider
  // A trigger on a static body: the colliders on static bodies whose shapes overlap it, as of
  // the module's count of static changes below.
  uint64_t staticPartnersAt_ = 0;
  std::vector<Collider2D*> staticPartners_;
  bool warnedShapes_ = false;  // unusable shapes are reported once per collider
  uint64_t syncedVersion_ = 0;
  int syncedLayer_ = 0;
  // The collider's local frame as last built: origin and axes, in body space when attached, in
  // world space when static.
  Vector2 frameOrigin_{}, frameX_{}, frameY_{};
};

}  // namespace engine
