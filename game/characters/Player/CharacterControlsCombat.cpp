/*
 * Turns attack requests and incoming damage into animation, hits, projectiles and death.
 * StartAnimAttack checks a request, records it in usedSpell and starts a clip;
 * OnAttackAnimationEvent later reads usedSpell and either casts the spell or hits the locked or
 * closest target with the current weapon. Incoming damage passes the block and dodge rolls before
 * it reaches the base class. PreDeath must come before Death: it sets preDeath, which the attack,
 * tap and heal entry points check, and re-arms deathHandled_, which lets Death run once.
 */
#include "game/characters/Player/CharacterControls.hpp"

// The hero's fighting side: the rift affixes on the hero, the attack request and the hit moment,
// targets, the weapon attacks, being hurt, and death with each mode's ending.
#include <cmath>
#include <limits>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/characters/Abilities/IAbility.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/core/Analytics/AnalyticsEvents.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Vault.hpp"
#include "game/enemies/MobController.hpp"
#include "game/world/ArenaManager.hpp"
#include "game/world/UI/DeathScreenUI.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Restores one invulnerability source when a dodge ends, also when it is cut short.
struct InvulnerabilityHold {
  // A Ref rather than a raw pointer, because the hold can outlive the hero; the destructor checks
  // it before touching anything.
  engine::Ref<CharacterControls> hero;
  explicit InvulnerabilityHold(CharacterControls* h) : hero(h) { h->SetInvulnerability(true); }
  ~InvulnerabilityHold() {
    if (CharacterControls* h = hero.Get(); h && !h->gameObject().IsDestroyed()) h->SetInvulnerability(false);
  }
};

}  // namespace

// ================================================================ rift affixes

float CharacterControls::KeyDamageFactor() const {
  // All three weapon attacks multiply by this, so with the affix a weapon damage of 50 becomes 60.
  return GameManager::HasKeyAffix(PositiveKeyAffix::IncreasedPlayerDamage) ? 1.2f : 1.0f;
}

// Brings the routine in line with the affix and can be called repeatedly: the IsRunning check
// keeps a second loop from starting and doubling the ticks.
void CharacterControls::ManageDamageAura() {
  bool on = GameManager::HasKeyAffix(NegativeKeyAffix::PeriodicDamageAura);
  if (on && !periodicDamageCoroutine.IsRunning())
    periodicDamageCoroutine = StartRoutine(DamageAuraRoutine());
  else if (!on && periodicDamageCoroutine.IsRunning())
    StopDamageAura();
}

void CharacterControls::StopDamageAura() {
  if (periodicDamageCoroutine.IsRunning()) StopRoutine(periodicDamageCoroutine);
  periodicDamageCoroutine = {};
}

engine::Routine CharacterControls::DamageAuraRoutine() {
  while (true) {
    // The wait comes first, so the hero takes no damage at the moment the aura starts.
    co_await engine::WaitSeconds{6};
    if (preDeath) co_return;
    if (!GameManager::HasKeyAffix(NegativeKeyAffix::PeriodicDamageAura)) {
      // The routine clears its own handle because it ends by itself here, without StopDamageAura.
      periodicDamageCoroutine = {};
      co_return;
    }
    // A tick costs 3% of maximum health but at least 1: 200 gives 6, while 20 would give 0.6 and
    // is raised to 1. It goes through the hero's own TakeDamage, so a tick can be blocked or
    // dodged like a hit.
    TakeDamage(std::max(1.0f, maxHP * 0.03f), nullptr, false);
  }
}

// ================================================================ attack requests

void CharacterControls::HandleAttackInput() {
  // Checked here as well as in StartAnimAttack, which resets the action timer and stops movement
  // before it reaches its own check.
  if (preDeath) return;
  StartAnimAttack(0);
}

