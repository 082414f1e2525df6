/*
 * Fires one arrow that carries all the data for its later jumps. The constructor copies the search
 * radius, arrow template and speed from the hero, while Activate reads damage and the ricochet
 * limits at each shot. Activate checks the weapon, target and template, creates the arrow, fills
 * in its ProjectileController and starts the cooldown last, so a shot that fails on the way costs
 * nothing.
 */
#include "game/characters/Abilities/RicochetShotAbility.hpp"

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "game/characters/Abilities/AbilityTarget.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/core/Managers/AudioManager.hpp"

namespace game {

// Later changes to these values on the hero do not reach an ability already built. An empty arrow
// path falls back to DefaultArrowPath.
RicochetShotAbility::RicochetShotAbility(CharacterControls& controller)
    : _ricochetSearchRadius(controller.ricochetSearchRadius),
      _ricochetArrowPrefab(controller.ricochetArrowPrefab.empty() ? std::string(DefaultArrowPath)
                                                                  : controller.ricochetArrowPrefab),
      _arrowSpeed(controller.arrowSpeed),
      _spriteRenderer(controller.spriteRenderer),
      _characterMovement(controller.GetComponent<CharacterMovement>()) {}


void RicochetShotAbility::Activate(CharacterControls& controller) {
  if (controller.currentWeaponType != WeaponType::Bow) return;
  // An enemy already queued for removal is passed over, so the arrow is not sent after something
  // about to vanish.
  engine::GameObject* target = AbilityTarget::Choose(controller, AbilityTarget::QueuedForRemoval::PassedOver);
  // The template is checked at each shot: a scene may have dropped it since the hero was built.
  if (!target || _ricochetArrowPrefab.empty() || !engine::Templates::Has(_ricochetArrowPrefab)) return;

  engine::World& world = controller.world();
  const engine::GameObject* point = controller.CurrentAttackPoint();
  // The arrow starts at the current attack point, or at the hero's own position when there is
  // none.
  const engine::Vector3 at = point ? point->transform().position() : controller.transform().position();
  engine::GameObject* arrow = world.Instantiate(_ricochetArrowPrefab, at, 0);
  if (!arrow) return;
  auto* projectile = arrow->GetComponent<ProjectileController>();
  // An arrow without a ProjectileController could not be given a target or damage, so it is
  // destroyed.
  if (!projectile) {
    world.Destroy(arrow);
    return;
  }
  projectile->isRicochet = true;
  projectile->ricochetsLeft = controller.maxRicochets;
  projectile->ricochetSearchRadius = _ricochetSearchRadius;
  projectile->minDamageMultiplier = controller.ricochetMinDamageMultiplier;
  // The list of hit objects starts with just the hero in it; the chosen target is handed over
  // separately below.
  projectile->hitTargets = {engine::Ref<engine::GameObject>(&controller.gameObject())};
  // The factor starts at 1 and is kept apart from baseDamage, so the weapon's damage is passed on
  // unreduced.
  projectile->currentDamageMultiplier = 1;
  projectile->baseDamage = controller.currentWeaponDamage;
  projectile->speed = _arrowSpeed;
  projectile->owner = &controller.gameObject();
  projectile->fromWho = ProjectileController::FromPlayer;
  // Called after the fields above are filled, so the projectile already has its full setup when it
  // gets its target.
  projectile->SetRicochetTarget(target);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::BowShot, at);
  controller.SetAbilityCooldown(Index);
}

}  // namespace game
