#include "game/enemies/PoisonPoolController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/characters/BaseCharacterController.hpp"
#include "game/core/GameManager.hpp"

namespace game {

void PoisonPoolController::Awake() {
  poolCollider = gameObject().GetComponent<engine::Collider2D>();
  playerLayer = engine::LayerMask::NameToLayer("Player");
  calledLayer = engine::LayerMask::NameToLayer("Called");
}

void PoisonPoolController::Start() {
  scaledDamagePerTick = damagePerTick;
  if (GameManager::CurrentGameMode == GameMode::Key && GameManager::CurrentKeyLevel > 1)
    scaledDamagePerTick *= std::pow(KeyLevelDamageGrowth, static_cast<float>(GameManager::CurrentKeyLevel - 1));
  if (!std::isfinite(scaledDamagePerTick)) scaledDamagePerTick = damagePerTick;
  world().Destroy(&gameObject(), std::max(0.0f, poolDuration));
}

// The pool keeps its own tick per character. Re-applying a short damage-over-time every physics
// step would push that effect's next tick ahead each time, and a character standing still would
// never be hurt.
void PoisonPoolController::OnTriggerStay2D(engine::Collider2D* other) {
  if (!other) return;
  const int layer = other->gameObject().layer;
  if (layer != playerLayer && layer != calledLayer) return;
  auto* character = other->gameObject().GetComponent<BaseCharacterController>();
  if (!character || character->IsDead()) return;
  const double now = world().time().time;
  const float interval = tickInterval > 0 ? tickInterval : 0.1f;
  CharacterTicks::Entry* entry = targetsInPool.Find(character);
  if (!entry) {
    // As a damage-over-time would: the first tick one interval after stepping in.
    targetsInPool.Add(character, now + interval);
    return;
  }
  if (now < entry->nextTime) return;
  entry->nextTime = std::max(entry->nextTime + interval, now);
  character->TakeDamage(scaledDamagePerTick, &gameObject(), false);
}

void PoisonPoolController::OnTriggerExit2D(engine::Collider2D* other) { targetsInPool.Forget(other); }

}  // namespace game
