/*
 * Hurts characters inside a trigger at a fixed tick. The trigger callbacks keep targetsInside, a
 * list of colliders, while the routine started by Initialize turns that list into distinct
 * characters on each tick and damages them. Nothing is hurt until Initialize has run.
 */
#include "game/enemies/PoisonCloudController.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/characters/BaseCharacterController.hpp"

namespace game {

void PoisonCloudController::Initialize(float newDuration, float newDamagePerTick, engine::GameObject* boss) {
  duration = newDuration;
  damagePerTick = newDamagePerTick;
  sourceBoss = boss;
  cloudCollider = gameObject().GetComponent<engine::Collider2D>();
  if (!cloudCollider) {
    engine::Log::Warning("PoisonCloudController: '" + gameObject().name + "' has no 2D collider; cloud removed");
    world().Destroy(&gameObject(), 0.1f);
    return;
  }
  // A repeated Initialize replaces the running routine; two at once would double the damage.
  if (damageCoroutine.IsRunning()) StopRoutine(damageCoroutine);
  damageCoroutine = StartRoutine(DamageRoutine());
  world().Destroy(&gameObject(), std::max(0.0f, duration));
}

void PoisonCloudController::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || (other->gameObject().tag != "Player" && other->gameObject().tag != "Called")) return;
  if (!other->gameObject().GetComponent<BaseCharacterController>()) return;
  // The list is per collider, so a character with two colliders inside stays a target until both
  // have left.
  for (auto& target : targetsInside)
    if (target.Get() == other) return;
  targetsInside.emplace_back(other);
}

void PoisonCloudController::OnTriggerExit2D(engine::Collider2D* other) {
  std::erase_if(targetsInside, [&](const engine::Ref<engine::Collider2D>& t) { return !t || t.Get() == other; });
}

engine::Routine PoisonCloudController::DamageRoutine() {
  while (true) {
    // Waiting first puts the first hit one tickInterval after Initialize.
    co_await engine::WaitSeconds{tickInterval};
    // A snapshot of characters, each hit once however many of its colliders are inside.
    std::vector<engine::Ref<BaseCharacterController>> victims;
    for (auto& target : targetsInside) {
      if (!target) continue;
      auto* character = target->gameObject().GetComponent<BaseCharacterController>();
      if (!character || character->IsDead()) continue;
      if (std::none_of(victims.begin(), victims.end(), [&](auto& v) { return v.Get() == character; }))
        victims.emplace_back(character);
    }
    // Hits run over the copy, so a change to targetsInside during TakeDamage cannot invalidate
    // this loop; each victim is checked again because an earlier hit may have removed or killed
    // it.
    for (auto& victim : victims)
      if (victim && !victim->IsDead()) victim->TakeDamage(damagePerTick, sourceBoss.Get(), false);
  }
}

}  // namespace game
