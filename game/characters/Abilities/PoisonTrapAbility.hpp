#pragma once
// Poison trap (index 13): sets a trap on the ground just in front of the hero, or just behind when
// the front is blocked; with both spots blocked nothing is placed and no cooldown starts.
#include <string>

#include "game/characters/Abilities/IAbility.hpp"

namespace game {

class PoisonTrapAbility : public IAbility {
 public:
  static constexpr int Index = 13;
  static constexpr float FrontDistance = 1;
  static constexpr float BackDistance = 0.5f;
  static constexpr float DropBelow = 0.5f;
  static constexpr float SpotRadius = 0.2f;
  static constexpr float BlockedAttackTimer = 0.1f;

  explicit PoisonTrapAbility(std::string trapPrefab);

  void Activate(CharacterControls& controller) override;

 private:
  std::string _trapPrefab;
};

}  // namespace game
