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
  world().Destroy(&gameObject(), std::max(0.0f, patchDuration));
  if (auto* renderer = gameObject().GetComponentInChildren<engine::Renderer>(true)) {
    renderer->sortingLayerName = "Default";
    renderer->sortingOrder = PatchSortingOrder;
  }
}

void FieryTrailController::OnTriggerStay2D(engine::Collider2D* other) {
  BaseCharacterController* character = HazardTargets::TargetOf(other);
  if (!character) return;
  std::erase_if(targetsInPatch, [](const Entry& e) { return !e.character; });
  const double now = world().time().time;
  auto it = std::find_if(targetsInPatch.begin(), targetsInPatch.end(),
                         [&](const Entry& e) { return e.character.Get() == character; });
  if (it != targetsInPatch.end() && now < it->nextHitTime) return;
  if (character->IsDead()) {
    if (it != targetsInPatch.end()) targetsInPatch.erase(it);
    return;
  }
  if (it == targetsInPatch.end()) {
    targetsInPatch.push_back({character, 0});
    it = targetsInPatch.end() - 1;
  }
  it->nextHitTime = now + tickInterval;
  character->TakeDamage(damagePerTick, damageDealer.Get(), false);
}

void FieryTrailController::OnTriggerExit2D(engine::Collider2D* other) {
  if (!other) return;
  auto* character = other->gameObject().GetComponent<BaseCharacterController>();
  std::erase_if(targetsInPatch, [&](const Entry& e) { return !e.character || e.character.Get() == character; });
}

}  // namespace game
