#pragma once
// The "Battle" scene: the run's managers, the camera, the map and the battle's wiring, whose level
// generator lays the level, and the scene's canvas.
namespace engine {
class World;
}

namespace game {

class BattleScene {
 public:
  static constexpr int kWidth = 30, kHeight = 18;
  static void Build(engine::World& world);
};

}  // namespace game
