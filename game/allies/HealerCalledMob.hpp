#pragma once
// The healer ally: it follows the hero and, every heal cooldown, heals the most hurt of the hero
// and the allies within its heal range.
#include "game/allies/BaseCalledMob.hpp"

namespace game {

class HealerCalledMob : public BaseCalledMob {
 public:
  float healAmount = 10;
  float healCooldown = 1.25f;
  float healRange = 5;
  float healTimer = 0;
  // Heals given in the ally's life (the autoplay runner prints them).
  int healsGiven = 0;

  void HandleAttack() override {}
  void OnAttackAnimationEvent() override {}
  // The most hurt live character (hero or ally, below full health) within heal range, or none.
  BaseCharacterController* FindHealTarget() const;

  // True when the ultimate was carried out.
  virtual bool ActivateDivineProtection() { return false; }

  const engine::TypeInfo* Type() const override;

 protected:
  void Update() override;
};

}  // namespace game
