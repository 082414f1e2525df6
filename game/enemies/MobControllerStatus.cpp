// Status effects: slows, roots, stuns, knockback pauses, damage amplification and damage intake.
#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Records the unslowed speed once, while it is still unset. This has to happen before a slow
// changes moveSpeed, or the slowed value would become the speed restored later.
void MobController::EnsureBaseSpeed() {
  if (originalMoveSpeed <= 0) originalMoveSpeed = moveSpeed;
}

// Hangs the visual on the enemy so that it follows along, just above the head point or one unit
// above the origin when there is none. Returns null for an empty path or a failed copy.
GameObject* MobController::SpawnStatusVisual(const std::string& prefab) {
  if (prefab.empty()) return nullptr;
  Vector3 at = headPoint ? headPoint->transform().position() + Vector3{0, 0.2f, 0}
                         : transform().position() + Vector3{0, 1, 0};
  GameObject* visual = world().Instantiate(prefab, at, 0, &transform());
  if (visual) visual->transform().SetRotation(0);
  return visual;
}

// Adds the slow to the list and brings the speed up to date. A visual is made only when the list
// hands back an entry to attach it to. If the manager already runs, recomputing is enough, since
// its loop will also expire the new entry.
void MobController::ApplySlow(float slowFactor, float duration, const std::string& statusEffectPrefab,
                              const void* source) {
  if (preDeath) return;
  EnsureBaseSpeed();
  const double end = world().time().time + duration;
  if (SlowEffect* changed = activeSlows.Apply(slowFactor, end, source, world()))
    changed->EffectInstance = SpawnStatusVisual(statusEffectPrefab);
  if (slowManagementCoroutine.IsRunning())
    RecomputeSpeed();
  else
    StartSlowManager();
}

void MobController::RemoveSlowBySource(const void* source) {
  if (activeSlows.RemoveBySource(source, world()) > 0) RecomputeSpeed();
}

// Derives the speed from the base and the strongest active slow, not from the current speed, so
// repeated calls do not slow further. With a base of 4 and a strongest factor of 0.5, the result
// is 2 however often this runs.
void MobController::RecomputeSpeed() {
  if (originalMoveSpeed <= 0 && moveSpeed > 0) originalMoveSpeed = moveSpeed;
  if (originalMoveSpeed <= 0) return;
  if (activeSlows.empty()) {
    RestoreSpeed();
    return;
  }
  isSlowed = true;
  moveSpeed = originalMoveSpeed * activeSlows.Strongest();
}

void MobController::RestoreSpeed() {
  if (originalMoveSpeed > 0) moveSpeed = originalMoveSpeed;
  isSlowed = false;
  activeSlows.Clear(world());
}

void MobController::StartSlowManager() {
  if (!gameObject().activeInHierarchy()) {
    // The manager starts when the enemy is switched on again; the speed holds the invariant now.
    RecomputeSpeed();
    return;
  }
  slowManagementCoroutine = StartRoutine(SlowManager());
}

// Polls for ended slows, so one may last up to a check interval beyond its end time. When the list
// runs empty the speed is restored and the handle cleared, and the next ApplySlow starts a new
// manager.
engine::Routine MobController::SlowManager() {
  RecomputeSpeed();
  while (!activeSlows.empty()) {
    if (activeSlows.RemoveEnded(world().time().time, world()) > 0) RecomputeSpeed();
    if (activeSlows.empty()) break;
    co_await engine::WaitSeconds{SLOW_CHECK_INTERVAL};
  }
  RestoreSpeed();
  slowManagementCoroutine = {};
}

// Roots are counted by source, each listed once, and the enemy stays rooted until the last is
// removed. The path, pose and dust are reset only by the first root, as later ones find the enemy
// already standing.
void MobController::ApplyImmobilize(const void* source) {
  if (IsImmobilizedBy(source)) return;
  immobilizeSources.push_back(source);
  if (isImmobilized) return;
  isImmobilized = true;
  currentPath.clear();
  SetPose(AnimationState::Ready);
  StopDust();
}

// Lifts only the root held under the null source, and refuses while a stun is active. Roots from
// named sources stay.
void MobController::RemoveImmobilize() {
  if (!IsImmobilizedBy(nullptr) || isStunned) return;
  RemoveImmobilize(nullptr);
}

void MobController::RemoveImmobilize(const void* source) {
  std::erase(immobilizeSources, source);
  isImmobilized = !immobilizeSources.empty();
}

bool MobController::IsImmobilizedBy(const void* source) const {
  return std::find(immobilizeSources.begin(), immobilizeSources.end(), source) != immobilizeSources.end();
}

// A new stun replaces the running one instead of adding to it: with 3 seconds left, a stun of 1
// second ends after 1. The old timer is stopped first, as it would otherwise end the new stun
// early.
void MobController::ApplyStun(float duration) {
  if (preDeath) return;
  if (stunCoroutine.IsRunning()) StopRoutine(stunCoroutine);
  stunCoroutine = {};
  if (stunEffectInstance) world().Destroy(stunEffectInstance.Get());
  stunEffectInstance = nullptr;
  ApplyImmobilize();
  isStunned = true;
  // The absolute end is kept beside the timer because StartStunTimer starts nothing on an inactive
  // enemy.
  stunEndTime = world().time().time + duration;
  if (!stunEffectPrefab.empty() && headPoint) {
    Vector3 at = headPoint->transform().position() + Vector3{0, 0.1f, 0};
    if (GameObject* stars = world().Instantiate(stunEffectPrefab, at, 0, &headPoint->transform())) {
      stunEffectInstance = stars;
      if (auto* particles = stars->GetComponentInChildren<engine::ParticleSystemRenderer>(true))
        particles->sortingOrder = spriteRenderer ? spriteRenderer->sortingOrder + 1 : 5;
    }
  }
  // An enemy that is switched off now gets its timer when it is switched on again (OnEnable), so
  // the stun still ends.
  StartStunTimer(duration);
}

