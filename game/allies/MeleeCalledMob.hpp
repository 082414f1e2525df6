#pragma once
// The melee ally, tank or rogue (told apart by the class flags): a close blow on the attack
// animation's hit frame; a tank blocks a share of the hits it takes.
#include "game/allies/BaseCalledMob.hpp"

namespace game {

class MeleeCalledMob : public BaseCalledMob {
 public:
  float damage = 2;
  bool isTank = false;
  bool isRogue = false;
  float blockChance = 15;  // percent, tanks only

  void HandleAttack() override;
  void OnAttackAnimationEvent() override;
  void TakeDamage(float damage, engine::GameObject* damageDealer, bool isCrit) override;

  // True when the ultimate was carried out.
  virtual bool ActivateTitanChains() { return false; }
  virtual bool ActivateBladeFlurry() { return false; }

  const engine::TypeInfo* Type() const override;
};

}  // namespace game
