#pragma once
// Builds the Alchemist's potion window in the hub from the generated skin: twelve potion buttons
// (one row per kind, small to large), the chosen potion's effect line, icon, name and description,
// the resource rows, the gold and the brew button. The Alchemist's control opens it.
namespace engine {
class World;
}

namespace game {

class PotionCraftingUIController;

class PotionCraftingWindow {
 public:
  static constexpr int SortingOrder = 144;
  static constexpr const char* AlchemistBuildingName = "Alchemist";
  static constexpr const char* RowTemplatePath = "Prefabs/UI/PotionResourceRow";
  // Screen elements for the tutorial: the potion buttons take the potion's item id after the prefix.
  static constexpr const char* PotionButtonIdPrefix = "PotionCraftingUI_Potion_";
  static constexpr const char* CraftButtonId = "PotionCraftingUI_CraftButton";
  static constexpr const char* CloseButtonId = "PotionCraftingUI_CloseButton";

  static PotionCraftingUIController* Build(engine::World& world);
  static bool Open();
  static void RegisterTemplates();
};

}  // namespace game
