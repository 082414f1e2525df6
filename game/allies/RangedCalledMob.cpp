/*
 * Fights from a distance in two steps. Each frame an ally that is neither retreating nor dying
 * turns to its current target and, once the attack timer has run out and the target is in range,
 * starts the shot animation; the animation event later makes the projectile. The steps share
 * attackTarget, so the shot goes to the enemy it was started for even if currentTarget has changed
 * since. Both steps refuse a hero as target.
 */
#include "game/allies/RangedCalledMob.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

using engine::GameObject;

const engine::TypeInfo* RangedCalledMob::Type() const {
  // ScanForEnemies is registered by name because Start schedules it through that string; the call
  // is virtual, so a subclass's override is the one that runs.
  static const engine::TypeInfo info = engine::TypeBuilder<RangedCalledMob>(BaseCalledMob::Type())
                                           .Method("ScanForEnemies", &RangedCalledMob::ScanForEnemies)
                                           .Build();
  return &info;
}

void RangedCalledMob::Start() {
  BaseCalledMob::Start();
  SetupEnemyLayerMask();
  InvokeRepeating("ScanForEnemies", 1, 3);
}

// A mask that is already set is kept. With an Enemy layer the mask is that single bit, so layer 8
// gives 256; otherwise it is every layer but those listed, and a listed name without a layer
// clears nothing.
void RangedCalledMob::SetupEnemyLayerMask() {
  if (enemyLayerMask != 0) return;
  const int enemy = engine::LayerMask::NameToLayer("Enemy");
  if (enemy >= 0) {
    enemyLayerMask = 1 << enemy;
    return;
  }
  int mask = ~0;
  for (const char* name : {"Player", "Called", "Ignore Raycast", "UI"}) {
    int layer = engine::LayerMask::NameToLayer(name);
    if (layer >= 0) mask &= ~(1 << layer);
  }
  enemyLayerMask = mask;
}

void RangedCalledMob::Update() {
  BaseCalledMob::Update();
  GameObject* target = currentTarget.Get();
  if (!target || isRetreating || preDeath) return;
  UpdateFacingDirection(target);
  if (timerAttack <= 0 &&
      engine::Vector2::Distance(Position2D(), target->transform().position().xy()) <= attackDistance)
    HandleAttack();
}

void RangedCalledMob::HandleAttack() {
  GameObject* target = currentTarget.Get();
  if (!target || IsHero(target)) return;
  timerAttack = attackCD;
  attackTarget = target;
  UpdateFacingDirection(target);
  if (Character* c = character.Get(); c && c->Animator) c->SetTrigger("Shot");
  StopDust();
}

GameObject* RangedCalledMob::ReleaseShot(GameObject* target) {
  GameObject* point = CurrentAttackPoint();
  engine::Vector3 from = point ? point->transform().position() : transform().position();
  GameObject* shot = projectilePrefab.empty() ? nullptr : world().Instantiate(projectilePrefab, from, 0);
  if (!shot) return nullptr;
  auto* projectile = shot->GetComponent<ProjectileController>();
  if (!projectile) {
    world().Destroy(shot);
    return nullptr;
  }
  engine::Vector3 aim = target->transform().position();
  if (auto* mob = target->GetComponent<MobController>(); mob && mob->pointProjectile)
    aim = mob->pointProjectile->transform().position();
  projectile->target = aim;
  projectile->speed = projectileSpeed;
  projectile->damage = projectileDamage;
  projectile->fromWho = ProjectileController::FromCalled;
  projectile->owner = &gameObject();
  return shot;
}

void RangedCalledMob::OnAttackAnimationEvent() {
  if (preDeath) return;
  GameObject* target = attackTarget.Get();
  // Cleared before the checks, so one armed shot gives at most one projectile even if the event
  // fires again.
  attackTarget = nullptr;
  if (!target || IsHero(target) || !target->activeInHierarchy() || !target->GetComponent<BaseCharacterController>())
    return;
  ReleaseShot(target);
}

void RangedCalledMob::CheckNeedToRetreat(float distanceToEnemy) {
  if (distanceToEnemy >= retreatDistance || retreatTimer > 0) return;
  GameObject* target = currentTarget.Get();
  auto* mob = target ? target->GetComponent<MobController>() : nullptr;
  if (mob && mob->currentTarget.Get() == &gameObject()) StartRetreat();
}

// The Enemy tag is tested first, so it outweighs a shared layer. A null target is on no team.
bool RangedCalledMob::IsSameTeam(const BaseCharacterController* target) const {
  if (!target) return false;
  const GameObject& go = target->gameObject();
  if (go.CompareTag("Enemy")) return false;
  if (go.CompareTag("Player") || go.CompareTag("Called")) return true;
  if (go.layer == gameObject().layer) return true;
  if (auto* ally = go.GetComponent<BaseCalledMob>(); ally && ally->player) return true;
  return false;
}

}  // namespace game
