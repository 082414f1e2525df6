#pragma once
// Builds the hub's rift-key window from the generated skin (tier buttons, level range, resource
// rows, gold, craft and close) and the hub control that opens it, under the inventory button.
namespace engine {
class World;
}

namespace game {

class KeyCraftingUIController;

class KeyCraftingWindow {
 public:
  static constexpr int SortingOrder = 143;
  static constexpr const char* TierButtonTemplatePath = "Prefabs/UI/KeyTierButton";

  static KeyCraftingUIController* Build(engine::World& world);
  static void RegisterTemplates();
};

}  // namespace game
