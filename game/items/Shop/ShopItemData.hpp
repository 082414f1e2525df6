#pragma once
// One offer of the shop's pool (authored data): a fixed item, a fixed amount of a crafting
// resource, or a dynamic equipment slot that each draw turns into one concrete piece.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.hpp"
#include "game/items/Data/EquipmentSlotType.hpp"
#include "game/items/Data/ItemType.hpp"
#include "game/items/Data/Rarity.hpp"
#include "game/items/Data/ResourceType.hpp"

namespace game {

class ItemData;
class ItemDatabase;

enum class ShopItemType { Item = 0, Resource = 1, DynamicEquipmentSlot = 2 };

class ShopItemData {
 public:
  std::string shopItemID;
  std::string displayName;
  engine::SpritePtr icon;
  int price = 0;
  ShopItemType itemType = ShopItemType::Item;
  const ItemData* itemData = nullptr;
  int itemQuantity = 1;
  ResourceType resourceType = ResourceType::Iron_Ore;
  int resourceQuantity = 1;
  std::vector<Rarity> allowedRarities;
  std::vector<ItemType> allowedItemTypes{ItemType::Weapon, ItemType::Armor};
  std::vector<EquipmentSlotType> allowedCategories;
  std::string defaultDisplayNameFormat = "{Rarity} {Category}";

  // The authored pool ("Shop/ShopPool"): offers in file order, items looked up in `items`; a bad
  // entry is logged with its place and left out.
  static std::vector<std::shared_ptr<ShopItemData>> LoadPool(std::string_view assetName, const ItemDatabase& items);
};

// One resolved dynamic slot of the current stock: the concrete piece offered.
struct ResolvedShopEntry {
  std::string PlaceholderShopItemID;
  const ItemData* BaseItem = nullptr;
  int OfferedLevel = 1;
  Rarity FinalRarity = Rarity::Common;
  int CalculatedPrice = 1;
  std::string DisplayNameInShop;
  std::string InstanceID;

  // An empty instance id is replaced by a new GUID.
  ResolvedShopEntry(std::string placeholder, const ItemData* baseItem, int level, Rarity rarity, int price,
                    std::string name, std::string instanceId);
};

}  // namespace game
