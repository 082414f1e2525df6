#pragma once
// Teleport (index 17): the hero blinks forward inside a flight effect, hidden and carried by a
// kinematic body, and lands in an explosion that hurts the enemies around it.
#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/characters/Abilities/IAbility.hpp"

namespace engine {
class Collider2D;
class GameObject;
class Rigidbody2D;
}  // namespace engine

namespace game {

class TeleportAbility : public IAbility, public std::enable_shared_from_this<TeleportAbility> {
 public:
  static constexpr int Index = 17;
  static constexpr float TeleportDistance = 6.0f;
  static constexpr float TeleportSpeed = 30.0f;
  static constexpr float ExplosionRadius = 3.0f;
  static constexpr const char* EnergyEffectPath = "Prefabs/Effects/TeleportEnergy";
  static constexpr const char* ExplosionEffectPath = "Prefabs/Effects/TeleportExplosion";
  static constexpr float EffectZOffset = -0.3f;
  static constexpr int EffectSortingOrder = 110;
  static constexpr float ExplosionLifetime = 1.5f;

  explicit TeleportAbility(CharacterControls& controller);
  void Activate(CharacterControls& controller) override;

  bool IsTeleporting() const { return _activeTeleportCoroutine.IsRunning(); }

  // How far the hero can travel from `from` along the unit direction before the impassable
  // ground stops it: a circle of 0.9 x the collider's half-width is cast against the ground mask
  // and the travel ends 1.1 radii short of the hit. Without a collider or a mask, `distance`.
  static float GroundClampedDistance(engine::Vector2 from, engine::Vector2 direction, float distance,
                                     const engine::Collider2D* collider, int groundLayerMask);

 private:
  struct Cleanup;
  static engine::Routine TeleportRoutine(std::shared_ptr<TeleportAbility> self, engine::Ref<CharacterControls> hero,
                                         engine::Vector3 from, engine::Vector3 to, float duration,
                                         engine::Ref<engine::GameObject> energy, bool madeKinematic);
  void Explode(CharacterControls& controller, engine::Vector3 at);

  std::string _energyPrefab;     // empty when the template is missing: the teleport is disabled
  std::string _explosionPrefab;  // empty when missing: the explosion still hurts, unseen
  engine::RoutineHandle _activeTeleportCoroutine;
  engine::Ref<engine::Rigidbody2D> _controllerRb;
  engine::Ref<engine::Collider2D> _controllerCollider;
  int _groundLayerMask = 0;
};

}  // namespace game
