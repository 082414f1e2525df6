#pragma once
// The hero's place in a scene, wired the same way in every scene that has one: the hero already in
// the scene (it survives loads) or a new one from its template, the spawn marker that remembers it,
// and the main camera's follow.
#include "engine/core/GameObject.hpp"

namespace game {

class PlayerSpawn;

class SceneHero {
 public:
  // `arrival` (optional) is where a new hero stands and where the marker sends the hero back;
  // without it a new hero stands at the origin. The marker's `player` is none when the hero's
  // template is missing.
  static PlayerSpawn* Place(engine::World& world, engine::GameObject* arrival = nullptr);
};

}  // namespace game
