#pragma once
// Builds the hub's skills window in code from the generated UI skin: its open button (top right,
// under the settings button), the weapon tabs, the two-column list of abilities and the details
// pane. The list entries come from the template AbilityFramePath.
namespace engine {
class World;
}

namespace game {

class PlayerSkillsPanelUI;

class SkillsWindow {
 public:
  // Above the hub controls and scene canvas, below the talent window (which covers the open button).
  static constexpr int SortingOrder = 130;
  static constexpr const char* CanvasName = "SkillsCanvas";
  static constexpr const char* AbilityFramePath = "Prefabs/UI/AbilityFrame";

  static void RegisterTemplates();
  static PlayerSkillsPanelUI* Build(engine::World& world);
};

}  // namespace game
