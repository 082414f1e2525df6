#pragma once
// A training dummy for the battle scene until enemies exist: an enemy-layer character with health
// that the hero can target, hit and kill. It stands still, strikes the hero when it comes close
// (with a damage above 0), and its death pays the experience of an ordinary enemy of its level.
#include "game/enemies/MobController.hpp"

namespace game {

class TrainingDummy : public MobController {
 public:
  // Seconds between the fall and the removal when no dying clip calls Death.
  float removeDelay = 1.2f;
  // A blow at the hero within reach every interval; 0 never hits back.
  float attackDamage = 0;
  float attackRange = 1.6f;
  float attackInterval = 1.5f;

  void PreDeath() override;
  void Death() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool dead_ = false;
  float attackTimer_ = 0;
};

}  // namespace game
