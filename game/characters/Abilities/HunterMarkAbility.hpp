#pragma once
// Hunter mark (index 11): the chosen enemy takes more damage from every source for a while.
#include "game/characters/Abilities/IAbility.hpp"

namespace game {

class HunterMarkAbility : public IAbility {
 public:
  static constexpr int Index = 11;
  static constexpr const char* MarkEffectPath = "Prefabs/Effects/HunterMark";
  static constexpr const char* MarkEffectName = "HunterMark";

  void Activate(CharacterControls& controller) override;
};

}  // namespace game
