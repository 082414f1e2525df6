/*
 * Moves the hero frame by frame towards a chosen enemy and strikes once at the end. Activate picks
 * the target, starts the cooldown, raises the dashing flags and starts DashRoutine, which does the
 * moving and then calls DashStrike. The flags on the ability and on the hero are lowered by the
 * Cleanup object inside the routine, so they are reset however the routine ends.
 */
#include "game/characters/Abilities/DashAbility.hpp"

#include <algorithm>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Abilities/AbilityTarget.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

namespace {

// An object without a character base counts as present, since there is no dying state to read from
// it.
bool IsGoneOrDying(const engine::GameObject* target) {
  if (!target || target->IsDestroyed() || !target->activeInHierarchy()) return true;
  auto* c = target->GetComponent<BaseCharacterController>();
  return c && c->preDeath;
}

float PlanarDistance(engine::Vector3 a, engine::Vector3 b) { return (b.xy() - a.xy()).Length(); }


}  // namespace

// Everything a dash changed goes back here, also when the hero is removed or switched off
// mid-dash: otherwise the hero would keep ignoring its attack hits and stay invulnerable.
struct DashAbility::Cleanup {
  // Shared ownership keeps the ability alive until its routine has ended, even if the hero drops
  // it mid-dash.
  std::shared_ptr<DashAbility> self;
  engine::Ref<CharacterControls> hero;
  engine::Ref<engine::GameObject> effect;
  bool invulnerable = false;

  ~Cleanup() {
    // The ability's own state is reset before the hero is looked up, so it is cleared even when
    // the hero no longer exists.
    self->_isDashing = false;
    self->_dashTarget = {};
    CharacterControls* h = hero.Get();
    if (!h || h->gameObject().IsDestroyed()) return;
    h->isAbilityDashing = false;
    // Only undone if this dash got as far as granting it.
    if (invulnerable) h->SetInvulnerability(false);
    if (engine::GameObject* e = effect.Get()) h->world().Destroy(e);
  }
};

// Speed, stun time and attack timing are snapshots; later changes on the hero do not reach an
// ability already built, while weapon damage is read at the strike.
DashAbility::DashAbility(CharacterControls& controller)
    : _dashSpeed(controller.dashSpeed),
      _dashStunDuration(controller.dashStunDuration),
      _dashEffectPrefab(controller.dashEffectPrefab),
      _cdAttack(controller.cdAttack),
      _attackSpeedMultiplier(controller.attackSpeedMultiplier),
      _controller(&controller),
      _character(controller.character.Get()),
      _characterMovement(controller.movement.Get()) {}

void DashAbility::Activate(CharacterControls& controller) {
  if (_isDashing) return;
  engine::GameObject* target = AbilityTarget::Choose(controller);
  if (!target) return;
  _dashTarget = target;
  // Charged at the start, so a dash that never reaches its target still costs the cooldown.
  controller.SetAbilityCooldown(Index);
  _isDashing = true;
  controller.isAbilityDashing = true;
  controller.StartRoutine(DashRoutine(shared_from_this(), &controller, target));
}

engine::Routine DashAbility::DashRoutine(std::shared_ptr<DashAbility> self, engine::Ref<CharacterControls> hero,
                                         engine::Ref<engine::GameObject> target) {
  // Built before the first exit, so each co_return below also runs the reset.
  Cleanup cleanup{self, hero, {}, false};
  CharacterControls* h = hero.Get();
  if (!h) co_return;
  // With an attack cooldown of 1 and a multiplier of 2 this gives 1 / 2 * 2 = 1. The floor of 0.1
  // avoids dividing by zero: a multiplier of 0 gives 1 / 0.1 * 2 = 20.
  h->timerAttack = self->_cdAttack / std::max(self->_attackSpeedMultiplier, 0.1f) * 2;
  h->SetInvulnerability(true);
  cleanup.invulnerable = true;

  const std::string effectPath =
      self->_dashEffectPrefab.empty() ? std::string(DashEffectPath) : self->_dashEffectPrefab;
  if (engine::Templates::Has(effectPath))
    cleanup.effect = h->world().Instantiate(effectPath, h->transform().position(), 0, &h->transform());
  // The streaks trail to the left of a dash to the right: mirror them for a dash to the left.
  engine::GameObject* streaks = cleanup.effect.Get();
  if (streaks && target && target->transform().position().x < h->transform().position().x)
    for (engine::SpriteRenderer* r : streaks->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
      // The sprite is flipped and its offset negated, because flipping alone would leave it on the
      // wrong side of the hero.
      r->flipX = !r->flipX;
      engine::Vector3 local = r->transform().localPosition();
      r->transform().SetLocalPosition({-local.x, local.y, local.z});
    }

  if (engine::GameObject* t = target.Get()) h->UpdateFacingDirection(t->transform());
  if (Character* c = self->_character.Get()) c->SetState(AnimationState::Running);

  float dashTime = 0;
  while (!IsGoneOrDying(target.Get())) {
    // Looked up again after each frame's wait, since the hero may have been removed in the
    // meantime.
    h = hero.Get();
    if (!h) co_return;
    const float dt = h->world().time().deltaTime;
    engine::Vector3 from = h->transform().position();
    engine::Vector3 to = target->transform().position();
    engine::Vector2 step = to.xy() - from.xy();
    const float length = step.Length();
    const float reach = self->_dashSpeed * dt;
    // A step never overshoots: at speed 10 and a frame of 0.02 the reach is 0.2, so a target 5
    // away moves the hero by 0.2 / 5 = 0.04 of the gap. A gap within reach, or of zero length,
    // lands on the target without dividing.
    engine::Vector2 next = length <= reach || length <= 0 ? to.xy() : from.xy() + step * (reach / length);
    h->transform().SetPosition({next.x, next.y, 0});
    if (PlanarDistance(h->transform().position(), to) <= ArriveDistance) break;
    dashTime += dt;
    co_await engine::NextFrame{};
    // A timeout leads on to the strike, which checks the distance for itself.
    if (dashTime >= MaxDashTime) break;
  }

  h = hero.Get();
  if (!h) co_return;
  if (engine::GameObject* e = cleanup.effect.Get()) h->world().Destroy(e);
  // Cleared so that Cleanup does not destroy the effect a second time.
  cleanup.effect = {};
  self->DashStrike(*h, target.Get());
  if (Character* c = self->_character.Get()) c->SetState(AnimationState::Idle);
}

void DashAbility::DashStrike(CharacterControls& controller, engine::GameObject* target) {
  if (IsGoneOrDying(target)) return;
  // Wider than ArriveDistance, so a target that drifts a little is still hit, while a dash that
  // timed out 3 units away does nothing.
  if (PlanarDistance(controller.transform().position(), target->transform().position()) > StrikeDistance) return;
  auto* mob = target->GetComponent<MobController>();
  if (!mob) return;
  // The hit may remove the enemy, so the stun below asks the Ref before touching the pointer.
  engine::Ref<MobController> ref(mob);
  mob->TakeDamage(controller.currentWeaponDamage * controller.chargeDamageMultipler, &controller.gameObject(), false);
  // A kill is the enemy's own business: its death step pays the loot, the experience and the
  // quest and zone counts, so the dash never removes it.
  if (ref && !mob->preDeath) mob->ApplyStun(_dashStunDuration);
  if (Character* c = _character.Get()) c->SetTrigger("Hit");
}

}  // namespace game
