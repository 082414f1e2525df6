#include "game/allies/MageCalledMob.hpp"

#include "game/characters/ProjectileController.hpp"

namespace game {

void MageCalledMob::Awake() {
  isMage = true;
  projectilePrefab = FireBallPath;
  RangedCalledMob::Awake();
}

void MageCalledMob::OnAttackAnimationEvent() {
  if (preDeath) return;
  engine::GameObject* target = attackTarget.Get();
  attackTarget = nullptr;
  if (!target || IsHero(target) || !target->activeInHierarchy() || !target->GetComponent<BaseCharacterController>())
    return;
  engine::GameObject* shot = ReleaseShot(target);
  if (!shot) return;
  ++shotsReleased;
  auto* projectile = shot->GetComponent<ProjectileController>();
  projectile->isMageProjectile = true;
  projectile->explosionRadius = explosionRadius;
  projectile->explosionDamage = projectileDamage * explosionDamageMultiplier;
  projectile->explosionEffectPrefab = ExplosionPath;
}

}  // namespace game