// Index 0 is the basic attack, higher ones are abilities. Weapon damage is not dealt here but when
// the clip reaches OnAttackAnimationEvent.
void CharacterControls::StartAnimAttack(int abilityIndex) {
  // These resets apply even when the cooldown or a locked ability then refuses the request.
  timeSinceLastAction = 0;
  isSelfHealing = false;
  StopCharacterMovement();
  // usedSpell is recorded only once the request is accepted: a refused one must not make the next
  // basic hit fire an ability that skipped its checks.
  if (preDeath || timerAttack > 0) return;
  if (abilityIndex > 0 && !IsAbilityUnlocked(abilityIndex)) return;
  usedSpell = abilityIndex;
  // Ability 12 acts at once and leaves early, so this method neither sets the attack cooldown nor
  // triggers a clip for it.
  if (abilityIndex == 12) {
    if (IAbility* ballista = GetAbility(12)) ballista->Activate(*this);
    return;
  }
  // A base cooldown of 1 with a modifier of 0.25 gives 0.8. The floor of 0.1 caps the cooldown at
  // ten times the base and prevents a zero or negative divisor when the modifier is -1 or lower.
  timerAttack = baseAttackCooldown / std::max(1 + currentAttackSpeedModifier, 0.1f);
  AudioManager* audio = AudioManager::Instance();
  auto trigger = [&](const char* name) {
    if (character) character->SetTrigger(name);
  };
  // The order matters: ability 5 pushes with any weapon, and ability 9 leaps at once only with a
  // bow. Every other index falls through to the clip of the weapon in hand.
  if (abilityIndex == 5) {
    trigger("Push");
  } else if (abilityIndex == 9 && currentWeaponType == WeaponType::Bow) {
    trigger("Shot");
    if (IAbility* leap = GetAbility(9)) leap->Activate(*this);
  } else if (currentWeaponType == WeaponType::Sword) {
    if (audio) audio->PlaySound(SoundType::SwordSwing, transform().position());
    trigger("Slash");
  } else if (currentWeaponType == WeaponType::Bow) {
    trigger("Shot");
  } else {
    if (audio) audio->PlaySound(SoundType::Staff, transform().position());
    trigger("Slash");
  }
  if (moveDust) moveDust->Stop();
}

// An object without a character controller counts as missing, so callers may treat a false result
// as a living target.
bool CharacterControls::IsDyingOrMissing(const GameObject* target) const {
  if (!target || target->IsDestroyed() || !target->activeInHierarchy()) return true;
  auto* c = target->GetComponent<BaseCharacterController>();
  return !c || c->IsDead();
}

void CharacterControls::OnAttackAnimationEvent() {
  // Hit events that arrive during an ability dash are dropped, so the dash does not also land a
  // weapon hit.
  if (isAbilityDashing) return;
  GameObject* target = nullptr;
  // Sword spells skip the lookup and leave the lock alone. For other spells the target found is
  // not passed on, but the lookup still releases a lock on a dead enemy.
  if (!(usedSpell != 0 && currentWeaponType == WeaponType::Sword)) {
    if (lockedTarget) {
      if (IsDyingOrMissing(lockedTarget.Get())) {
        UnlockTarget();
        target = GetClosestTarget();
      } else {
        target = lockedTarget.Get();
      }
    } else {
      target = GetClosestTarget();
    }
  }
  if (usedSpell != 0) {
    UseSpell();
    return;
  }
  // With nobody in range the clip simply plays out without effect.
  if (!target) return;
  if (currentWeaponType == WeaponType::Wand)
    HandleWandAttack(target);
  else if (currentWeaponType == WeaponType::Bow)
    HandleBowAttack(target);
  else
    HandleAttack(target);
}

// ================================================================ targets

void CharacterControls::HandleTapWorld(Vector2 worldPosition) {
  // Tapping a living enemy locks it; tapping empty ground or a dead enemy releases the current
  // lock.
  if (preDeath) return;
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint(worldPosition, enemyLayerMask);
  auto* c = hit ? hit->gameObject().GetComponent<BaseCharacterController>() : nullptr;
  if (c && !c->IsDead())
    LockTarget(&hit->gameObject());
  else
    UnlockTarget();
}

