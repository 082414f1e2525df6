/*
 * Applies the shield's two bonuses to the character two levels up and takes them back on
 * destruction. applied_ links the two ends, so a shield that found no character undoes nothing.
 */
#include "game/characters/Spells/ShieldSpell.hpp"

#include "game/characters/BaseCharacterController.hpp"

namespace game {

void ShieldSpell::Start() {
  // The shield hangs under the character's centre point: its character is its parent's parent.
  engine::Transform* centre = transform().parent();
  engine::Transform* character = centre ? centre->parent() : nullptr;
  if (character) {
    target = &character->gameObject();
    targetController = character->gameObject().GetComponent<BaseCharacterController>();
  }
  if (BaseCharacterController* c = targetController.Get()) {
    c->SetDamageReduction(damageReduction);
    c->IncreaseAttackSpeed(attackSpeedBonus);
    applied_ = true;
  }
  ScheduleOwnRemoval();
}

void ShieldSpell::OnDestroy() {
  if (!applied_) return;
  applied_ = false;
  if (BaseCharacterController* c = targetController.Get()) {
    // Damage reduction is reset outright while attack speed is lowered by the bonus, so
    // attackSpeedBonus must not change while the shield stands.
    c->SetDamageReduction(0);
    c->DecreaseAttackSpeed(attackSpeedBonus);
  }
}

}  // namespace game
