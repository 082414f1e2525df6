#pragma once
// One row of the skills panel, built per request from a definition and the hero's current values.
#include <string>

#include "game/characters/Player/WeaponType.hpp"
#include "game/characters/PlayerSkills/AbilityDefinition.hpp"

namespace game {

struct DisplayableAbilityData {
  const AbilityDefinition* SourceDefinitionRef = nullptr;  // owned by PlayerSkillsManager
  std::string DisplayName;
  std::string Icon;
  bool IsUnlocked = false;
  std::string CurrentFormattedDescription;
  WeaponType RequiredWeaponType = WeaponType::Sword;
  bool IsPrimaryAttack = false;

  DisplayableAbilityData() = default;
  explicit DisplayableAbilityData(const AbilityDefinition& definition)
      : SourceDefinitionRef(&definition),
        DisplayName(definition.displayName),
        Icon(definition.icon),
        CurrentFormattedDescription(definition.baseDescription),
        RequiredWeaponType(definition.requiredWeaponType),
        IsPrimaryAttack(definition.isPrimaryAttack) {}
};

}  // namespace game
