#pragma once
// The base of the allies that shoot (archer, mage): a shooting distance beyond the melee range, a
// shot armed by HandleAttack and released when the shot animation reaches its release frame, the
// enemy layer mask for the classes' area searches, a team test for the archer's searches, and a
// retreat only from an enemy that is close and after this very ally.
#include "game/allies/BaseCalledMob.hpp"

namespace game {

class RangedCalledMob : public BaseCalledMob {
 public:
  float attackDistance = 7;
  float projectileSpeed = 10;
  float projectileDamage = 10;
  int enemyLayerMask = 0;
  bool isArcher = false;
  bool isMage = false;

  void HandleAttack() override;
  void OnAttackAnimationEvent() override;
  void CheckNeedToRetreat(float distanceToEnemy) override;
  virtual void ScanForEnemies() {}

  void SetupEnemyLayerMask();
  bool IsSameTeam(const BaseCharacterController* target) const;

  const engine::TypeInfo* Type() const override;

 protected:
  void Start() override;
  void Update() override;
  // The projectile made for a released shot, or none (no template, or no projectile on it).
  engine::GameObject* ReleaseShot(engine::GameObject* target);
};

}  // namespace game
