#pragma once
// The mage ally: the ranged base with a fireball that bursts where it lands.
#include "game/allies/RangedCalledMob.hpp"

namespace game {

class MageCalledMob : public RangedCalledMob {
 public:
  static constexpr const char* FireBallPath = "Prefabs/Effects/FireBall";
  static constexpr const char* ExplosionPath = "Prefabs/Effects/ExplosionEffect";
  float explosionRadius = 1.75f;
  float explosionDamageMultiplier = 1;
  int shotsReleased = 0;

  void OnAttackAnimationEvent() override;

 protected:
  void Awake() override;
};

}  // namespace game
