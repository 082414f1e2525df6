#pragma once

namespace game {

// Good affixes of a rift key, stored as their numbers.
enum class PositiveKeyAffix {
  None = 0,
  IncreasedPlayerSpeed = 1,
  IncreasedPlayerDamage = 2,
  ReducedEnemyHealth = 3,
  ExtraGoldDrop = 4,
  IncreasedBossRareDropChance = 5,
};

}  // namespace game
