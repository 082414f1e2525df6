#pragma once
// What the hub town adds to the Hub scene on top of its pictures: the portal's area and control,
// the buildings' areas with their controls, keepers and effects, the walls of the buildings and the
// pond, the level manager and the mode window.
namespace engine {
class World;
}

namespace game {

class HubContent {
 public:
  static constexpr int ControlsSortingOrder = 110;
  // The building objects; their names form their feature ids ("Talent Shrine" ->
  // "FEATURE_BUILDING_TALENT_SHRINE"), which the tutorial data must name the same way.
  static constexpr const char* BuildingNames[] = {"Tavern", "Forge", "Alchemist", "Shop", "Barracks", "Talent Shrine"};
  // The building whose control opens the talent window.
  static constexpr const char* TalentShrineName = "Talent Shrine";
  // Where the hero arrives in the hub: the plaza below the portal.
  static constexpr float ArrivalX = 17.5f, ArrivalY = 9.5f;
  // The middle of the portal's area.
  static constexpr float PortalX = 17.5f, PortalY = 16.6f;

  // The item windows' gates (inventory button and close, item panel close, drop, sell, the forge's
  // tab, categories and close, the key window's close).
  static constexpr const char* ItemWindowFeatures[] = {"InventoryButtonFeature", "InventoryCanCloseFeature",
                                                       "ItemInfoPanelCanCloseFeature", "DropButtonFeature",
                                                       "SellButtonFeature", "CraftingUI_CraftTab",
                                                       "CraftingUI_WeaponCategory", "CraftingUI_ArmorCategory",
                                                       "CraftingUI_CloseButton", "KeyCraftingCanClose"};

  static void BuildHubTown(engine::World& world);
};

}  // namespace game
