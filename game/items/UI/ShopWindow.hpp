#pragma once
// What the hub adds for its shop, in this order: the shop manager over the authored pool, the shop
// window (opened by the Shop building's control) and the new-item popup. The window and the popup
// subscribe to the manager when they start, so the manager comes first.
#include <memory>
#include <vector>

namespace engine {
class World;
}

namespace game {

class ItemDatabase;
class ShopItemData;
class ShopManager;

class ShopWindow {
 public:
  static constexpr int SortingOrder = 145;
  static constexpr int PopupSortingOrder = 160;
  static constexpr const char* PoolAsset = "Shop/ShopPool";
  static constexpr const char* SlotTemplatePath = "Prefabs/UI/ShopSlot";
  static constexpr const char* ShopBuildingName = "Shop";

  static ShopManager* Build(engine::World& world);
  // The same over a given registry and pool.
  static ShopManager* Build(engine::World& world, const ItemDatabase* items,
                            std::vector<std::shared_ptr<ShopItemData>> pool);
  // Opens the live shop window; false when the scene has none.
  static bool Open();
  static void RegisterTemplates();
};

}  // namespace game
