/*
 * Throws the hero back along an arc while an arrow flies forward, and turns the end of that arrow
 * into an area hit with a slow. Activate works out the landing point, starts LeapRoutine for the
 * movement and fires the arrow; the two then run independently. When the arrow is removed, its
 * handler calls FreezeStrike, which damages the enemies nearby and passes the survivors to
 * ApplyFreeze. The routine holds a shared pointer to the ability and the arrow a weak one, so the
 * ability must already be owned by a shared_ptr when Activate is called.
 */
#include "game/characters/Abilities/LeapShotAbility.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneUnload.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Abilities/TeleportAbility.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/art/EffectArt.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// A template path that can be spawned now, or empty.
std::string Spawnable(const std::string& preferred, const char* fallback) {
  if (!preferred.empty() && engine::Templates::Has(preferred)) return preferred;
  if (fallback && engine::Templates::Has(fallback)) return fallback;
  return {};
}

// A live freeze visual below the enemy (one being removed does not count).
GameObject* LiveFreezeVisual(MobController& enemy) {
  for (auto* mark : enemy.gameObject().GetComponentsInChildren<LeapShotAbility::FreezeMark>(true))
    if (mark && !mark->gameObject().IsDestroyed()) return &mark->gameObject();
  return nullptr;
}

}  // namespace

// What the leap changed on the hero goes back here, also when the routine is cut short (the hero
// removed or switched off): invulnerability, the body's kinematic state, the idle pose.
struct LeapShotAbility::LeapGuard {
  // A strong reference, because the destructor still writes to the ability.
  std::shared_ptr<LeapShotAbility> self;
  engine::Ref<CharacterControls> hero;
  // A body that was kinematic before the leap must stay so afterwards.
  bool wasKinematic = false;
  bool madeInvulnerable = false;
  // Restore runs at the normal end and again from the destructor; this flag turns the second call
  // into a no-op.
  bool done = false;

  LeapGuard(std::shared_ptr<LeapShotAbility> s, engine::Ref<CharacterControls> h)
      : self(std::move(s)), hero(std::move(h)) {}
  // A copy would give the hero's state back a second time when it is destroyed.
  LeapGuard(const LeapGuard&) = delete;
  LeapGuard& operator=(const LeapGuard&) = delete;

  void Restore() {
    if (done) return;
    done = true;
    // Cleared before the hero is checked, so the flag does not stay set when the hero is gone.
    self->_isLeaping = false;
    CharacterControls* h = hero.Get();
    if (!h || h->gameObject().IsDestroyed()) return;  // going anyway: nothing to give back
    if (engine::Rigidbody2D* rb = self->_rb.Get()) {
      // The speed is cleared before the body turns dynamic, so no leftover motion carries the hero
      // on from the landing point.
      rb->SetVelocity({0, 0});
      if (!wasKinematic) rb->SetIsKinematic(false);
    }
    if (madeInvulnerable) h->SetInvulnerability(false);
    if (Character* c = self->_character.Get()) c->SetState(AnimationState::Idle);
  }
  ~LeapGuard() { Restore(); }
};

// Distances, speeds, radii, masks and prefab paths are copied here, so later changes to those hero
// fields do not reach this ability. The weapon damage and freezeSlowAmount are read from the hero
// when they are used.
LeapShotAbility::LeapShotAbility(CharacterControls& controller)
    : _leapDistance(controller.leapDistance),
      _leapSpeed(controller.leapSpeed),
      _freezeRadius(controller.freezeRadius),
      _freezeDuration(controller.freezeDuration),
      _freezeEffectPrefab(controller.freezeEffectPrefab),
      _arrowPrefab(controller.arrowPrefab),
      _arrowSpeed(controller.arrowSpeed),
      _enemyLayerMask(controller.enemyLayerMask),
      _groundLayerMask(controller.groundLayerMask),
      _controller(&controller),
      _spriteRenderer(controller.spriteRenderer),
      _rb(controller.GetComponent<engine::Rigidbody2D>()),
      _character(controller.character),
      _characterMovement(controller.GetComponent<CharacterMovement>()),
      _collider(controller.GetComponent<engine::Collider2D>()) {}

bool LeapShotAbility::FacingLeft() const {
  const engine::SpriteRenderer* sprite = _spriteRenderer.Get();
  // Without a sprite the hero counts as facing right.
  return sprite && sprite->flipX;
}

Vector3 LeapShotAbility::AttackPointPosition(const CharacterControls& controller) const {
  const GameObject* point = controller.CurrentAttackPoint();
  return point ? point->transform().position() : controller.transform().position();
}

