#pragma once
// One authored entry of the skills panel (a data asset under "AbilityDefinitions").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAssets.hpp"
#include "game/characters/Player/WeaponType.hpp"
#include "game/characters/PlayerSkills/AbilityDescriptionPlaceholderInfo.hpp"

namespace game {

struct AbilityDefinition {
  static constexpr const char* ResourcesPath = "AbilityDefinitions";

  std::string abilityID;
  std::string displayName;
  std::string icon;  // sprite path
  WeaponType requiredWeaponType = WeaponType::Sword;
  std::string requiredTalentIDToUnlock;  // empty: always unlocked
  int abilityIndexForTalentSystem = -1;  // hero ability index of the modifiable ability, -1 none
  bool isPrimaryAttack = false;
  std::string baseDescription;
  std::vector<AbilityDescriptionPlaceholderInfo> descriptionPlaceholders;
  std::string sourceFile;  // the data asset it was read from, for log lines

  // Reads one asset; bad fields are logged with file and field and take their defaults.
  static AbilityDefinition FromJson(const engine::OrderedJson& json, const std::string& file);
  // Every asset under the folder, sorted by name.
  static std::vector<AbilityDefinition> LoadFolder(std::string_view folder = ResourcesPath);
};

}  // namespace game
