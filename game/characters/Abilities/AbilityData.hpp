#pragma once
// One skill-button record of the hero's authored list; its order is the order of the buttons.
#include <string>

#include "game/characters/Player/WeaponType.hpp"

namespace game {

struct AbilityData {
  std::string abilityName;
  int abilityIndex = 0;
  std::string icon;  // sprite path of the button icon
  float cooldownTime = 0;
  WeaponType requiredWeaponType = WeaponType::Sword;
  std::string requiredTalentID;  // empty: always available
};

}  // namespace game
