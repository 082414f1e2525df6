#pragma once
// The one ability a boss has; the numbers are stored in configuration, so they stay fixed.

namespace game {

enum class BossAbilityType {
  None = 0,
  LightningStorm = 1,
  PoisonCloud = 2,
  SummonDemons = 3,
  SmokeBomb = 4,
};

inline constexpr int kBossAbilityTypeCount = 5;

}  // namespace game
