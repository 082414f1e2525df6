#pragma once
// Builds the Forge's crafting window in the hub from the generated skin: the category choice, the
// weapon and armour panels with their type and rarity buttons, result lines, resource rows, gold
// and craft button; the Upgrade tab with the enhanceable items, stars, stats, rows, gold and
// upgrade button. The Forge's control opens it.
namespace engine {
class World;
}

namespace game {

class CraftingUIController;

class CraftingWindow {
 public:
  static constexpr int SortingOrder = 142;
  static constexpr const char* ForgeBuildingName = "Forge";
  static constexpr const char* RowTemplatePath = "Prefabs/UI/RequiredResourceRow";
  static constexpr const char* StarTemplatePath = "Prefabs/UI/EnhancementStar";

  static CraftingUIController* Build(engine::World& world);
  static bool Open();
  static void RegisterTemplates();
};

}  // namespace game
