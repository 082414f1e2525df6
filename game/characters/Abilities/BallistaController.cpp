/*
 * Runs a stationary turret that picks a target, counts down its fire timer and shoots bolts.
 * Update refreshes the target first and then, when the timer has run out, either triggers the clip
 * whose event calls FireProjectile or calls it directly. Facing comes from the sprite's flip and
 * decides the search area, the valid targets and the spawn point alike. Initialize has to run
 * before Start, which schedules the removal from lifeTime.
 */
#include "game/characters/Abilities/BallistaController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/BaseCharacterController.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/core/Managers/AudioManager.hpp"

namespace game {

namespace {

// Strictly less than 90 degrees off the facing; a point right on the turret counts as ahead.
bool InFront(engine::Vector2 facing, engine::Vector2 toTarget) {
  // The length is tested first because a zero length would make the division below meaningless.
  const float length = toTarget.Length();
  if (length <= 0) return true;
  // Rounding can push the quotient slightly past 1 or -1, where acos returns NaN; the clamp
  // prevents that. A target straight above gives cosine 0 and exactly 90 degrees, so it is not in
  // front.
  const float cosine = std::clamp(engine::Vector2::Dot(facing, toTarget) / length, -1.0f, 1.0f);
  return std::acos(cosine) * engine::kRad2Deg < 90.0f;
}

}  // namespace

// FireProjectile is registered under its string name, so renaming either side breaks the link to
// the clip event.
const engine::TypeInfo* BallistaController::Type() const {
  // The "play" clip's event fires the bolt by name.
  static const engine::TypeInfo info = engine::TypeBuilder<BallistaController>()
                                           .Method("FireProjectile", &BallistaController::FireProjectile)
                                           .Field("detectionRadius", &BallistaController::detectionRadius)
                                           .Field("fireRate", &BallistaController::fireRate)
                                           .Field("lifeTime", &BallistaController::lifeTime)
                                           .Field("projectileSpeed", &BallistaController::projectileSpeed)
                                           .Build();
  return &info;
}

void BallistaController::Awake() {
  animator = GetComponent<engine::Animator>();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!spriteRenderer) spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
  // Both points are required because the facing picks between them at each shot.
  if (projectileSpawnPoints.size() < 2 || !projectileSpawnPoints[0] || !projectileSpawnPoints[1]) {
    engine::Log::Warning("BallistaController: the turret needs two spawn points; it stays idle.", &gameObject());
    SetEnabled(false);
  }
}

void BallistaController::Initialize(CharacterControls* ownerController, int enemiesLayer,
                                    const std::string& projectile, float speed, bool shouldFlipX, float newLifeTime) {
  ownerCharacterControls = ownerController;
  projectilePrefab = projectile;
  enemyLayerMask = enemiesLayer;
  projectileSpeed = speed;
  lifeTime = newLifeTime;
  if (engine::SpriteRenderer* sprite = spriteRenderer.Get()) sprite->flipX = shouldFlipX;
}

void BallistaController::Start() {
  fireTimer = 0;
  // lifeTime is read once here; changing it later does not move the removal.
  world().Destroy(&gameObject(), lifeTime);
}

// Without a sprite the turret counts as facing left.
bool BallistaController::FacingRight() const {
  const engine::SpriteRenderer* sprite = spriteRenderer.Get();
  return sprite && sprite->flipX;
}

engine::Vector2 BallistaController::Facing() const { return FacingRight() ? engine::Vector2{1, 0} : engine::Vector2{-1, 0}; }

bool BallistaController::IsValidTarget(const engine::GameObject* object) const {
  if (!object || object->IsDestroyed() || !object->activeInHierarchy()) return false;
  auto* character = object->GetComponent<BaseCharacterController>();
  if (!character || character->IsDead()) return false;
  return InFront(Facing(), object->transform().position().xy() - transform().position().xy());
}

void BallistaController::FindTarget() {
  // A target that is still valid is kept even when another enemy is nearer, so the turret does not
  // switch between enemies from frame to frame.
  if (IsValidTarget(currentTarget.Get())) return;
  currentTarget = nullptr;
  const engine::Vector2 at = transform().position().xy();
  // The square is shifted half its side ahead. With radius 8, facing right from x = 0, the centre
  // lies at x = 4, so the search covers x from 0 to 8 and 4 units above and below.
  const engine::Vector2 centre = at + Facing() * (detectionRadius / 2);
  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  for (engine::Collider2D* collider :
       engine::Physics2D::OverlapBoxAll(centre, {detectionRadius, detectionRadius}, 0, enemyLayerMask)) {
    if (!collider) continue;
    engine::GameObject* candidate = &collider->gameObject();
    if (!IsValidTarget(candidate)) continue;
    const float d = engine::Vector2::Distance(at, candidate->transform().position().xy());
    // The strict comparison keeps the first candidate found when two are equally far away.
    if (!best || d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  currentTarget = best;
}

void BallistaController::Update() {
  FindTarget();
  fireTimer -= engine::Time::deltaTime();
  // The timer keeps falling while there is no target, so a turret that has waited long enough
  // shoots as soon as one appears.
  if (fireTimer > 0 || !currentTarget) return;
  // Set rather than added to, so idle time never builds up into a burst of shots.
  fireTimer = fireRate;
  engine::Animator* a = animator.Get();
  if (a && a->hasController() && a->HasParameter(PlayTrigger, engine::AnimatorControllerParameterType::Trigger))
    a->SetTrigger(PlayTrigger);
  else
    FireProjectile();  // without the clip nothing would ever fire the bolt
  // The delay counts from this moment, not from the clip's event, and the second bolt does not go
  // through the clip.
  if (isDoubleShotEnabled) StartRoutine(SecondShot());
}

engine::Routine BallistaController::SecondShot() {
  co_await engine::WaitSeconds{doubleShotDelay};
  // Update goes on during the wait, so this bolt goes to whatever target is current by then, or is
  // dropped if there is none.
  if (currentTarget) FireProjectile();
}

void BallistaController::FireProjectile() {
  const size_t entry = FacingRight() ? 1 : 0;
  // The target is read again because the clip event arrives after Update chose it, and it may be
  // gone by now.
  engine::GameObject* target = currentTarget.Get();
  engine::GameObject* spawn = entry < projectileSpawnPoints.size() ? projectileSpawnPoints[entry].Get() : nullptr;
  if (!target || projectilePrefab.empty() || !spawn) return;
  if (!engine::Templates::Has(projectilePrefab)) {
    engine::Log::Warning("BallistaController: bolt template '" + projectilePrefab + "' is missing; no bolt.", &gameObject());
    return;
  }
  engine::World& w = world();
  engine::GameObject* bolt = w.Instantiate(projectilePrefab, spawn->transform().position(), spawn->transform().rotation());
  if (!bolt) return;
  auto* shot = bolt->GetComponent<ProjectileController>();
  if (!shot) {
    // A template without a ProjectileController could not be aimed, so the fresh instance is
    // removed again.
    w.Destroy(bolt);
    return;
  }
  CharacterControls* hero = ownerCharacterControls.Get();
  // Read at every bolt: a weapon change during the turret's life changes the next bolts.
  shot->damage = hero ? hero->ballistaDamageMultiplier * hero->currentWeaponDamage : 0;
  // The bolt receives the enemy's position at the time of the shot, not a reference to the enemy.
  shot->target = target->transform().position();
  shot->fromWho = ProjectileController::FromBallista;
  shot->speed = projectileSpeed;
  shot->owner = hero ? &hero->gameObject() : nullptr;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::BowShot, spawn->transform().position());
}

}  // namespace game