void CharacterControls::LockTarget(GameObject* target) {
  // Tapping the same enemy again must not restart the approach or replace the marker.
  if (target && lockedTarget.Get() == target) return;
  // The old marker and approach are cleared before the new target is stored. A null target
  // therefore works as a plain unlock.
  UnlockTarget();
  lockedTarget = target;
  if (!target) return;
  // Both distances stay inside the attack's reach: 1.5 against the limit of 2 in HandleAttack, and
  // 90% of the detection radius for ranged weapons. With a radius of 10 the hero stops at 9, which
  // leaves the target room to move before MakeShot refuses.
  float stoppingDistance = currentWeaponType == WeaponType::Sword ? 1.5f : rangedDetectionRadius * 0.9f;
  if (movement) movement->MoveToTarget(target, stoppingDistance);
  if (!targetMarkerPrefab.empty())
    activeTargetMarker = world().Instantiate(targetMarkerPrefab, target->transform().position(), 0, &target->transform());
}

void CharacterControls::UnlockTarget() {
  if (activeTargetMarker) world().Destroy(activeTargetMarker.Get());
  activeTargetMarker = nullptr;
  lockedTarget = nullptr;
  // Only a walk towards a target is ended; movement steered by the player goes on.
  if (CharacterMovement* move = movement.Get(); move && move->isMovingToTarget) move->StopMovingToTarget();
}

// Prefers the nearest living enemy inside the cone ahead and falls back to the nearest in any
// direction. With one enemy 2 units behind and another 5 units ahead, the one ahead is returned.
GameObject* CharacterControls::GetClosestTarget() {
  Vector2 here = transform().position().xy();
  std::vector<engine::Collider2D*> found = engine::Physics2D::OverlapCircleAll(here, rangedDetectionRadius, enemyLayerMask);
  if (found.empty()) return nullptr;

  // The cone points where the hero faces, or along the last movement direction while it is moving.
  Vector2 reference = IsFacingLeft() ? Vector2{-1, 0} : Vector2{1, 0};
  if (CharacterMovement* move = movement.Get(); move && move->IsMoving() && move->LastDirection().SqrLength() > 0.01f)
    reference = move->LastDirection().Normalized();

  GameObject* inCone = nullptr;
  GameObject* anyLive = nullptr;
  float bestCone = std::numeric_limits<float>::infinity();
  float bestAny = std::numeric_limits<float>::infinity();
  // The threshold is the half angle of the cone, compared by cosine to avoid an arc cosine per
  // enemy. At 60 degrees the limit is 0.5, so an enemy 45 degrees off, with a dot product of about
  // 0.707, is inside.
  float cosLimit = std::cos(targetAngleThreshold * engine::kDeg2Rad);
  for (engine::Collider2D* c : found) {
    GameObject& candidate = c->gameObject();
    auto* character = candidate.GetComponent<BaseCharacterController>();
    if (!character || character->IsDead()) continue;
    Vector2 offset = candidate.transform().position().xy() - here;
    float distance = offset.Length();
    if (distance < bestAny) {
      bestAny = distance;
      anyLive = &candidate;
    }
    // An enemy at the hero's own position has no direction and counts as inside; testing that
    // first also avoids dividing by zero. The small tolerance keeps enemies exactly on the cone's
    // edge from being lost to rounding.
    bool inside = distance <= 1e-5f || Vector2::Dot(offset / distance, reference) >= cosLimit - 1e-6f;
    if (inside && distance < bestCone) {
      bestCone = distance;
      inCone = &candidate;
    }
  }
  return inCone ? inCone : anyLive;
}

// ================================================================ weapon attacks

void CharacterControls::HandleAttack(GameObject* target) {
  if (!target) return;
  // The target may have moved since the clip started; beyond 2 units the swing misses silently.
  if (Vector2::Distance(target->transform().position().xy(), transform().position().xy()) > 2) return;
  float damage = currentWeaponDamage;
  bool critical = engine::Random::Range(0.0f, 100.0f) < currentCritChance;
  // currentCritDamage is a percentage added on top: 40 damage with a value of 50 becomes 60, and
  // the affix then raises it to 72.
  if (critical) damage *= 1 + currentCritDamage / 100;
  damage *= KeyDamageFactor();
  if (auto* mob = target->GetComponent<MobController>()) mob->TakeDamage(damage, &gameObject(), critical);
  UpdateFacingDirection(target->transform());
}

