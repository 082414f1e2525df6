/*
 * Flies a shot toward its target each frame and settles its contacts through trigger events.
 * Update ends the shot once it is within the reach threshold and deals no damage there; damage
 * comes from OnTriggerEnter2D. The two share _hasHit: an accepted contact sets it, further
 * contacts are then dropped, and SetRicochetTarget clears it for the next hop.
 * FindNextRicochetTarget picks that hop and reads hitTargets to skip enemies already struck.
 */
#include "game/characters/ProjectileController.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Math.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "game/characters/BaseCharacterController.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

void ProjectileController::Start() {
  // The timed removal ends a shot that neither touches a victim nor reaches its target.
  world().Destroy(&gameObject(), LifeTime);
  if (auto* ps = gameObject().GetComponentInChildren<engine::ParticleSystem>()) {
    ps->renderer()->sortingOrder = particleEffectSortingOrder;
    Vector3 local = ps->transform().localPosition();
    ps->transform().SetLocalPosition({local.x, local.y, particleEffectLocalZ});
  }
}

void ProjectileController::Update() {
  // When the chased object is gone, target keeps its last known position, so the arrow flies on to
  // that spot and ends there.
  if (isRicochet && currentRicochetTarget) target = currentRicochetTarget->transform().position();
  engine::Transform& t = transform();
  Vector3 position = t.position();
  Vector3 toTarget = target - position;
  // Normalising a near-zero vector would divide by almost nothing; the zero direction also fails
  // the rotation test below, so the shot keeps its last angle.
  Vector3 direction = toTarget.Length() < 0.00001f ? Vector3{} : toTarget.Normalized();

  // MoveTowards stops at the target instead of overshooting it, however long the frame was.
  Vector2 step = Vector2::MoveTowards(position.xy(), target.xy(), speed * engine::Time::deltaTime());
  t.SetPosition({step.x, step.y, 0});
  if (!disableRotation && (direction.x != 0 || direction.y != 0))
    t.SetRotation(engine::math::Atan2Deg(direction.y, direction.x));
  // Depth follows height: with the default factor, y = 5 gives z = 0.05.
  t.SetPosition({step.x, step.y, step.y * zSortFactor});

  if (Vector3::Distance(t.position(), target) < _targetReachThreshold) {
    if (!explosionEffectPrefab.empty()) PlayFireExplosion();
    Remove();
  }
}

bool ProjectileController::IsFriendly() const {
  return fromWho == FromPlayer || fromWho == FromCalled || fromWho == FromBallista;
}

bool ProjectileController::AlreadyHit(const GameObject* object) const {
  for (const auto& hit : hitTargets)
    if (hit.Get() == object) return true;
  return false;
}

void ProjectileController::OnTriggerEnter2D(engine::Collider2D* other) {
  // The latch and the destroyed check keep one shot from paying out twice when it touches several
  // colliders before it is gone.
  if (_hasHit || !other || gameObject().IsDestroyed()) return;
  GameObject& hit = other->gameObject();

  if (IsFriendly()) {
    if (!hit.CompareTag("Enemy")) return;
    // This test comes before the latch is set, so brushing an enemy already struck does not use up
    // the arrow.
    if (isRicochet && AlreadyHit(&hit)) return;
    _hasHit = true;
    // A mage shot deals explosionDamage through the splash instead of damage, so the enemy it
    // touched is hurt only as one of the splash victims.
    if (isMageProjectile) {
      CreateExplosion(transform().position());
    } else if (auto* mob = hit.GetComponent<MobController>()) {
      float dealt = isRicochet ? baseDamage * currentDamageMultiplier : damage;
      mob->TakeDamage(dealt, owner.Get(), false);
    }
    if (isRicochet) {
      // The enemy is recorded before the search, otherwise the nearest candidate would be the one
      // just struck.
      hitTargets.push_back(&hit);
      // The count covers hits, not hops: starting at 3, the arrow can strike three enemies and hop
      // twice.
      --ricochetsLeft;
      if (ricochetsLeft > 0) {
        if (GameObject* next = FindNextRicochetTarget()) {
          // Lowered after the hit was paid, so the first enemy takes full damage. With baseDamage
          // 50 and the default floor of 0.4 the hits are 50, 40, 30, 20 and then 20 again.
          currentDamageMultiplier = std::max(minDamageMultiplier, currentDamageMultiplier - 0.2f);
          SetRicochetTarget(next);
          return;
        }
      }
    }
    if (!explosionEffectPrefab.empty()) PlayFireExplosion();
    Remove();
    return;
  }

  if (fromWho == FromEnemy) {
    BaseCharacterController* victim = nullptr;
    if (hit.CompareTag("Player"))
      victim = hit.GetComponent<CharacterControls>();
    else if (hit.CompareTag("Called"))
      victim = hit.GetComponent<BaseCharacterController>();
    else
      return;
    // A tagged object without the expected controller still stops the shot; it just takes no
    // damage.
    _hasHit = true;
    if (victim) victim->TakeDamage(damage, owner.Get(), false);
    PlayFireExplosion();
    Remove();
  }
}

void ProjectileController::SetRicochetTarget(GameObject* newTarget) {
  if (!newTarget) {
    Remove();
    return;
  }
  currentRicochetTarget = newTarget;
  target = newTarget->transform().position();
  _hasHit = false;
}

GameObject* ProjectileController::FindNextRicochetTarget() {
  Vector3 here = transform().position();
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (engine::Collider2D* c :
       engine::Physics2D::OverlapCircleAll(here.xy(), ricochetSearchRadius, engine::LayerMask::GetMask({"Enemy"}))) {
    GameObject& candidate = c->gameObject();
    if (&candidate == &gameObject() || AlreadyHit(&candidate)) continue;
    auto* character = candidate.GetComponent<BaseCharacterController>();
    // Characters already marked preDeath are passed over, so a hop is not spent on them.
    if (!character || character->preDeath) continue;
    float d = Vector3::Distance(here, candidate.transform().position());
    if (d < bestDistance) {
      bestDistance = d;
      best = &candidate;
    }
  }
  return best;
}

void ProjectileController::CreateExplosion(Vector3 position) {
  if (!explosionEffectPrefab.empty())
    if (GameObject* effect = world().Instantiate(explosionEffectPrefab, position, 0)) world().Destroy(effect, 2);
  // Once per object, however many colliders it has.
  std::vector<engine::Ref<MobController>> victims;
  for (engine::Collider2D* c :
       engine::Physics2D::OverlapCircleAll(position.xy(), explosionRadius, engine::LayerMask::kAllLayers)) {
    GameObject& candidate = c->gameObject();
    if (!candidate.CompareTag("Enemy")) continue;
    auto* mob = candidate.GetComponent<MobController>();
    if (mob && std::find(victims.begin(), victims.end(), engine::Ref<MobController>(mob)) == victims.end())
      victims.push_back(mob);
  }
  // Each reference is tested again here, because the damage dealt to one victim may have removed a
  // later one.
  for (auto& mob : victims)
    if (mob) mob->TakeDamage(explosionDamage, owner.Get(), false);
}

void ProjectileController::PlayFireExplosion() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::FireExplosion, transform().position());
}

void ProjectileController::Remove() { world().Destroy(&gameObject()); }

}  // namespace game
