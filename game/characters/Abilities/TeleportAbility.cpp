/*
 * Carries the hero forward in a straight line, then sets off a blast at the landing point.
 * Activate measures the free distance, hides the hero, makes the body kinematic and starts
 * TeleportRoutine, which moves the hero frame by frame, undoes those changes and calls Explode.
 * The changes are undone through a Cleanup object inside the routine, so a routine cut short
 * undoes them as well.
 */
#include "game/characters/Abilities/TeleportAbility.hpp"

#include <algorithm>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

namespace {

// Turns a missing template into an empty path, which Activate and Explode then test for.
std::string Known(const char* path) { return engine::Templates::Has(path) ? std::string(path) : std::string(); }

void SetSortingOrder(engine::GameObject& effect, int order) {
  for (engine::Renderer* r : effect.GetComponentsInChildren<engine::Renderer>(true)) r->sortingOrder = order;
}

}  // namespace

// What the teleport changed on the hero goes back here also when the routine is cut short (the
// hero removed or switched off): the picture shown again, the body no longer kinematic.
struct TeleportAbility::Cleanup {
  engine::Ref<CharacterControls> hero;
  engine::Ref<engine::GameObject> energy;
  // True only when the teleport itself switched the body to kinematic; a body that already was
  // kinematic stays so afterwards.
  bool madeKinematic = false;
  bool done = false;

  void Restore() {
    // Set first, so the destructor does not restore a second time after a normal landing.
    done = true;
    CharacterControls* h = hero.Get();
    // With the hero gone there is nothing to show or release, and the flight effect was created as
    // its child.
    if (!h || h->gameObject().IsDestroyed()) return;
    if (engine::GameObject* e = energy.Get()) h->world().Destroy(e);
    if (engine::SpriteRenderer* sprite = h->spriteRenderer.Get()) sprite->SetEnabled(true);
    if (auto* rb = h->GetComponent<engine::Rigidbody2D>(); rb && madeKinematic) {
      rb->SetIsKinematic(false);
      // The body becomes dynamic again from rest, so no leftover speed carries the hero past the
      // landing point.
      rb->SetVelocity({0, 0});
    }
  }
  ~Cleanup() {
    if (!done) Restore();
  }
};

TeleportAbility::TeleportAbility(CharacterControls& controller)
    : _energyPrefab(Known(EnergyEffectPath)),
      _explosionPrefab(Known(ExplosionEffectPath)),
      _controllerRb(controller.GetComponent<engine::Rigidbody2D>()),
      _controllerCollider(controller.GetComponent<engine::Collider2D>()),
      _groundLayerMask(controller.groundLayerMask) {}

// With a half-width of 0.5 the radius is 0.45; a hit at distance 3 gives 3 - 0.495 = 2.505. A hit
// closer than 1.1 radii gives 0, so the hero never travels backwards.
float TeleportAbility::GroundClampedDistance(engine::Vector2 from, engine::Vector2 direction, float distance,
                                             const engine::Collider2D* collider, int groundLayerMask) {
  if (!collider || groundLayerMask == 0 || distance <= 0) return std::max(distance, 0.0f);
  float r = 0.9f * collider->bounds().extents.x;
  // Covers a collider without width, which would otherwise cast a circle of no size.
  if (!(r > 0)) r = 0.1f;
  engine::RaycastHit2D hit = engine::Physics2D::CircleCast(from, r, direction, distance, groundLayerMask);
  return hit ? std::max(0.0f, hit.distance - 1.1f * r) : distance;
}