// Creates the projectile at the attack point and returns it for the caller to fill in, or null
// when there is no shot. The target must not be null; both callers check it first.
GameObject* CharacterControls::MakeShot(const std::string& prefab, GameObject* target) {
  // Slows walking to 40% for 0.6 seconds, and does so before the range check, so a refused shot
  // slows the hero too.
  if (movement) movement->ApplyAttackSpeedPenalty(0.4f, 0.6f);
  // GetClosestTarget searches by collider while this measures between positions, so a large enemy
  // whose edge alone is in range is still refused.
  if (Vector2::Distance(target->transform().position().xy(), transform().position().xy()) > rangedDetectionRadius)
    return nullptr;
  UpdateFacingDirection(target->transform());
  GameObject* point = CurrentAttackPoint();
  Vector3 at = point ? point->transform().position() : transform().position();
  GameObject* shot = world().Instantiate(prefab, at, 0);
  if (!shot) return nullptr;
  // Checking here lets callers use the component without a test of their own. The useless instance
  // is destroyed so that it does not stay in the world.
  if (!shot->GetComponent<ProjectileController>()) {
    engine::Log::Warning("CharacterControls: the template \"" + prefab + "\" has no projectile", &gameObject());
    world().Destroy(shot);
    return nullptr;
  }
  return shot;
}

void CharacterControls::HandleBowAttack(GameObject* target) {
  if (!target || arrowPrefab.empty()) return;
  GameObject* shot = MakeShot(arrowPrefab, target);
  if (!shot) return;
  // Played only once an arrow exists, so a refused shot makes no sound.
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::BowShot, transform().position());
  auto* p = shot->GetComponent<ProjectileController>();
  p->damage = currentWeaponDamage * KeyDamageFactor();
  // The arrow is given the target's position at the moment of firing, not the enemy itself.
  p->target = target->transform().position();
  p->fromWho = ProjectileController::FromPlayer;
  p->speed = arrowSpeed;
  p->owner = &gameObject();
}

void CharacterControls::HandleWandAttack(GameObject* target) {
  if (!target || fireballPrefab.empty()) return;
  GameObject* shot = MakeShot(fireballPrefab, target);
  if (!shot) return;
  auto* p = shot->GetComponent<ProjectileController>();
  p->isMageProjectile = true;
  p->explosionRadius = wandExplosionRadius;
  // All the damage goes into the explosion; the direct damage is set to 0 below so that a hit does
  // not count twice.
  p->explosionDamage = currentWeaponDamage * KeyDamageFactor();
  p->explosionEffectPrefab = explosionEffectPrefab;
  p->damage = 0;
  p->target = target->transform().position();
  p->fromWho = ProjectileController::FromPlayer;
  p->speed = fireballSpeed;
  p->owner = &gameObject();
}

// ================================================================ being hurt

void CharacterControls::TakeDamage(float damage, GameObject* damageDealer, bool /*isCrit*/) {
  // The rolls run in sequence, each only if the one before failed. With 20% block and 10% dodge, a
  // hit is really dodged 8% of the time. An invulnerable or dying hero skips them, and the base
  // class receives the damage unchanged.
  if (!isInvulnerable && !preDeath) {
    if (engine::Random::Range(0.0f, 100.0f) < currentBlockChance) {
      if (character) character->SetState(AnimationState::Blocking);
      SpawnNumber(blockPrefab, "Block!");
      // The reduction is a fraction: at 0.4 a blocked hit of 50 still deals 30.
      damage *= 1 - blockDamageReduction;
    } else if (engine::Random::Range(0.0f, 100.0f) < dodgeChance) {
      StartRoutine(DodgeRoutine());
      SpawnNumber(numberPrefab, "Dodge!");
      // Leaving here keeps a dodged hit from reaching the base class at all.
      return;
    } else if (GameManager::HasKeyAffix(NegativeKeyAffix::PoisonPoolsOnHit)) {
      if (engine::Random::Range(0.0f, 1.0f) < 0.15f && !poisonPoolOnHitPrefab.empty()) {
        Vector3 p = transform().position();
        world().Instantiate(poisonPoolOnHitPrefab, {p.x, p.y, p.z + 0.1f}, 0);
      }
    }
  }
  BaseCharacterController::TakeDamage(damage, damageDealer, false);
}

