#pragma once
// The item registry: every item definition of the game, found by exact id. Saves, shops, chests,
// enemy drops, crafting and the quick-heal button reach definitions only through it.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/items/Data/ItemData.hpp"
#include "game/items/Data/WeaponCategory.hpp"

namespace game {

class ItemDatabase {
 public:
  virtual ~ItemDatabase() = default;

  // The authored registry in authored order; may hold nulls and duplicate ids.
  std::vector<const ItemData*> allItems;

  // Makes the id index current: kept while it still matches `allItems`, else rebuilt (the first
  // definition of an id wins; nulls and empty ids are skipped).
  void InitializeDatabase() const;
  // Exact, case-sensitive match; null for an unknown or empty id.
  const ItemData* GetItemByID(const std::string& itemID) const;
  // Every non-null definition of that rarity, in registry order.
  std::vector<const ItemData*> GetItemsByRarity(Rarity rarity) const;
  // A uniform draw among the definitions of that slot and rarity; for the weapon slot a category
  // other than None keeps only weapons of that category. Null when none fits.
  const ItemData* GetRandomItemByCriteria(EquipmentSlotType slotType, Rarity rarity,
                                          WeaponCategory weaponCategory) const;

  // Adds a definition the registry keeps alive (catalogue loading and tests).
  const ItemData* Add(std::shared_ptr<ItemData> definition);

  // The game's catalogue, loaded once from the "Items" data assets.
  static const ItemDatabase* Default();
  // Builds a registry from every definition under a data folder; bad entries are logged and left out.
  static std::unique_ptr<ItemDatabase> LoadFolder(std::string_view folder);

 private:
  std::vector<std::shared_ptr<const ItemData>> owned_;
  mutable std::unordered_map<std::string, const ItemData*> itemDictionary_;
  mutable bool indexBuilt_ = false;
};

}  // namespace game
