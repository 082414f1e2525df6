/*
 * Polls the enemy's preDeath flag each frame, with OnDestroy as the fallback; `reported` is set
 * before the arena is called, so whichever path comes second stays quiet.
 */
#include "game/world/EnemyDeathTracker.hpp"

#include "game/enemies/MobController.hpp"
#include "game/world/ArenaManager.hpp"

namespace game {

void EnemyDeathTracker::Awake() { mobController = GetComponent<MobController>(); }

void EnemyDeathTracker::Update() {
  if (arenaManager && !reported && mobController && mobController->preDeath) ReportDeath();
}

void EnemyDeathTracker::OnDestroy() {
  if (arenaManager && !reported) ReportDeath();
}

void EnemyDeathTracker::ReportDeath() {
  reported = true;
  if (ArenaManager* arena = arenaManager.Get()) arena->ReportEnemyDeath();
}

}  // namespace game
