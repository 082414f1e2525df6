/*
 * Finds or spawns the hero, then points a fresh spawn marker and the main camera at it. Reusing a
 * tagged hero first keeps a scene change from making a second one.
 */
#include "game/content/SceneHero.hpp"

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "game/characters/Player/CameraFollow.hpp"
#include "game/characters/Player/PlayerSpawn.hpp"
#include "game/content/HeroTemplates.hpp"

namespace game {

PlayerSpawn* SceneHero::Place(engine::World& world, engine::GameObject* arrival) {
  if (!engine::Templates::Has(HeroTemplates::HeroPath)) HeroTemplates::Register();
  engine::GameObject* hero = world.FindWithTag("Player");
  if (!hero) hero = HeroTemplates::SpawnHero(world, arrival ? arrival->transform().position() : engine::Vector3{});
  engine::GameObject* marker = world.CreateObject("PlayerSpawn");
  marker->SetActive(false);
  auto* spawn = marker->AddComponent<PlayerSpawn>();
  // Both references are set while the marker is inactive, so PlayerSpawn already has them when it
  // turns on.
  if (arrival) spawn->spawnPosition = arrival;
  spawn->player = hero;
  marker->SetActive(true);
  if (engine::GameObject* camera = world.FindWithTag("MainCamera"); camera && hero) {
    auto* follow = camera->GetComponent<CameraFollow>();
    // A camera that already follows is retargeted instead of getting a second follow component.
    if (!follow) follow = camera->AddComponent<CameraFollow>();
    follow->target = hero;
  }
  return spawn;
}

}  // namespace game
