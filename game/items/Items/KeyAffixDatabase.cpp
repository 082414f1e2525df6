/*
 * Maps rift key affixes to display texts, lists them and checks stored numbers, with one overload
 * or function for the good set and one for the bad. The switches, the lists and the ranges in
 * IsKnown are separate copies of the same knowledge, so a new affix has to be added to all three.
 */
#include "game/items/Items/KeyAffixDatabase.hpp"

namespace game {

KeyAffixInfo KeyAffixDatabase::GetAffixInfo(PositiveKeyAffix affix) {
  switch (affix) {
    case PositiveKeyAffix::IncreasedPlayerSpeed: return {"Player moves faster."};
    case PositiveKeyAffix::IncreasedPlayerDamage: return {"Player deals more damage."};
    case PositiveKeyAffix::ReducedEnemyHealth: return {"Enemies have less health."};
    case PositiveKeyAffix::ExtraGoldDrop: return {"Boss drop more gold."};
    case PositiveKeyAffix::IncreasedBossRareDropChance:
      return {"Boss has increased chance to drop Rare/Legendary items."};
    // Reached by None and by a number cast to the enum that matches no case, so the caller still
    // gets a printable text.
    default: return {"Unknown Positive Affix"};
  }
}

KeyAffixInfo KeyAffixDatabase::GetAffixInfo(NegativeKeyAffix affix) {
  switch (affix) {
    case NegativeKeyAffix::ReducedPlayerSpeed: return {"Player moves slower."};
    case NegativeKeyAffix::IncreasedEnemyHealth: return {"Enemies have more health."};
    case NegativeKeyAffix::IncreasedEnemyDamage: return {"Enemies deal more damage."};
    case NegativeKeyAffix::EnemyFastAffixChance: return {"All Elite enemies will receive the Fast status."};
    case NegativeKeyAffix::PoisonPoolsOnHit: return {"Getting hit may create poison pools."};
    case NegativeKeyAffix::PeriodicDamageAura: return {"Player periodically takes damage."};
    default: return {"Unknown Negative Affix"};
  }
}

}  // namespace game

namespace game {

// Built by hand and returned as a fresh vector, so a caller may shuffle or shorten its copy
// freely.
std::vector<PositiveKeyAffix> KeyAffixDatabase::GetAllPositiveAffixes() {
  return {PositiveKeyAffix::IncreasedPlayerSpeed, PositiveKeyAffix::IncreasedPlayerDamage,
          PositiveKeyAffix::ReducedEnemyHealth, PositiveKeyAffix::ExtraGoldDrop,
          PositiveKeyAffix::IncreasedBossRareDropChance};
}

std::vector<NegativeKeyAffix> KeyAffixDatabase::GetAllNegativeAffixes() {
  return {NegativeKeyAffix::ReducedPlayerSpeed,   NegativeKeyAffix::IncreasedEnemyHealth,
          NegativeKeyAffix::IncreasedEnemyDamage, NegativeKeyAffix::EnemyFastAffixChance,
          NegativeKeyAffix::PoisonPoolsOnHit,     NegativeKeyAffix::PeriodicDamageAura};
}

bool KeyAffixDatabase::IsKnown(PositiveKeyAffix affix) {
  int v = static_cast<int>(affix);
  // Relies on the values running from 1 without gaps: 0 (None) and 6 give false, 5 gives true. The
  // upper bound must rise when an affix is appended.
  return v >= 1 && v <= 5;
}

bool KeyAffixDatabase::IsKnown(NegativeKeyAffix affix) {
  int v = static_cast<int>(affix);
  // The bad set has one more entry, so 6 is accepted here and 7 is not.
  return v >= 1 && v <= 6;
}

}  // namespace game
