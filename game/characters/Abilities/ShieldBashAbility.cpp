/*
 * Damages and stuns enemies in a circle around the hero, using numbers that talents can change.
 * Activate reads the current radius, stun and damage factor; ApplyTalentStatModifier changes them
 * by name and ResetStatsToDefault puts the constructor's values back.
 */
#include "game/characters/Abilities/ShieldBashAbility.hpp"

#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/characters/Abilities/AbilityStatModifier.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

// Radius and stun are each stored twice: the current value is for use and change, the initial one
// is kept untouched for the reset.
ShieldBashAbility::ShieldBashAbility(int enemyLayerMask, float radius, float stunDuration)
    : _enemyLayerMask(enemyLayerMask),
      _currentRadius(radius),
      _currentStunDuration(stunDuration),
      _initialRadius(radius),
      _initialStunDuration(stunDuration) {}

void ShieldBashAbility::Activate(CharacterControls& controller) {
  engine::Vector3 p = controller.transform().position();
  bool hitAny = false;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll({p.x, p.y}, _currentRadius, _enemyLayerMask)) {
    if (!collider) continue;
    auto* mob = collider->gameObject().GetComponent<MobController>();
    // Enemies that are already dying take no damage and do not count as a hit.
    if (!mob || mob->preDeath) continue;
    // Weapon damage 20 gives 20 * 0.5 * 1 = 10; with the talent factor at 1.5 it gives 15.
    mob->TakeDamage(controller.currentWeaponDamage * BaseDamageFactor * _currentDamageMultiplier,
                    &controller.gameObject(), false);
    // The hit may have killed it; a dying enemy takes no stun.
    if (!mob->preDeath) mob->ApplyStun(_currentStunDuration);
    hitAny = true;
  }
  // A bash that reaches no live enemy starts no cooldown, while one that kills its only target
  // does.
  if (hitAny) controller.SetAbilityCooldown(Index);
}

// Modifiers change the current values in place, so this is the way back to the unmodified numbers.
void ShieldBashAbility::ResetStatsToDefault() {
  _currentRadius = _initialRadius;
  _currentStunDuration = _initialStunDuration;
  _currentDamageMultiplier = _initialDamageMultiplier;
}

float ShieldBashAbility::GetCurrentValueForStat(std::string_view statName) const {
  // The panel shows the stun as "Duration"; "Radius" and "StunDuration" are change-only names.
  if (statName == "DamageMultiplier") return _currentDamageMultiplier;
  if (statName == "Duration") return _currentStunDuration;
  // An unknown name reads as 0, which a caller cannot tell from a stat that really is 0.
  return 0;
}

// The stun is changed as "StunDuration" but read back as "Duration"; a change sent under
// "Duration" is ignored, like any other unknown name.
void ShieldBashAbility::ApplyTalentStatModifier(std::string_view statName, float value,
                                                TalentModificationOperation operation, bool isPercentage) {
  float* target = statName == "DamageMultiplier" ? &_currentDamageMultiplier
                  : statName == "Radius"         ? &_currentRadius
                  : statName == "StunDuration"   ? &_currentStunDuration
                                                 : nullptr;
  // The operation works on the current value, not the initial one, so successive modifiers build
  // on each other and their order can matter.
  if (target) *target = AbilityStatModifier::Apply(*target, value, operation, isPercentage);
}

}  // namespace game
