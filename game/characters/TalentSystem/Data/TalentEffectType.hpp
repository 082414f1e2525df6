#pragma once

namespace game {

// What a talent effect changes; the values are fixed (talent data stores them as numbers).
enum class TalentEffectType {
  UnlockPlayerAbility = 0,
  ModifyPlayerAbilityStat = 1,
  ModifyPlayerBaseStat = 2,
  ModifyAllyMaxCount = 3,
  ModifyAllyStat = 4,
  ReduceAllySummonCost = 5,
  ModifySummonManagerStat = 6,
  Other = 7,
};

}  // namespace game
