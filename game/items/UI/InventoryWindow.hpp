#pragma once
// Builds the run's item canvas once, from the generated skin: the inventory window (tabs, grid,
// equipment slots, stat lines, the hero's picture, the wallet), the item panel with its drop
// confirmation, and the resource panel. The canvas survives scene loads, so the run-long
// inventory and resource panel keep valid handles to their widgets; a scene only hands over its
// own inventory button.
namespace engine {
class Button;
class Transform;
class World;
}  // namespace engine

namespace game {

class InventoryManager;

class InventoryWindow {
 public:
  // Above the hub's windows (the talent window is 140); the shop's popup stays above it.
  static constexpr int SortingOrder = 150;
  static constexpr const char* CanvasName = "ItemCanvas";
  static constexpr const char* SlotTemplatePath = "Prefabs/UI/InventorySlot";
  static constexpr const char* ResourceRowTemplatePath = "Prefabs/UI/ResourceRow";

  // Builds the canvas for this inventory unless it has one; wires the window into it.
  static void Build(engine::World& world, InventoryManager& inventory);
  // The inventory button of a scene: placed at that corner of `parent`, handed to the inventory.
  static engine::Button* MakeInventoryButton(engine::World& world, engine::Transform* parent, float x, float y,
                                             float anchorX, float anchorY);
  // The scene's own canvas with its inventory button: the hub puts it under the settings button,
  // the battle on the left below the arena panel's place.
  static engine::Button* BuildSceneButton(engine::World& world, bool battle);
  static void RegisterTemplates();
};

}  // namespace game
