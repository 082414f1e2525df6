#pragma once
// The battle HUD controller as the Battle scene lays it out: the status line, the exit control, and
// the arena panel with its wave and enemy lines and the retreat control inside it (so the retreat is
// seen only in arena runs).
namespace engine {
class World;
}

namespace game {

class ArenaUIManager;

class BattleHudWindow {
 public:
  static constexpr int SortingOrder = 120;
  static ArenaUIManager* Build(engine::World& world);
};

}  // namespace game
