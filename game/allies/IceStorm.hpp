#pragma once
// The mage's ultimate: a storm that wanders around the place it was cast for a few seconds and
// freezes every enemy that comes into it (bosses first, then elites, then the rest), hurting it once
// each time it is caught. An enemy is let go when the storm has moved off it, at the latest when the
// storm ends. The freeze is held in the storm's own name, so other roots and freezes on the same
// enemy are neither ended by it nor end it.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace game {

class MageCalledMob;
class MobController;

class IceStorm : public engine::Component {
 public:
  float stormRadius = 5;
  float stormDuration = 8;
  float stormDamage = 20;
  float freezeDuration = 3;
  float movementBoundaryRadius = 8;
  float movementSpeed = 2;
  float directionChangeInterval = 0.7f;
  engine::Ref<engine::ParticleSystem> stormParticleSystem;
  engine::Ref<MageCalledMob> parentMage;
  engine::Vector3 startPosition;
  engine::Vector3 movementDirection;
  float directionChangeTimer = 0;
  float lifetimeTimer = 0;
  std::vector<engine::Ref<MobController>> currentEnemiesInRadius;
  std::vector<engine::Ref<MobController>> previousEnemiesInRadius;

  // Arms the storm where the mage stands; without a mage the storm object is removed.
  void Initialize(MageCalledMob* mage, float mageDamage, float damageMultiplierFromMage);
  // Enemies hurt (one per catch) in the storm's life.
  int catches() const { return catches_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine StormRoutine();
  engine::Routine ReleaseTest(engine::Ref<MobController> mob);
  void FindEnemies();
  void NewHeading();
  void End();
  bool Inside(const MobController* mob) const;

  bool armed_ = false;
  bool ended_ = false;
  int catches_ = 0;
};

// The ring around a mage with the freeze aura: it pulses and turns slowly.
class FreezeAuraEffect : public engine::Component {
 public:
  float pulseSpeed = 1;
  float minScale = 0.9f;
  float maxScale = 1.1f;
  float rotationSpeed = 10;  // degrees a second
  float auraRadius = 4;
  float pulse = 0;
  void SetAuraRadius(float radius);
  // The scale at a pulse phase: between minScale and maxScale of the aura's diameter.
  float ScaleAt(float phase) const;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
