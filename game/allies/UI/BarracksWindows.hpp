#pragma once
// Builds the Barracks' two windows in the hub from the generated skin: the selection window with a
// slot per class and the details window with its stats, price, ability buttons, level list and
// ability popup. The Barracks' control opens the selection window.
//
// Tutorial ids: "AllySelection_" + class id on each slot, "AllySelection_Close",
// "AllyDetails_UnlockButton", "AllyDetails_CloseButton", "AllyDetails_BackButton".
namespace engine {
class World;
}

namespace game {

class AllySelectionPanel;

class BarracksWindows {
 public:
  static constexpr int SortingOrder = 144;
  static constexpr const char* BarracksBuildingName = "Barracks";
  static constexpr const char* RowTemplatePath = "Prefabs/UI/AbilityListItem";
  static constexpr const char* SlotOrder[] = {"tank", "healer", "archer", "rogue", "mage"};

  static AllySelectionPanel* Build(engine::World& world);
  static bool Open();
  static void RegisterTemplates();
};

}  // namespace game
