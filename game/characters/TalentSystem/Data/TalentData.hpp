#pragma once
// One authored talent (a data asset under "Talents"): its place in the tree, its requirements and
// its levels in order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAssets.hpp"
#include "game/characters/TalentSystem/Data/TalentCategoryType.hpp"
#include "game/characters/TalentSystem/Data/TalentLevelData.hpp"
#include "game/characters/TalentSystem/Data/TalentWeaponFilterType.hpp"

namespace game {

struct TalentData {
  static constexpr const char* AllyUnlockedPrefix = "ALLY_UNLOCKED:";

  std::string talentID;
  std::string talentName = "Имя таланта по умолчанию";
  std::string icon;  // sprite path
  TalentCategoryType talentCategory = TalentCategoryType::Combat;
  TalentWeaponFilterType weaponSubCategory = TalentWeaponFilterType::Sword;
  bool isMainAbilityUnlock = false;
  std::string prerequisiteMainTalentID;
  std::string secondPrerequisiteTalentID;
  std::string externalUnlockConditionID;  // empty, or "ALLY_UNLOCKED:" + ally class id
  std::vector<TalentLevelData> levelsData;

  int MaxLevel() const { return static_cast<int>(levelsData.size()); }
  // The level of that number (1-based), or none outside 1..MaxLevel.
  const TalentLevelData* Level(int levelNumber) const;

  // Reads one asset; bad fields are logged with file and field and take their defaults.
  static TalentData FromJson(const engine::OrderedJson& json, const std::string& file);
  // The asset of that name under the data folder ("Talents/Sword/WhirlwindUnlock"), none when missing.
  static std::optional<TalentData> Load(std::string_view name);
  // Every asset under the folder, sorted by name.
  static std::vector<TalentData> LoadFolder(std::string_view folder);
};

}  // namespace game
