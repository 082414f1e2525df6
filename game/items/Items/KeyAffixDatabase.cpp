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
