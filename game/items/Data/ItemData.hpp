#pragma once
// An item definition as the core sees it; the item model comes with the items subsystem.
#include <string>
#include <vector>

#include "engine/render/Sprite.hpp"
#include "game/items/Data/ItemType.hpp"
#include "game/items/Data/Rarity.hpp"

namespace game {

class ItemData {
 public:
  virtual ~ItemData() = default;
  std::string itemID;
  std::string itemName;
  ItemType itemType = ItemType::Equipment;
  Rarity itemRarity = Rarity::Common;
  // May be missing (the pickup prompt then shows no icon).
  engine::SpritePtr itemIcon;

  // True for an item worn in an equipment slot.
  virtual bool IsEquipment() const { return false; }
};

// Looks item definitions up by id; empty until the item data exists.
class ItemDatabase {
 public:
  virtual ~ItemDatabase() = default;
  virtual const ItemData* GetItemByID(const std::string& /*itemID*/) const { return nullptr; }
  // Every definition of that rarity in registry order; empty when there is none.
  virtual std::vector<const ItemData*> GetItemsByRarity(Rarity /*rarity*/) const { return {}; }
  // Every definition the registry holds (the arena draws its equipment rewards from it).
  std::vector<const ItemData*> allItems;

  // The registry the game's templates use until the item data exists: it knows no item, so enemy
  // drops of equipment, potions and tickets find nothing while gold still drops.
  static const ItemDatabase* Default() {
    static const ItemDatabase empty;
    return &empty;
  }
};

}  // namespace game
