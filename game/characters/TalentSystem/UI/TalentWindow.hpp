#pragma once
// Builds the hub's talent window in code from the generated UI skin: the category and weapon tabs,
// the four branch panels with one button per talent of the catalogue (placed as a tree: a talent
// sits below the talent it requires), the info pane, the points counter and the reset
// confirmation. Also makes the HUD's talent badge open the window.
#include <string>

namespace engine {
class World;
}

namespace game {

class TalentUIManager;

class TalentWindow {
 public:
  // Above the hub's controls and scene canvas, below the mode window.
  static constexpr int SortingOrder = 140;
  static constexpr const char* CanvasName = "TalentCanvas";

  // The window, hidden once it has started; talents come from the live talent manager's catalogue
  // (or the talent assets when no manager exists yet).
  static TalentUIManager* Build(engine::World& world);
  // Opens the live window; false when the scene has none.
  static bool Open();
};

}  // namespace game