void TeleportAbility::Activate(CharacterControls& controller) {
  // One flight at a time: a second one would find the sprite already hidden and the body already
  // kinematic, and would fight the first over the position.
  if (_activeTeleportCoroutine.IsRunning()) return;
  // The template is checked again at each use: a scene may have dropped it since.
  if (_energyPrefab.empty() || !engine::Templates::Has(_energyPrefab)) return;

  engine::SpriteRenderer* sprite = controller.spriteRenderer.Get();
  // The flipped sprite means facing left; a hero without a sprite goes right.
  const engine::Vector2 direction = sprite && sprite->flipX ? engine::Vector2{-1, 0} : engine::Vector2{1, 0};
  const engine::Vector3 from = controller.transform().position();
  const float distance =
      GroundClampedDistance(from.xy(), direction, TeleportDistance, _controllerCollider.Get(), _groundLayerMask);

  if (sprite) sprite->SetEnabled(false);
  controller.StopCharacterMovement();
  bool madeKinematic = false;
  if (engine::Rigidbody2D* rb = _controllerRb.Get(); rb && !rb->isKinematic()) {
    rb->SetIsKinematic(true);
    madeKinematic = true;
  }

  engine::GameObject* energy = controller.world().Instantiate(_energyPrefab, from, 0, &controller.transform());
  if (energy) {
    // The effect's depth is set to EffectZOffset itself, not added to the hero's own z.
    energy->transform().SetPosition({from.x, from.y, EffectZOffset});
    SetSortingOrder(*energy, EffectSortingOrder);
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::Staff, from);

  const engine::Vector3 to{from.x + direction.x * distance, from.y + direction.y * distance, from.z};
  // The routine owns the restore from here on; a teleport that ends at once still gets its cooldown.
  _activeTeleportCoroutine = controller.StartRoutine(
      TeleportRoutine(shared_from_this(), &controller, from, to, distance / TeleportSpeed, energy, madeKinematic));
  controller.SetAbilityCooldown(Index);
}

// Static, with everything passed by value, because the routine outlives the call that starts it:
// `self` keeps the ability alive, and the references let it notice a hero that was removed between
// frames. A full 6 units at speed 30 takes 0.2 s. With a duration of 0 the loop is skipped, so
// nothing is divided by zero and the hero lands where it stood.
engine::Routine TeleportAbility::TeleportRoutine(std::shared_ptr<TeleportAbility> self,
                                                 engine::Ref<CharacterControls> hero, engine::Vector3 from,
                                                 engine::Vector3 to, float duration,
                                                 engine::Ref<engine::GameObject> energy, bool madeKinematic) {
  Cleanup cleanup{hero, energy, madeKinematic, false};
  float elapsed = 0;
  while (elapsed < duration) {
    // Looked up anew each frame, since the hero may have gone during the wait.
    CharacterControls* h = hero.Get();
    if (!h) co_return;
    const float f = std::clamp(elapsed / duration, 0.0f, 1.0f);
    const engine::Vector3 at = from + (to - from) * f;
    if (engine::Rigidbody2D* rb = self->_controllerRb.Get())
      rb->MovePosition(at.xy());
    else
      h->transform().SetPosition(at);
    elapsed += h->world().time().deltaTime;
    co_await engine::NextFrame{};
  }
  CharacterControls* h = hero.Get();
  if (!h) co_return;
  // The last step in the loop is still short of the end, so the exact target is set here.
  if (engine::Rigidbody2D* rb = self->_controllerRb.Get())
    rb->MovePosition(to.xy());
  else
    h->transform().SetPosition(to);
  // Restored before the blast, so the hero is visible and has its normal body again when the
  // damage is dealt.
  cleanup.Restore();
  self->Explode(*h, to);
}

// Each hit does the same damage at any distance within the radius: a weapon damage of 20 with a
// multiplier of 1.5 deals 30.
void TeleportAbility::Explode(CharacterControls& controller, engine::Vector3 at) {
  engine::World& world = controller.world();
  if (!_explosionPrefab.empty() && engine::Templates::Has(_explosionPrefab)) {
    if (engine::GameObject* blast = world.Instantiate(_explosionPrefab, {at.x, at.y, EffectZOffset})) {
      SetSortingOrder(*blast, EffectSortingOrder);
      world.Destroy(blast, ExplosionLifetime);
    }
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::FireExplosion, at);
  const float damage = controller.currentWeaponDamage * controller.explosionDamageMultiplierTeleport;
  for (engine::Collider2D* collider :
       engine::Physics2D::OverlapCircleAll(at.xy(), ExplosionRadius, controller.enemyLayerMask)) {
    if (!collider) continue;
    auto* mob = collider->gameObject().GetComponent<MobController>();
    // Dying enemies can still have colliders in the circle; they are passed over.
    if (!mob || mob->preDeath) continue;
    mob->TakeDamage(damage, &controller.gameObject(), false);
  }
}

}  // namespace game
