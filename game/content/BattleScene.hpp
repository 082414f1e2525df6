#pragma once
// The "Battle" scene: until the level generator fills it, a walled forest clearing with the
// scene's canvas and the way back to the hub.
namespace engine {
class World;
}

namespace game {

class BattleScene {
 public:
  static constexpr int kWidth = 30, kHeight = 18;
  static void Build(engine::World& world);
  static void BuildClearing(engine::World& world);
};

}  // namespace game