engine::Routine CharacterControls::DodgeRoutine() {
  // The hold lives in the routine's frame, so invulnerability ends with the wait or when the
  // routine is stopped and its frame destroyed.
  InvulnerabilityHold hold(this);
  co_await engine::WaitSeconds{dodgeInvulnerabilityDuration};
}

void CharacterControls::HealAnim() {
  // Plays the clip only; no health is restored here.
  if (preDeath) return;
  StopCharacterMovement();
  if (character) character->SetTrigger("Heal");
}

// ================================================================ death

void CharacterControls::PreDeath() {
  // Further fatal hits on a dying hero must not restart the sequence.
  if (preDeath) return;
  preDeath = true;
  deathHandled_ = false;
  // Moves the dying hero to another layer; ArenaDeathSequence moves it back. A negative index
  // means the layer does not exist, and the current one is kept.
  if (int layer = engine::LayerMask::NameToLayer("Ignore Raycast"); layer >= 0) gameObject().layer = layer;
  if (healthBar) world().Destroy(healthBar.Get());
  healthBar = nullptr;
  healthSlider = nullptr;
  textHealth = nullptr;
  StopCharacterMovement();
  if (character) character->SetState(AnimationState::Dead);
}

// In the arena the hero is revived by ArenaDeathSequence and loses no gold. Elsewhere half the
// session gold is lost and the death screen takes over; the base class's death runs only when
// there is no such screen.
void CharacterControls::Death() {
  // The dying clip ends once per death; a second call would charge the gold twice.
  if (deathHandled_) return;
  deathHandled_ = true;
  Vector3 deathPosition = transform().position();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::DeathCharacter, deathPosition);

  if (GameManager::IsNextLevelArena) {
    StartRoutine(ArenaDeathSequence(deathPosition));
    return;
  }

  AnalyticsEvents::LevelFinishedLose();
  int before = Vault::GetSessionGold();
  if (before > 0) {
    Vault::LoseSessionGold(0.5f);
    // The loss is measured from the Vault itself, so the number shown includes its rounding: 100
    // gold falling to 50 shows -50.
    int lost = before - Vault::GetSessionGold();
    // Only a real loss is shown: half of 1 rounds to nothing.
    if (lost > 0 && numberPrefab) numberPrefab->Spawn(deathPosition + Vector3{0, 1, 0}, engine::Format("-{0} gold", lost));
  }
  if (DeathScreenUI* panel = DeathScreenUI::Instance())
    panel->ShowDeathScreen(false);
  else
    BaseCharacterController::Death();
}

engine::Routine CharacterControls::ArenaDeathSequence(Vector3 deathPosition) {
  co_await engine::WaitSeconds{1};
  if (DeathScreenUI* panel = DeathScreenUI::Instance()) panel->ShowDeathScreen(true);
  if (ArenaManager* arena = world().FindFirst<ArenaManager>()) arena->SetGameOver();
  co_await engine::WaitSeconds{1};
  // Both flags must be cleared, or PreDeath would ignore the revived hero's next death.
  preDeath = false;
  deathHandled_ = false;
  if (int layer = engine::LayerMask::NameToLayer("Player"); layer >= 0) gameObject().layer = layer;
  // Health is refilled before the new bar is updated below, so the bar shows full.
  hp = maxHP;
  transform().SetPosition(deathPosition);
  if (character) character->SetState(AnimationState::Idle);
  // The bar went at pre-death; the revived hero gets a new one.
  CreateHealthBar();
  UpdateHealthBar();
  co_await engine::WaitSeconds{0.5f};
}

}  // namespace game
