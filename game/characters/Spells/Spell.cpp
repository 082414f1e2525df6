/*
 * Gives the concrete spells their timed removal and a plain hit on an enemy.
 */
#include "game/characters/Spells/Spell.hpp"

#include "engine/core/World.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

// A negative duration counts as zero.
void Spell::ScheduleOwnRemoval() { world().Destroy(&gameObject(), duration > 0 ? duration : 0); }

void Spell::DamageEnemy(engine::GameObject* target) const {
  if (!target) return;
  if (auto* mob = target->GetComponent<MobController>()) mob->TakeDamage(damage, nullptr, false);
}

}  // namespace game
