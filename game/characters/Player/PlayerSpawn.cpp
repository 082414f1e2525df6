/*
 * Puts the hero at its starting place in a scene and stops its motion. The given position counts
 * only in the battle scene; elsewhere the spawn point replaces it. If the hero or a needed spawn
 * point is missing, a warning is logged and nothing moves.
 */
#include "game/characters/Player/PlayerSpawn.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/core/GameManager.hpp"

namespace game {

using namespace engine;

void PlayerSpawn::Awake() { instance_.ClaimIfFree(*this); }

void PlayerSpawn::OnDestroy() { instance_.Release(*this); }

void PlayerSpawn::SpawnPlayer(Vector3 position) {
  if (!player) player = world().FindWithTag("Player");
  GameObject* hero = player.Get();
  if (!hero) {
    Log::Warning("PlayerSpawn: no hero to place", &gameObject());
    return;
  }
  Vector3 at = position;
  if (world().scenes().ActiveSceneName() != GameManager::BattleSceneName) {
    if (!spawnPosition) {
      Log::Warning("PlayerSpawn: no spawn point outside the battle scene; the hero stays where it is", &gameObject());
      return;
    }
    at = spawnPosition->transform().position();
  }
  // Keeps the hero's own depth, so only x and y come from the target.
  at.z = hero->transform().position().z;
  // Through the body when there is one, so physics does not carry the old position back.
  if (auto* body = hero->GetComponent<Rigidbody2D>()) {
    body->SetPosition(at.xy());
    // Clears leftover speed, which would otherwise carry the hero off the new spot.
    body->SetVelocity({});
  } else {
    hero->transform().SetPosition(at);
  }
}

void PlayerSpawn::LoadBattleScene() {
  if (GameManager* gm = GameManager::instance()) gm->LoadHubScene();
}

}  // namespace game
