#pragma once
// The hero's authored skill list (data "Abilities/HeroAbilities"): one record per ability index,
// in button order, with its icon, cooldown, weapon type and unlocking talent.
#include <string_view>
#include <vector>

#include "game/characters/Abilities/AbilityData.hpp"

namespace game {

class HeroAbilityList {
 public:
  static constexpr const char* DataName = "Abilities/HeroAbilities";

  // The list; entries with a bad index or a repeated index are logged and left out. Empty (and
  // logged) when the data is missing.
  static std::vector<AbilityData> Load(std::string_view name = DataName);
};

}  // namespace game
