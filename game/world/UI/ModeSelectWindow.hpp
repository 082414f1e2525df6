#pragma once
// The hub's mode window as the Hub scene lays it out: the mode panel, the expedition page with five
// level buttons, the arena page with five start-wave buttons, the rift page with its key list, and
// the scene's bindings of their controls.
namespace engine {
class World;
}

namespace game {

class LevelManager;
class ModeSelectUI;

class ModeSelectWindow {
 public:
  static constexpr const char* KeyRowPath = "Prefabs/UI/KeyListItem";
  static constexpr int SortingOrder = 150;

  // The key row template; registered by Build when missing.
  static void RegisterTemplates();
  static ModeSelectUI* Build(engine::World& world, LevelManager* levelManager);
};

}  // namespace game
