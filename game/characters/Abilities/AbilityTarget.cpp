/*
 * Resolves one enemy per call: a locked target that passes the liveness checks wins, and otherwise
 * the result of the hero's closest-target search is returned unchecked, so callers test for null.
 */
#include "game/characters/Abilities/AbilityTarget.hpp"

#include "game/characters/Player/CharacterControls.hpp"

namespace game {

engine::GameObject* AbilityTarget::Choose(CharacterControls& hero, QueuedForRemoval queued) {
  engine::GameObject* locked = hero.lockedTarget.Get();
  const bool passedOver = queued == QueuedForRemoval::PassedOver && locked && locked->IsDestroyed();
  if (locked && !passedOver && locked->activeInHierarchy()) {
    auto* c = locked->GetComponent<BaseCharacterController>();
    if (c && !c->preDeath) return locked;
  }
  return hero.GetClosestTarget();
}

}  // namespace game
