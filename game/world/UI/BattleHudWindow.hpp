#pragma once
// The battle HUD controller as the Battle scene lays it out: the status line, the exit control, the
// arena panel with its wave and enemy lines and the retreat control inside it (so the retreat is
// seen only in arena runs), the quick-heal button above the attack button and the running potion's
// countdown under the level's progress bar.
namespace engine {
class World;
}

namespace game {

class ArenaUIManager;

class BattleHudWindow {
 public:
  static constexpr int SortingOrder = 120;
  // The quick-heal button: its size and its centre's distance from the bottom-right corner.
  static constexpr float QuickHealSize = 104;
  static constexpr float QuickHealRight = 108;
  static constexpr float QuickHealBottom = 250;
  static ArenaUIManager* Build(engine::World& world);
};

}  // namespace game
