#pragma once
// Frost orb (index 14): releases a slow orb from the hero's attack point that drifts straight ahead,
// slowing the enemies around it and firing frost shards at the nearest ones (FrostOrbController).
#include <string>

#include "engine/core/Ref.hpp"
#include "game/characters/Abilities/IAbility.hpp"

namespace game {

class FrostOrbAbility : public IAbility {
 public:
  static constexpr int Index = 14;

  FrostOrbAbility(CharacterControls& controls, std::string frostOrbPrefab);
  void Activate(CharacterControls& controller) override;

  engine::Ref<CharacterControls> controls;
  std::string frostOrbPrefab;
};

}  // namespace game
