/*
 * Runs a one-shot timed blast: Initialize stores the values and starts the countdown, which ends
 * in Explode, and that strikes the circle and destroys its own object.
 */
#include "game/enemies/DelayedExplosionController.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Renderer.hpp"
#include "game/enemies/HazardTargets.hpp"

namespace game {

void DelayedExplosionController::Initialize(const std::string& explosionPrefab, float radius, float damage,
                                            engine::GameObject* dealer, float explosionDelay) {
  actualExplosionPrefab = explosionPrefab;
  explosionRadius = radius;
  explosionDamage = damage;
  damageDealerRef = dealer;
  delay = explosionDelay;
  // A second Initialize restarts the wait instead of leaving two countdowns running. The delay is
  // set before this, because the routine reads it.
  if (countdown.IsRunning()) StopRoutine(countdown);
  countdown = StartRoutine(Countdown());
  if (auto* renderer = gameObject().GetComponentInChildren<engine::Renderer>(true)) {
    renderer->sortingLayerName = "Default";
    renderer->sortingOrder = WarningSortingOrder;
  }
}

engine::Routine DelayedExplosionController::Countdown() {
  co_await engine::WaitSeconds{delay};
  Explode();
}

void DelayedExplosionController::Explode() {
  // Explode is public and may come before the countdown ends; the flag keeps the damage to one
  // time.
  if (exploded) return;
  exploded = true;
  const engine::Vector3 at = transform().position();
  if (!actualExplosionPrefab.empty()) world().Instantiate(actualExplosionPrefab, at);
  // One hit per character, not per collider.
  HazardTargets::StrikeCircle({at.x, at.y}, explosionRadius, explosionDamage, damageDealerRef.Get(), &gameObject());
  world().Destroy(&gameObject());
}

}  // namespace game
