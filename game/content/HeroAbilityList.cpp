/*
 * Turns the authored skill data into ability records in a single pass over the "abilities" array.
 * A missing data set or array ends the load with an empty list, while a bad entry costs only
 * itself: it is logged and the loop goes on.
 */
#include "game/content/HeroAbilityList.hpp"

#include <set>
#include <string>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"

namespace game {

std::vector<AbilityData> HeroAbilityList::Load(std::string_view name) {
  std::vector<AbilityData> out;
  auto json = engine::DataAssets::Load(name);
  if (!json) {
    engine::Log::Error("Hero abilities: data '" + std::string(name) + "' is missing; the hero has no skill buttons");
    return out;
  }
  engine::DataReader root(*json, std::string(name));
  const auto* list = root.Array("abilities");
  if (!list) {
    root.Error("abilities", "missing; the hero has no skill buttons");
    return out;
  }
  std::set<int> seen;
  for (size_t i = 0; i < list->size(); ++i) {
    // The position goes into the entry's path, so a message can point at abilities[2] even when
    // that record has no usable name or index.
    std::string entry = "abilities[" + std::to_string(i) + "]";
    if (!(*list)[i].is_object()) {
      root.Error(entry, "expected an object; skipped");
      continue;
    }
    engine::DataReader r = root.Child((*list)[i], entry);
    AbilityData data;
    data.abilityName = r.String("abilityName");
    // The default of -1 makes a missing index fail the same check as 0 or a negative one.
    data.abilityIndex = r.Int("abilityIndex", -1);
    if (data.abilityIndex <= 0) {
      r.Error("abilityIndex", "missing or not above 0 (0 is the basic attack); skipped");
      continue;
    }
    if (!IsHeroAbilityIndex(data.abilityIndex)) {
      r.Error("abilityIndex", std::to_string(data.abilityIndex) + " is no skill of the hero (1 to " +
                                  std::to_string(kLastHeroAbilityIndex) + "); skipped");
      continue;
    }
    // insert() reports false for a number already in the set, so the first record with an index
    // wins and later ones are dropped.
    if (!seen.insert(data.abilityIndex).second) {
      r.Error("abilityIndex", std::to_string(data.abilityIndex) + " is listed twice; skipped");
      continue;
    }
    data.icon = r.String("icon");
    data.cooldownTime = r.Float("cooldownTime", 0);
    // Unlike a bad index, a negative cooldown does not cost the hero the skill; the record stays
    // with 0.
    if (data.cooldownTime < 0) {
      r.Error("cooldownTime", "negative; 0 is used");
      data.cooldownTime = 0;
    }
    data.requiredWeaponType = static_cast<WeaponType>(r.Enum("requiredWeaponType", 0, 2, 0));
    data.requiredTalentID = r.String("requiredTalentID");
    out.push_back(std::move(data));
  }
  return out;
}

}  // namespace game
