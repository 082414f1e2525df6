#pragma once
// Shield bash (index 5): hits and stuns every live enemy near the hero. Its radius, stun and damage
// factor are the numbers talents change.
#include <string_view>

#include "game/characters/Abilities/IAbility.hpp"
#include "game/characters/Abilities/IModifiableAbility.hpp"

namespace game {

class ShieldBashAbility : public IAbility, public IModifiableAbility {
 public:
  static constexpr int Index = 5;
  static constexpr float BaseDamageFactor = 0.5f;

  ShieldBashAbility(int enemyLayerMask, float radius, float stunDuration);

  void Activate(CharacterControls& controller) override;
  void ResetStatsToDefault() override;
  float GetCurrentValueForStat(std::string_view statName) const override;
  void ApplyTalentStatModifier(std::string_view statName, float value, TalentModificationOperation operation,
                               bool isPercentage) override;

  float CurrentRadius() const { return _currentRadius; }
  float CurrentStunDuration() const { return _currentStunDuration; }
  float CurrentDamageMultiplier() const { return _currentDamageMultiplier; }

 private:
  int _enemyLayerMask;
  float _currentRadius;
  float _currentStunDuration;
  float _currentDamageMultiplier = 1;
  float _initialRadius;
  float _initialStunDuration;
  float _initialDamageMultiplier = 1;
};

}  // namespace game
