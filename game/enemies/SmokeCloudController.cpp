/*
 * Counts down after Initialize, then bursts once: Update runs the timer and Explode spawns the
 * blast, strikes the circle and removes the cloud.
 */
#include "game/enemies/SmokeCloudController.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Renderer.hpp"
#include "game/enemies/HazardTargets.hpp"

namespace game {

void SmokeCloudController::Initialize(float dur, const std::string& explPrefab, float radius, float damage,
                                      engine::GameObject* boss) {
  duration = dur;
  explosionPrefab = explPrefab;
  explosionRadius = radius;
  explosionDamage = damage;
  originator = boss;
  timer = dur;
  triggered = false;
  // Until this is set Update does nothing, so a cloud not yet initialized cannot burst on its zero
  // timer.
  armed = true;
  for (auto* renderer : gameObject().GetComponentsInChildren<engine::Renderer>(true))
    renderer->sortingOrder = CloudSortingOrder;
  // Safety net: a cloud that never bursts still goes.
  world().Destroy(&gameObject(), dur + 0.5f);
}

void SmokeCloudController::Update() {
  if (!armed || triggered) return;
  timer -= world().time().deltaTime;
  if (timer <= 0) Explode();
}

void SmokeCloudController::Explode() {
  // With an empty template path there is neither blast nor damage, and the timed Destroy from
  // Initialize removes the cloud.
  if (triggered || explosionPrefab.empty()) return;
  triggered = true;
  const engine::Vector3 at = transform().position();
  if (engine::GameObject* blast = world().Instantiate(explosionPrefab, {at.x, at.y, -6})) {
    if (auto* renderer = blast->GetComponentInChildren<engine::Renderer>(true))
      renderer->sortingOrder = ExplosionSortingOrder;
    world().Destroy(blast, 2.0f);
  }
  // The strike does not depend on the blast object: damage lands even if Instantiate returned
  // null.
  HazardTargets::StrikeCircle({at.x, at.y}, explosionRadius, explosionDamage, originator.Get(), &gameObject());
  world().Destroy(&gameObject());
}

}  // namespace game
