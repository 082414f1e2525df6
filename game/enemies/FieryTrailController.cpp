/*
 * Burns characters inside a timed ground patch. Initialize sets the numbers and the patch's end,
 * stay contacts deal the ticks, and targetsInPatch holds each character's next hit time between
 * them.
 */
#include "game/enemies/FieryTrailController.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/Renderer.hpp"
#include "game/characters/BaseCharacterController.hpp"
#include "game/enemies/HazardTargets.hpp"

namespace game {

void FieryTrailController::Initialize(float duration, float tickDamage, float interval, engine::GameObject* dealer) {
  patchDuration = duration;
  damagePerTick = tickDamage;
  tickInterval = interval;
  damageDealer = dealer;
  // A negative duration counts as 0.
  world().Destroy(&gameObject(), std::max(0.0f, patchDuration));
  if (auto* renderer = gameObject().GetComponentInChildren<engine::Renderer>(true)) {
    renderer->sortingLayerName = "Default";
    renderer->sortingOrder = PatchSortingOrder;
  }
}

void FieryTrailController::OnTriggerStay2D(engine::Collider2D* other) {
  BaseCharacterController* character = HazardTargets::TargetOf(other);
  if (!character) return;
  const double now = world().time().time;
  // A patch burns on contact, then once a tick while the character stays.
  CharacterTicks::Entry* entry = targetsInPatch.Find(character);
  // With an interval of 0.5, a hit at 10.0 blocks contacts until 10.5; a contact at 10.52 hits and
  // moves the next to 11.02.
  if (entry && now < entry->nextTime) return;
  if (character->IsDead()) {
    if (entry) targetsInPatch.Remove(character);
    return;
  }
  if (!entry) entry = &targetsInPatch.Add(character, 0);
  // Set before the hit, so entry is not used after TakeDamage.
  entry->nextTime = now + tickInterval;
  character->TakeDamage(damagePerTick, damageDealer.Get(), false);
}

void FieryTrailController::OnTriggerExit2D(engine::Collider2D* other) { targetsInPatch.Forget(other); }

}  // namespace game