void LeapShotAbility::Activate(CharacterControls& controller) {
  if (_isLeaping || controller.currentWeaponType != WeaponType::Bow) return;

  // Away from the last movement, else away from where the hero faces; and a little upward.
  Vector2 last = _characterMovement ? _characterMovement->lastMovementDirection : Vector2{};
  // The limit applies to the squared length, so a last movement shorter than 0.1 counts as none
  // and the facing decides.
  Vector2 d = last.x * last.x + last.y * last.y > 0.01f ? Vector2{-last.x, -last.y}.Normalized()
                                                          : Vector2{FacingLeft() ? 1.0f : -1.0f, 0};
  // After a last movement of (1, 0) the direction is (-1, 0), with the lift (-1, 0.5), and
  // normalised about (-0.89, 0.45).
  d = Vector2{d.x, d.y + 0.5f}.Normalized();

  const Vector3 from = controller.transform().position();
  const float distance =
      TeleportAbility::GroundClampedDistance(from.xy(), d, _leapDistance, _collider.Get(), _groundLayerMask);
  const Vector3 target{from.x + d.x * distance, from.y + d.y * distance, from.z};
  // The time follows from the distance really used, so 3 units at speed 6 take 0.5 seconds. A
  // speed of zero or less gives 0; the routine then skips its flight loop and places the hero at
  // the target directly.
  const float duration = _leapSpeed > 0 ? distance / _leapSpeed : 0;

  controller.StartRoutine(LeapRoutine(shared_from_this(), &controller, target, duration));
  FireFreezeArrow(controller);
  controller.SetAbilityCooldown(Index);
}

engine::Routine LeapShotAbility::LeapRoutine(std::shared_ptr<LeapShotAbility> self,
                                             engine::Ref<CharacterControls> hero, Vector3 target, float duration) {
  // Built before anything on the hero changes, so each co_return below, and the destruction of a
  // suspended routine, restores the hero through its destructor.
  LeapGuard guard(self, hero);
  CharacterControls* h = hero.Get();
  if (!h) co_return;
  self->_isLeaping = true;
  h->SetInvulnerability(true);
  guard.madeInvulnerable = true;
  const Vector3 start = h->transform().position();
  if (Character* c = self->_character.Get()) c->SetState(AnimationState::Running);
  // The peak of the arc above the straight line: a leap distance of 5 gives 1 unit. It comes from
  // the configured distance, so a shorter leap rises just as high.
  const float height = self->_leapDistance * 0.2f;
  engine::Rigidbody2D* rb = self->_rb.Get();
  guard.wasKinematic = rb && rb->isKinematic();
  if (rb) {
    // While kinematic, the body follows MovePosition alone and gravity does not bend the arc.
    rb->SetIsKinematic(true);
    rb->SetVelocity({0, 0});
  }

  float elapsed = 0;
  while (elapsed < duration) {
    // The hero can disappear during the wait for the next frame, so the pointer is fetched again
    // on each pass.
    h = hero.Get();
    if (!h) co_return;
    elapsed += h->world().time().deltaTime;
    // The clamp keeps a long last frame from carrying the hero past the target.
    const float f = std::clamp(elapsed / duration, 0.0f, 1.0f);
    const Vector2 along = start.xy() + (target.xy() - start.xy()) * f;
    // The sine is 0 at both ends and 1 at f = 0.5, so the arc starts and lands on the straight
    // line and is highest halfway.
    const Vector2 at{along.x, along.y + std::sin(f * std::numbers::pi_v<float>) * height};
    if (engine::Rigidbody2D* body = self->_rb.Get())
      body->MovePosition(at);
    else
      h->transform().SetPosition({at.x, at.y, start.z});
    co_await engine::NextFrame{};
  }

  h = hero.Get();
  if (!h) co_return;
  // Never land inside the ground: rise in small steps while the landing circle overlaps it.
  if (const engine::Collider2D* collider = self->_collider.Get(); collider && self->_groundLayerMask != 0) {
    // The circle is a little narrower than half the collider's width, so ground that just touches
    // the hero's side does not count. The rise is limited to five steps of 0.05, or 0.25 units in
    // all.
    const float r = 0.9f * collider->bounds().extents.x;
    for (int i = 0; i < 5 && r > 0; ++i) {
      if (!engine::Physics2D::OverlapCircle(target.xy(), r, self->_groundLayerMask)) break;
      target.y += 0.05f;
    }
  }
  if (engine::Rigidbody2D* body = self->_rb.Get())
    body->SetPosition(target.xy());
  else
    h->transform().SetPosition({target.x, target.y, start.z});
  // Called after the final placement, so the body is given back to physics only at the landing
  // point.
  guard.Restore();
}

