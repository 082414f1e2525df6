#pragma once
// The full-screen loading screen of the game manager: one of the generated loading pictures, the
// progress bar and its text, and the start-up loader's status line. Built as a child of the game
// manager's object, so a duplicate manager takes its own screen with it.
namespace engine {
class World;
}

namespace game {

class GameManager;
class VoziDAZLoader;

class LoadingScreen {
 public:
  static constexpr int kSortingOrder = 5000;  // above every other canvas

  // Fills the manager's loading-screen fields; call before the manager's object is activated.
  static void Build(engine::World& world, GameManager& manager);
  // Shows the loader's status texts ("Initializing VoziDAZ...", a time-out) on the screen.
  static void ShowLoaderStatus(GameManager& manager, VoziDAZLoader& loader);
};

}  // namespace game
