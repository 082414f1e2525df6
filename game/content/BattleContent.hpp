#pragma once
// The Battle scene's wiring of the expedition loop: the hero and its spawn marker, the camera's
// follow, the level generator with its tilemaps, the enemy spawner, the zone manager with the boss
// and the enemy arrow, the battle HUD controller and the death panel.
namespace engine {
class World;
}

namespace game {

class BattleContent {
 public:
  static constexpr const char* EnemyPointerPath = "Prefabs/UI/EnemyPointer";

  static void RegisterTemplates();
  static void BuildBattleWiring(engine::World& world);
};

}  // namespace game