void MobController::StartStunTimer(float seconds) {
  if (!gameObject().activeInHierarchy()) return;
  stunCoroutine = StartRoutine(StunTimer(seconds));
}

engine::Routine MobController::StunTimer(float seconds) {
  co_await engine::WaitSeconds{seconds};
  // A dying enemy stays stunned and rooted, so it does not start moving again during its death.
  if (preDeath) co_return;
  if (stunEffectInstance) world().Destroy(stunEffectInstance.Get());
  stunEffectInstance = nullptr;
  // Must be cleared before the RemoveImmobilize call below, which does nothing while the enemy is
  // stunned.
  isStunned = false;
  // The end of a stun lifts the root too, even one applied during the stun.
  RemoveImmobilize();
  stunCoroutine = {};
  RecomputeSpeed();
}

void MobController::ApplyDamageAmplification(float multiplier, float duration, const void* source) {
  if (!activeDamageAmps.Apply(multiplier, world().time().time + duration, source)) return;
  // One marker stands for all amplifications together, so a further one does not add a second.
  if ( !currentDamageAmpIndicatorInstance && !damageAmpIndicatorPrefab.empty())
    ShowDamageAmpIndicator();
  if (!damageAmpManagementCoroutine.IsRunning()) StartDamageAmpManager();
}

void MobController::ShowDamageAmpIndicator() {
  if (!headPoint) return;
  Vector3 at = headPoint->transform().position() + Vector3{0, 0.8f, 0};
  GameObject* marker = world().Instantiate(damageAmpIndicatorPrefab, at, 0, &headPoint->transform());
  if (!marker) return;
  currentDamageAmpIndicatorInstance = marker;
  if (auto* sprite = marker->GetComponentInChildren<engine::SpriteRenderer>(true)) {
    engine::SpriteRenderer* own = spriteRenderer.Get();
    sprite->sortingLayerName = own ? own->sortingLayerName : "Default";
    sprite->sortingOrder = own ? own->sortingOrder + 10 : 10;
  }
}

void MobController::StartDamageAmpManager() {
  if (!gameObject().activeInHierarchy()) return;
  damageAmpManagementCoroutine = StartRoutine(DamageAmpManager());
}

// Takes the marker away as soon as the last amplification ends, then waits one more interval
// before the loop can finish. An amplification applied during that wait gets a new marker and is
// picked up by this same manager.
engine::Routine MobController::DamageAmpManager() {
  while (!activeDamageAmps.empty()) {
    activeDamageAmps.RemoveEnded(world().time().time);
    if (activeDamageAmps.empty() && currentDamageAmpIndicatorInstance) {
      world().Destroy(currentDamageAmpIndicatorInstance.Get());
      currentDamageAmpIndicatorInstance = nullptr;
    }
    co_await engine::WaitSeconds{DAMAGE_AMP_CHECK_INTERVAL};
  }
  damageAmpManagementCoroutine = {};
}

float MobController::GetDamageAmplificationMultiplier() const {
  return activeDamageAmps.Product();
}

// Starting again replaces the earlier pause, so the newest duration counts.
void MobController::StartKnockbackRecovery(float duration) {
  if (knockbackRecoveryCoroutine.IsRunning()) StopRoutine(knockbackRecoveryCoroutine);
  knockbackRecoveryCoroutine = {};
  isRecoveringFromKnockback = true;
  currentPath.clear();
  StopDust();
  if (!gameObject().activeInHierarchy()) {
    // Without a running routine nothing would clear the flag later, and the enemy would come back
    // still marked as recovering.
    isRecoveringFromKnockback = false;
    return;
  }
  knockbackRecoveryCoroutine = StartRoutine(KnockbackRecovery(duration));
}

engine::Routine MobController::KnockbackRecovery(float duration) {
  co_await engine::WaitSeconds{duration};
  isRecoveringFromKnockback = false;
  knockbackRecoveryCoroutine = {};
  // Removes whatever speed the knock left on the body, so the enemy does not keep sliding after
  // the pause.
  if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, 0});
}

// Armor is applied before amplification, and its floor of 1 belongs to that step. With a reduction
// of 0.3 and a multiplier of 1.5, a hit of 10 becomes 7 and then 10.5. For an armored enemy a hit
// below 1 is raised to 1 first.
void MobController::TakeDamage(float amount, GameObject* damageDealer, bool isCrit) {
  if (preDeath) return;
  if (HasAffix(EliteAffix::Armored)) amount = std::max(amount - armoredDamageReduction * amount, 1.0f);
  amount *= GetDamageAmplificationMultiplier();
  BaseCharacterController::TakeDamage(amount, damageDealer, isCrit);
}

}  // namespace game
