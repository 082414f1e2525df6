#include "game/allies/ArcherCalledMob.hpp"

#include "engine/core/Templates.hpp"

namespace game {

void ArcherCalledMob::Awake() {
  isArcher = true;
  if (projectilePrefab.empty()) projectilePrefab = DefaultArrowPath;
  RangedCalledMob::Awake();
}

void ArcherCalledMob::OnAttackAnimationEvent() {
  if (preDeath) return;
  engine::GameObject* target = attackTarget.Get();
  attackTarget = nullptr;
  if (!target || IsHero(target) || !target->activeInHierarchy() || !target->GetComponent<BaseCharacterController>())
    return;
  if (ReleaseShot(target)) ++shotsReleased;
}

}  // namespace game
