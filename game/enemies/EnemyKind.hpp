#pragma once
// One of the eight enemy kinds the spawner rolls: its name (also its appearance preset), its combat
// role, the projectile template ranged kinds shoot and the range its move speed is drawn from.
#include <string>

namespace game {

enum class EnemyRole { Melee = 0, Archer = 1, Mage = 2 };

struct EnemyKind {
  std::string name;
  EnemyRole role = EnemyRole::Melee;
  // Template path; empty for melee kinds.
  std::string projectile;
  float minMoveSpeed = 1;
  float maxMoveSpeed = 1;

  bool isRanged() const { return role != EnemyRole::Melee; }
};

}  // namespace game
