/*
 * Computes ally stats and costs from authored base numbers, and loads the class database from
 * JSON. Load goes through the listed class assets, reads each ability when a class first refers to
 * it, hands ownership of both to the database and finally builds the id index. Classes hold plain
 * pointers to abilities the database owns, so they must not outlive it. Bad entries are logged and
 * skipped, so one broken asset does not cost the others.
 */
#include "game/allies/Allies/AllyClassData.hpp"

#include <climits>
#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"

namespace game {

namespace {

// Growth compounds per level above the first: base 100 with 10 percent growth gives 100 at level
// 1, 110 at level 2 and 121 at level 3.
float Scaled(float base, float growthPercent, int level) {
  if (level < 2) return base;
  return base * std::pow(1.0f + growthPercent / 100.0f, static_cast<float>(level - 1));
}

// Fills the table from a JSON list and leaves it untouched when the field is absent. Bad or
// repeated entries show up as a count difference: five entries of which two share a key leave four
// in the table, which logs the error.
template <class T>
void ReadTable(const engine::DataReader& r, const char* field, SerializableDictionary<std::string, T>& table) {
  const engine::OrderedJson* list = r.Array(field);
  if (!list) return;
  table.FromJson(*list);
  if (table.Count() != list->size())
    r.Error(field, "holds entries that are not {\"Key\", \"Value\"} pairs of the right kind, or repeated keys; "
                   "the first good entry of each key is kept");
}

// Returns null when the root is not an object; otherwise each absent text keeps the struct's
// default or stays empty. The name passed in is the full asset path, used in log lines, and Load
// replaces assetName with the short name afterwards.
std::unique_ptr<AllyAbilitySO> ReadAbility(const engine::OrderedJson& json, const std::string& name) {
  engine::DataReader r(json, name);
  if (!json.is_object()) {
    r.Error("(root)", "expected an object; the ability is left out");
    return nullptr;
  }
  auto a = std::make_unique<AllyAbilitySO>();
  a->assetName = name;
  a->displayName = r.String("displayName", a->displayName);
  a->descriptionTemplate = r.String("descriptionTemplate", a->descriptionTemplate);
  a->icon = r.String("icon");
  ReadTable(r, "baseFloatStats", a->baseFloatStats);
  ReadTable(r, "baseIntStats", a->baseIntStats);
  ReadTable(r, "baseBoolStats", a->baseBoolStats);
  a->complexIntParameterName = r.String("complexIntParameterName");
  a->complexFloatParameterName = r.String("complexFloatParameterName");
  if (const engine::OrderedJson* keys = r.Array("floatKeysToFormatAsPercent"))
    for (const auto& k : *keys)
      if (k.is_string()) a->floatKeysToFormatAsPercent.push_back(k.get<std::string>());
  return a;
}

}  // namespace

// ---------------------------------------------------------------- class data

float AllyClassData::CalculateMaxHP(int level) const { return Scaled(baseMaxHP, hpGrowthPercent, level); }

float AllyClassData::CalculateDamage(int level) const { return Scaled(baseDamage, damageGrowthPercent, level); }

// The exponent is the level itself, not level - 1 as for the stats. With an unlock cost of 100 and
// 25 percent growth, level 1 costs 125 and level 2 costs 156 (from 156.25).
int AllyClassData::CalculateUpgradeCost(int currentLevel) const {
  if (currentLevel <= 0) return 0;
  float c = std::pow(1.0f + upgradeCostGrowthPercent / 100.0f, static_cast<float>(currentLevel)) *
            static_cast<float>(baseUnlockCost);
  // At very high levels the power can overflow to infinity, and infinity times an unlock cost of 0
  // is NaN. NaN fails every comparison, so it needs its own test before the conversion to int.
  if (std::isnan(c) || c <= 0) return 0;
  // There is no level cap: a cost past the int range stays at the largest int (converting it
  // would be undefined).
  if (c >= 2147483647.0f) return INT_MAX;
  // The limit above becomes 2147483648 as a float, and the next float below it is 2147483520, so
  // whatever gets here fits an int.
  return engine::RoundToInt(c);
}

// An unlock whose ability could not be loaded stays in the list with a null pointer. It still ends
// the search, so null means either no entry or no ability.
const AllyAbilitySO* AllyClassData::GetAbilityForLevel(int level) const {
  for (const LevelAbilityUnlock& u : abilityUnlocks)
    if (u.level == level) return u.ability;
  return nullptr;
}

// Returns copies in authored order. Upgrades whose ability failed to load are included, so callers
// must expect a null abilityToUpgrade.
std::vector<AbilityUpgrade> AllyClassData::GetUpgradesForLevel(int level) const {
  std::vector<AbilityUpgrade> out;
  for (const AbilityUpgrade& u : abilityUpgrades)
    if (u.requiredLevel == level) out.push_back(u);
  return out;
}

// Compares pointers, not names, which works because Load gives every reference to one ability name
// the same object. The null check keeps a null argument from matching the upgrades whose ability
// was left out.
std::vector<AbilityUpgrade> AllyClassData::GetAllUpgradesForAbility(const AllyAbilitySO* ability) const {
  std::vector<AbilityUpgrade> out;
  if (!ability) return out;
  for (const AbilityUpgrade& u : abilityUpgrades)
    if (u.abilityToUpgrade == ability) out.push_back(u);
  return out;
}

// ---------------------------------------------------------------- database

void AllyDatabase::OnEnable() {
  // emplace does not overwrite, so without clearing, entries of an earlier build would win over
  // the current list.
  allyDataById_.clear();
  for (const AllyClassData* data : allAllies) {
    if (!data || data->allyId.empty()) continue;
    allyDataById_.emplace(data->allyId, data);  // keeps the first
  }
  indexBuilt_ = true;
}

// Builds the index on the first lookup after AddClass. Changing allAllies directly does not clear
// the flag, so call OnEnable after doing that. Returns null for an unknown id.
const AllyClassData* AllyDatabase::GetAllyDataById(const std::string& id) const {
  if (!indexBuilt_) const_cast<AllyDatabase*>(this)->OnEnable();
  auto it = allyDataById_.find(id);
  return it == allyDataById_.end() ? nullptr : it->second;
}

// The vector owns the class through a unique_ptr, so its growth moves only the owners and the raw
// pointer in allAllies stays good. Clearing the flag makes the next lookup include the new class.
AllyClassData* AllyDatabase::AddClass(std::unique_ptr<AllyClassData> data) {
  AllyClassData* raw = data.get();
  ownedClasses_.push_back(std::move(data));
  allAllies.push_back(raw);
  indexBuilt_ = false;
  return raw;
}

AllyAbilitySO* AllyDatabase::AddAbility(std::unique_ptr<AllyAbilitySO> ability) {
  AllyAbilitySO* raw = ability.get();
  ownedAbilities_.push_back(std::move(ability));
  return raw;
}

// Compares with the short name that Load stores, not with the asset path.
const AllyAbilitySO* AllyDatabase::FindAbilityAsset(const std::string& assetName) const {
  for (const auto& a : ownedAbilities_)
    if (a->assetName == assetName) return a.get();
  return nullptr;
}

std::unique_ptr<AllyDatabase> AllyDatabase::Load(const std::string& assetName) {
  auto db = std::make_unique<AllyDatabase>();
  std::optional<engine::OrderedJson> json = engine::DataAssets::Load(assetName);
  if (!json) return db;
  engine::DataReader root(*json, assetName);
  const std::string folder = engine::AssetPaths::FolderOf(assetName);

  // Abilities first: classes refer to them by asset name.
  auto ability = [&](const engine::DataReader& r, const std::string& field, const std::string& name)
      -> const AllyAbilitySO* {
    // An empty name means that no ability was given, which is allowed and not logged.
    if (name.empty()) return nullptr;
    // Sharing one object per name saves a second read and keeps pointer comparison meaningful.
    // Failures are not remembered, so each reference to a bad ability logs its own field.
    if (const AllyAbilitySO* known = db->FindAbilityAsset(name)) return known;
    if (!engine::AssetPaths::IsInsideFolder(name)) {
      r.Error(field, "ability '" + name + "' is not a name inside the data folder; left out");
      return nullptr;
    }
    std::string path = engine::AssetPaths::Join(folder, "Abilities/" + name);
    std::optional<engine::OrderedJson> a = engine::DataAssets::Load(path);
    if (!a) {
      r.Error(field, "no ability asset '" + path + "'; left out");
      return nullptr;
    }
    std::unique_ptr<AllyAbilitySO> read = ReadAbility(*a, path);
    if (!read) return nullptr;
    // Replaces the path set by ReadAbility with the short name. FindAbilityAsset would otherwise
    // miss it, and each reference would load another copy.
    read->assetName = name;
    return db->AddAbility(std::move(read));
  };

  const engine::OrderedJson* classes = root.Array("allAllies");
  if (!classes) {
    root.Error("allAllies", "missing; the database has no classes");
    return db;
  }
  for (size_t i = 0; i < classes->size(); ++i) {
    const engine::OrderedJson& entry = (*classes)[i];
    std::string field = "allAllies[" + std::to_string(i) + "]";
    // The type test must come first, because get<std::string>() throws on a value that is not a
    // string.
    if (!entry.is_string() || !engine::AssetPaths::IsInsideFolder(entry.get<std::string>())) {
      root.Error(field, "expected the name of a class asset; left out");
      continue;
    }
    std::string path = engine::AssetPaths::Join(folder, "Classes/" + entry.get<std::string>());
    std::optional<engine::OrderedJson> cj = engine::DataAssets::Load(path);
    if (!cj || !cj->is_object()) {
      root.Error(field, "class asset '" + path + "' is missing or not an object; left out");
      continue;
    }
    engine::DataReader r(*cj, path);
    auto c = std::make_unique<AllyClassData>();
    c->allyId = r.String("allyId");
    c->displayName = r.String("displayName");
    c->description = r.String("description");
    c->icon = r.String("icon");
    c->portrait = r.String("portrait");
    c->prefab = r.String("prefab");
    // Each number passes the class's current default as its fallback, so the defaults live in one
    // place, the header.
    c->baseMaxHP = r.Float("baseMaxHP", c->baseMaxHP);
    c->hpGrowthPercent = r.Float("hpGrowthPercent", c->hpGrowthPercent);
    c->baseDamage = r.Float("baseDamage", c->baseDamage);
    c->damageGrowthPercent = r.Float("damageGrowthPercent", c->damageGrowthPercent);
    c->movementSpeed = r.Float("movementSpeed", c->movementSpeed);
    c->attackCooldown = r.Float("attackCooldown", c->attackCooldown);
    c->attackRange = r.Float("attackRange", c->attackRange);
    c->projectileSpeed = r.Float("projectileSpeed", c->projectileSpeed);
    c->blockChance = r.Float("blockChance", c->blockChance);
    c->detectionRadius = r.Float("detectionRadius", c->detectionRadius);
    c->retreatDistance = r.Float("retreatDistance", c->retreatDistance);
    c->isMelee = r.Bool("isMelee", c->isMelee);
    c->isRanged = r.Bool("isRanged", c->isRanged);
    c->isHealer = r.Bool("isHealer", c->isHealer);
    c->isTank = r.Bool("isTank", c->isTank);
    c->summonCost = r.Int("summonCost", c->summonCost);
    if (c->summonCost < 0) {
      // A negative cost would hand out charges with every summon.
      r.Error("summonCost", "negative; 1 is used");
      c->summonCost = 1;
    }
    c->baseUnlockCost = r.Int("baseUnlockCost", c->baseUnlockCost);
    c->upgradeCostIncrement = r.Int("upgradeCostIncrement", c->upgradeCostIncrement);
    c->upgradeCostGrowthPercent = r.Float("upgradeCostGrowthPercent", c->upgradeCostGrowthPercent);
    if (const engine::OrderedJson* unlocks = r.Array("abilityUnlocks"))
      for (size_t k = 0; k < unlocks->size(); ++k) {
        engine::DataReader u = r.Child((*unlocks)[k], "abilityUnlocks[" + std::to_string(k) + "]");
        if (!(*unlocks)[k].is_object()) {
          u.Error("(entry)", "expected an object; left out");
          continue;
        }
        LevelAbilityUnlock unlock;
        unlock.level = u.Int("level", unlock.level);
        unlock.ability = ability(u, "ability", u.String("ability"));
        // Added even when the ability is null; only an entry that is not an object is dropped.
        c->abilityUnlocks.push_back(unlock);
      }
    if (const engine::OrderedJson* upgrades = r.Array("abilityUpgrades"))
      for (size_t k = 0; k < upgrades->size(); ++k) {
        engine::DataReader u = r.Child((*upgrades)[k], "abilityUpgrades[" + std::to_string(k) + "]");
        if (!(*upgrades)[k].is_object()) {
          u.Error("(entry)", "expected an object; left out");
          continue;
        }
        AbilityUpgrade up;
        up.requiredLevel = u.Int("requiredLevel", up.requiredLevel);
        up.abilityToUpgrade = ability(u, "abilityToUpgrade", u.String("abilityToUpgrade"));
        up.upgradeDescription = u.String("upgradeDescription");
        up.parameterName = u.String("parameterName");
        // The bounds are the numbers of Set (0) and Multiply (2), with Set as the fallback. A new
        // action type needs the upper bound raised too.
        up.actionType = static_cast<UpgradeActionType>(u.Enum("actionType", 0, 2, 0));
        up.floatValue = u.Float("floatValue", 0);
        up.intValue = u.Int("intValue", 0);
        up.boolValue = u.Bool("boolValue", false);
        c->abilityUpgrades.push_back(up);
      }
    c->ultimateAbilityData = ability(r, "ultimateAbilityData", r.String("ultimateAbilityData"));
    if (c->allyId.empty()) r.Error("allyId", "empty; the class can never be found");
    // A class with an empty id is still added and appears in GetAllAllyData; only the id index
    // skips it.
    db->AddClass(std::move(c));
  }
  // AddClass left the index marked stale. Building it here means that later lookups on the const
  // database need not change it.
  db->OnEnable();
  return db;
}

const AllyDatabase* AllyDatabase::Default() {
  // Loaded at the first call and kept until the program ends, so later changes to the data files
  // are not picked up.
  static std::unique_ptr<AllyDatabase> database = Load(DefaultAssetName);
  return database.get();
}

}  // namespace game
