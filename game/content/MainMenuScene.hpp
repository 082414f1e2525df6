#pragma once
// The "MainMenu" scene: the title picture and a button into the hub. No music plays here.
namespace engine {
class World;
}

namespace game {

class MainMenuScene {
 public:
  static void Build(engine::World& world);
};

}  // namespace game
