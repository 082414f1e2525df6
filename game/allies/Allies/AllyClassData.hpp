#pragma once
// The authored description of the five ally classes: each class's texts, pictures, template,
// base stats with their growth per level, costs, and the abilities and ability upgrades that come
// with its levels. Abilities are assets of their own (a description template and named base
// numbers), recognised by the classes by their display name. The database lists the classes and
// looks them up by id. None of it holds run-time state: levels live in the progression manager.
//
// On disk: assets/data/Allies/AllyDatabase.json names the class assets in order; each class is
// Allies/Classes/<name>.json and each ability Allies/Abilities/<name>.json, referred to by name.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataAssets.hpp"
#include "game/core/Utils/SerializableDictionary.hpp"

namespace game {

// Stored as its number.
enum class UpgradeActionType { Set = 0, Add = 1, Multiply = 2 };

struct AllyAbilitySO {
  std::string assetName;  // where it was read from (for log lines)
  std::string displayName = "Ability Name";
  std::string descriptionTemplate = "Ability description with {placeholder}.";
  std::string icon;  // picture path, empty for none
  SerializableDictionary<std::string, float> baseFloatStats;
  SerializableDictionary<std::string, int> baseIntStats;
  SerializableDictionary<std::string, bool> baseBoolStats;
  std::string complexIntParameterName;
  std::string complexFloatParameterName;
  std::vector<std::string> floatKeysToFormatAsPercent;

  // The names the ally classes look for, by class.
  static constexpr const char* RainOfArrows = "Rain of Arrows";
  static constexpr const char* MultiShot = "MultiShot";
  static constexpr const char* HailOfPoisonousArrows = "Hail of poisonous arrows";
  static constexpr const char* FreezeAura = "Freeze Aura";
  static constexpr const char* FireWall = "FireWall";
  static constexpr const char* IceStorm = "Ice Storm";
  static constexpr const char* IncreasedPain = "Increased pain";
  static constexpr const char* Execution = "Execution";
  static constexpr const char* BladeFlurry = "Blade Flurry";
  static constexpr const char* IronSkin = "Iron Skin";
  static constexpr const char* Counterattack = "Counterattack";
  static constexpr const char* TitanChains = "Titan Chains";
  static constexpr const char* ManaShield = "Mana Shield";
  static constexpr const char* HealingAura = "Healing Aura";
  static constexpr const char* DivineProtection = "Divine Protection";
};

struct LevelAbilityUnlock {
  int level = 1;
  const AllyAbilitySO* ability = nullptr;
};

struct AbilityUpgrade {
  int requiredLevel = 2;
  const AllyAbilitySO* abilityToUpgrade = nullptr;
  std::string upgradeDescription;
  std::string parameterName;  // empty: the ability's complex parameter
  UpgradeActionType actionType = UpgradeActionType::Set;
  float floatValue = 0;
  int intValue = 0;
  bool boolValue = false;
};

class AllyClassData {
 public:
  std::string allyId;
  std::string displayName;
  std::string description;
  std::string icon;
  std::string portrait;
  std::string prefab;  // template path of the summoned object
  float baseMaxHP = 100;
  float hpGrowthPercent = 10;
  float baseDamage = 10;
  float damageGrowthPercent = 8;
  float movementSpeed = 4;
  float attackCooldown = 1.5f;
  float attackRange = 5;
  float projectileSpeed = 15;
  float blockChance = 0;
  float detectionRadius = 8;
  float retreatDistance = 3;
  bool isMelee = false;
  bool isRanged = true;
  bool isHealer = false;
  bool isTank = false;
  int summonCost = 1;
  int baseUnlockCost = 100;
  int upgradeCostIncrement = 50;
  float upgradeCostGrowthPercent = 25;
  std::vector<LevelAbilityUnlock> abilityUnlocks;
  std::vector<AbilityUpgrade> abilityUpgrades;
  const AllyAbilitySO* ultimateAbilityData = nullptr;

  // Below level 2 the base value; else base x (1 + growth/100)^(level - 1), in single precision.
  float CalculateMaxHP(int level) const;
  float CalculateDamage(int level) const;
  // 0 at level 0 or below; else (1 + growth/100)^level x base unlock cost rounded half to even,
  // 0 when not positive and the largest int when beyond it.
  int CalculateUpgradeCost(int currentLevel) const;
  // The first unlock entry of exactly that level.
  const AllyAbilitySO* GetAbilityForLevel(int level) const;
  std::vector<AbilityUpgrade> GetUpgradesForLevel(int level) const;
  std::vector<AbilityUpgrade> GetAllUpgradesForAbility(const AllyAbilitySO* ability) const;
};

class AllyDatabase {
 public:
  static constexpr const char* DefaultAssetName = "Allies/AllyDatabase";

  std::vector<const AllyClassData*> allAllies;

  // The game's classes, read once from the authored data; an empty database when it is missing.
  static const AllyDatabase* Default();
  // Reads a database asset with its classes and abilities; bad entries are logged and left out.
  static std::unique_ptr<AllyDatabase> Load(const std::string& assetName);

  // Rebuilds the id index from the list in order (the first class with an id wins).
  void OnEnable();
  const AllyClassData* GetAllyDataById(const std::string& id) const;
  const std::vector<const AllyClassData*>& GetAllAllyData() const { return allAllies; }

  // Owns classes and abilities made by hand (tests) or read by Load; the pointers stay valid.
  AllyClassData* AddClass(std::unique_ptr<AllyClassData> data);
  AllyAbilitySO* AddAbility(std::unique_ptr<AllyAbilitySO> ability);
  const AllyAbilitySO* FindAbilityAsset(const std::string& assetName) const;

 private:
  mutable std::map<std::string, const AllyClassData*> allyDataById_;
  mutable bool indexBuilt_ = false;
  std::vector<std::unique_ptr<AllyClassData>> ownedClasses_;
  std::vector<std::unique_ptr<AllyAbilitySO>> ownedAbilities_;
};

}  // namespace game
