#pragma once

namespace game {

// Bad affixes of a rift key, stored as their numbers.
enum class NegativeKeyAffix {
  None = 0,
  ReducedPlayerSpeed = 1,
  IncreasedEnemyHealth = 2,
  IncreasedEnemyDamage = 3,
  EnemyFastAffixChance = 4,
  PoisonPoolsOnHit = 5,
  PeriodicDamageAura = 6,
};

}  // namespace game
