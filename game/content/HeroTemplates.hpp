#pragma once
// The hero's object templates: the hero itself (every component of the character, its movement
// and input, a dynamic body on the layer "Player"), its health bar, the lock marker, and the
// training dummies that stand in for enemies until the enemy subsystem exists. Register() also
// registers the hero's effect templates (EffectTemplates).
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class HeroTemplates {
 public:
  static constexpr const char* HeroPath = "Prefabs/Player/Hero";
  static constexpr const char* HealthBarPath = "Prefabs/UI/HealthBar";
  static constexpr const char* TrainingDummyPath = "Prefabs/Enemies/TrainingDummy";
  static constexpr int CharacterSortingOrder = 10;  // with the props; depth sorts them

  static void Register();

  // Places the hero at a point (feet on it); none when the template is not registered.
  static engine::GameObject* SpawnHero(engine::World& world, engine::Vector3 position);
  // A training dummy at a point.
  static engine::GameObject* SpawnTrainingDummy(engine::World& world, engine::Vector3 position);
};

}  // namespace game
