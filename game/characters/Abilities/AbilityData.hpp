#pragma once
// One skill-button record of the hero's authored list; its order is the order of the buttons.
#include <string>

#include "game/characters/Player/WeaponType.hpp"

namespace game {

// The hero's skills are numbered 1 to 17 (0 is the basic attack); data naming another number
// names no skill the hero has.
inline constexpr int kFirstHeroAbilityIndex = 1;
inline constexpr int kLastHeroAbilityIndex = 17;
inline constexpr bool IsHeroAbilityIndex(int index) {
  return index >= kFirstHeroAbilityIndex && index <= kLastHeroAbilityIndex;
}

struct AbilityData {
  std::string abilityName;
  int abilityIndex = 0;
  std::string icon;  // sprite path of the button icon
  float cooldownTime = 0;
  WeaponType requiredWeaponType = WeaponType::Sword;
  std::string requiredTalentID;  // empty: always available
};

}  // namespace game