void LeapShotAbility::FireFreezeArrow(CharacterControls& controller) {
  const std::string path = Spawnable(_arrowPrefab, DefaultArrowPath);
  // A missing template cancels only the arrow; the leap has already been started and Activate
  // still sets the cooldown.
  if (path.empty()) return;
  engine::World& world = controller.world();
  const Vector3 at = AttackPointPosition(controller);
  GameObject* arrow = world.Instantiate(path, at, 0);
  if (!arrow) return;
  auto* projectile = arrow->GetComponent<ProjectileController>();
  if (!projectile) {
    // The strike handler is not attached yet, so this removal sets off no freeze.
    world.Destroy(arrow);
    return;
  }
  if (auto* sprite = arrow->GetComponentInChildren<engine::SpriteRenderer>(true)) {
    if (EffectArt::Has(FreezeArrowPicture)) sprite->sprite = EffectArt::Get(FreezeArrowPicture);
    sprite->color = engine::Color(0.5f, 0.8f, 1.0f, 0.9f);
  }
  const float facing = FacingLeft() ? -1.0f : 1.0f;
  // The arrow itself carries no damage; FreezeStrike deals it where the arrow ends.
  projectile->damage = 0;
  // Facing right from x = 2, the arrow aims at x = 3.5 at the same height.
  projectile->target = {at.x + facing * ArrowReach, at.y, at.z};
  projectile->fromWho = ProjectileController::FromPlayer;
  projectile->speed = _arrowSpeed * ArrowSpeedFactor;
  projectile->owner = &controller.gameObject();
  // The link is weak so that an arrow in flight does not keep the ability alive; if the ability is
  // gone by then, the strike is dropped.
  arrow->AddComponent<FreezeArrowCollisionHandler>()->_ability = weak_from_this();
  world.Destroy(arrow, ArrowLifetime);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::BowShot, at);
}

void LeapShotAbility::FreezeArrowCollisionHandler::OnDestroy() {
  // A scene going away takes its arrows with it; a strike then would land in the next scene.
  if (engine::IsUnloadingScene()) return;
  if (std::shared_ptr<LeapShotAbility> ability = _ability.lock()) ability->FreezeStrike(transform().position());
}

void LeapShotAbility::FreezeStrike(Vector3 at) {
  CharacterControls* hero = _controller.Get();
  if (!hero || hero->gameObject().IsDestroyed()) return;
  engine::World& world = hero->world();
  // Read at the strike and not at launch, so a weapon changed during the flight counts. A weapon
  // damage of 50 gives 15.
  const float damage = hero->currentWeaponDamage * StrikeDamageFactor;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(at.xy(), _freezeRadius, _enemyLayerMask)) {
    if (!collider) continue;
    auto* mob = collider->gameObject().GetComponent<MobController>();
    if (!mob || mob->preDeath) continue;
    // The hit may kill or remove the enemy, so a Ref is taken first and tested before the raw
    // pointer is used again.
    engine::Ref<MobController> ref(mob);
    mob->TakeDamage(damage, &hero->gameObject(), false);
    if (ref && !mob->preDeath) ApplyFreeze(*mob);
  }
  // The burst brings its own sound.
  const std::string effect = Spawnable(_freezeEffectPrefab, DefaultFreezeEffectPath);
  if (!effect.empty()) {
    world.Instantiate(effect, at, 0);
  } else {
    GameObject* simple = world.CreateObject("SimpleFreezeEffect");
    simple->transform().SetPosition(at);
    world.Destroy(simple, 2);
  }
}

void LeapShotAbility::ApplyFreeze(MobController& enemy) {
  CharacterControls* hero = _controller.Get();
  if (!hero || enemy.preDeath) return;
  // A missing field counts as 0, and an enemy without a positive speed gets neither the slow nor
  // the picture.
  const float speed = enemy.GetFloatField("moveSpeed").value_or(0);
  if (!(speed > 0)) return;
  // One entry per enemy in its own slow list: a second freeze renews it, and when the last one
  // ends the enemy is back at the speed it remembers.
  const float factor = std::clamp(1.0f - hero->freezeSlowAmount, 0.0f, 1.0f);
  enemy.ApplySlow(factor, _freezeDuration, std::string(), FreezeSource());

  auto entry = std::find_if(enemy.activeSlows.begin(), enemy.activeSlows.end(),
                            [&](const MobController::SlowEffect& s) { return s.Source == FreezeSource(); });
  if (entry == enemy.activeSlows.end()) return;
  // A renewed freeze keeps the picture it already shows.
  if (GameObject* shown = entry->EffectInstance.Get(); shown && !shown->IsDestroyed()) return;
  // The visual belongs to the slow entry, so it goes when the freeze does.
  GameObject* visual = LiveFreezeVisual(enemy);
  // A live visual found on the enemy is taken over by the entry, so two pictures do not overlap.
  if (!visual) {
    if (!EffectArt::Has(FreezeSpritePath)) return;  // the freeze still slows, unseen
    engine::World& world = enemy.world();
    visual = world.CreateObject("FreezeEffect_" + enemy.gameObject().name, &enemy.transform());
    visual->transform().SetLocalPosition({0, 0, -0.1f});
    auto* renderer = visual->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = EffectArt::Get(FreezeSpritePath);
    renderer->color = engine::Color(0.5f, 0.8f, 1.0f, 0.5f);
    renderer->sortingOrder = 5;
    // LiveFreezeVisual finds the picture by this marker on a later freeze.
    visual->AddComponent<FreezeMark>();
  }
  entry->EffectInstance = visual;
}

}  // namespace game
