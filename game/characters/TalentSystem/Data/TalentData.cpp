/*
 * Turns talent assets into TalentData, from the talent through its levels down to single effects.
 * Damage is contained where it occurs: a bad effect is made inert, a bad level becomes an empty
 * one, and a root that is no object gives a default talent with an empty id, which TalentManager
 * then leaves out of its catalogue. The rest of the asset stays usable.
 */
#include "game/characters/TalentSystem/Data/TalentData.hpp"

#include "engine/core/Log.hpp"
#include "game/characters/Abilities/AbilityData.hpp"

namespace game {

namespace {

// Serves as both the upper bound of the valid range and the inert type, so Other has to stay the
// last value of the enum.
constexpr int kLastEffectType = static_cast<int>(TalentEffectType::Other);

TalentEffect ReadEffect(const engine::DataReader& e) {
  TalentEffect effect;
  // A missing effectType takes the default Other and so does nothing, without a log line from the
  // range checks below.
  int type = e.Int("effectType", kLastEffectType);
  if (type < 0) {
    e.Error("effectType", "negative; the effect does nothing");
    type = kLastEffectType;
  } else if (type > kLastEffectType) {
    e.Error("effectType", "value " + std::to_string(type) + " is no known effect; the effect does nothing");
    type = kLastEffectType;
  }
  effect.effectType = static_cast<TalentEffectType>(type);
  effect.targetPlayerAbilityIndex = e.Int("targetPlayerAbilityIndex", -1);
  const bool namesAbility = effect.effectType == TalentEffectType::UnlockPlayerAbility ||
                            effect.effectType == TalentEffectType::ModifyPlayerAbilityStat;
  // Only these two types use the index, so other effects may leave it at -1. For an unlock or
  // ability change, a missing index is an error.
  if (namesAbility && !IsHeroAbilityIndex(effect.targetPlayerAbilityIndex)) {
    e.Error("targetPlayerAbilityIndex", std::to_string(effect.targetPlayerAbilityIndex) +
                                            " is no skill of the hero; the effect does nothing");
    effect.effectType = TalentEffectType::Other;
  }
  effect.targetAllyTypeID = e.String("targetAllyTypeID");
  effect.statOrPropertyName = e.String("statOrPropertyName");
  effect.modificationValue = e.Float("modificationValue", 0);
  int operation = e.Int("operationType", 0);
  if (operation < 0 || operation > static_cast<int>(TalentModificationOperation::Multiply)) {
    // An unknown operation could change a number in any direction: the effect is made inert.
    e.Error("operationType", "value " + std::to_string(operation) + " is not one of 0..2; the effect does nothing");
    effect.effectType = TalentEffectType::Other;
    // The number is replaced too, so the cast below yields a declared value. For example, a stored
    // 3 gives an effect of type Other with operation Add.
    operation = 0;
  }
  effect.operationType = static_cast<TalentModificationOperation>(operation);
  effect.isPercentage = e.Bool("isPercentage", false);
  return effect;
}

TalentLevelData ReadLevel(const engine::DataReader& l) {
  TalentLevelData level;
  level.level = l.Int("level", level.level);
  level.cost = l.Int("cost", level.cost);
  if (level.cost < 0) {
    // A negative price would hand out points on every purchase.
    l.Error("cost", "negative; 0 is used");
    level.cost = 0;
  }
  level.description = l.String("description", level.description);
  if (const auto* effects = l.Array("effects")) {
    for (size_t i = 0; i < effects->size(); ++i) {
      engine::DataReader e = l.Child((*effects)[i], l.entry() + ".effects[" + std::to_string(i) + "]");
      // An entry that is no object can be dropped here, since effects carry no number; the ones
      // after it keep their order.
      if (!(*effects)[i].is_object()) {
        e.Error("effects[" + std::to_string(i) + "]", "expected an object; skipped");
        continue;
      }
      level.effects.push_back(ReadEffect(e));
    }
  }
  return level;
}

}  // namespace

// Level 1 is element 0. With three levels, 0 and 4 both give none, so callers can pass an
// unchecked number. The pointer leads into levelsData and is valid only while that vector is
// unchanged.
const TalentLevelData* TalentData::Level(int levelNumber) const {
  if (levelNumber <= 0 || levelNumber > MaxLevel()) return nullptr;
  return &levelsData[static_cast<size_t>(levelNumber - 1)];
}

TalentData TalentData::FromJson(const engine::OrderedJson& json, const std::string& file) {
  TalentData t;
  engine::DataReader r(json, file);
  if (!json.is_object()) {
    r.Error("(root)", "expected an object");
    return t;
  }
  t.talentID = r.String("talentID");
  t.talentName = r.String("talentName", t.talentName);
  t.icon = r.String("icon");
  t.talentCategory = static_cast<TalentCategoryType>(r.Enum("talentCategory", 0, 1, 0));
  // The bounds 0 to 3 and the fallback 1 repeat TalentWeaponFilterType and its default Sword; a
  // new enum value needs the bound raised here.
  t.weaponSubCategory = static_cast<TalentWeaponFilterType>(r.Enum("weaponSubCategory", 0, 3, 1));
  t.isMainAbilityUnlock = r.Bool("isMainAbilityUnlock", false);
  t.prerequisiteMainTalentID = r.String("prerequisiteMainTalentID");
  t.secondPrerequisiteTalentID = r.String("secondPrerequisiteTalentID");
  t.externalUnlockConditionID = r.String("externalUnlockConditionID");
  if (const auto* levels = r.Array("levelsData")) {
    for (size_t i = 0; i < levels->size(); ++i) {
      std::string entry = "levelsData[" + std::to_string(i) + "]";
      engine::DataReader l = r.Child((*levels)[i], entry);
      if (!(*levels)[i].is_object()) {
        // Dropping a level would shift every later level's number: keep an empty one instead.
        r.Error(entry, "expected an object; an empty level is used");
        // The placeholder has the default cost of 1 and no effects. If entry 1 of three is bad,
        // entry 2 is still level 3.
        t.levelsData.emplace_back();
        continue;
      }
      t.levelsData.push_back(ReadLevel(l));
    }
  }
  return t;
}

std::optional<TalentData> TalentData::Load(std::string_view name) {
  auto json = engine::DataAssets::Load(name);
  if (!json) return std::nullopt;
  return FromJson(*json, std::string(name));
}

std::vector<TalentData> TalentData::LoadFolder(std::string_view folder) {
  std::vector<TalentData> out;
  // Each asset gives one element, even when its content is unusable, so a caller has to check for
  // an empty talentID.
  for (const engine::DataAsset& asset : engine::DataAssets::LoadFolder(folder)) out.push_back(FromJson(asset.json, asset.name));
  return out;
}

}  // namespace game
