/*
 * Keeps the list of definitions and answers queries on it. Lookup by id goes through a lazily
 * built index, while the rarity and random queries scan the list directly. Loading passes each
 * definition through Add, which stores shared ownership beside the raw pointer that callers see.
 */
#include "game/items/Data/ItemDatabase.hpp"

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "game/items/Data/ItemDataJson.hpp"
#include "game/items/Data/WeaponData.hpp"

namespace game {

void ItemDatabase::InitializeDatabase() const {
  // The size test notices added or removed entries, the loop replaced ones and changed ids. Nulls,
  // empty ids and duplicates make the index smaller than the list, so such a registry is rebuilt
  // on each call.
  if (indexBuilt_ && itemDictionary_.size() == allItems.size()) {
    bool current = true;
    for (const ItemData* item : allItems) {
      auto it = item ? itemDictionary_.find(item->itemID) : itemDictionary_.end();
      if (it == itemDictionary_.end() || it->second != item) {
        current = false;
        break;
      }
    }
    if (current) return;
  }
  itemDictionary_.clear();
  for (const ItemData* item : allItems) {
    if (!item || item->itemID.empty()) continue;
    itemDictionary_.emplace(item->itemID, item);  // the first definition of an id wins
  }
  indexBuilt_ = true;
}

const ItemData* ItemDatabase::GetItemByID(const std::string& itemID) const {
  if (itemID.empty()) return nullptr;
  InitializeDatabase();
  auto it = itemDictionary_.find(itemID);
  return it == itemDictionary_.end() ? nullptr : it->second;
}

std::vector<const ItemData*> ItemDatabase::GetItemsByRarity(Rarity rarity) const {
  std::vector<const ItemData*> out;
  for (const ItemData* item : allItems)
    if (item && item->itemRarity == rarity) out.push_back(item);
  return out;
}

const ItemData* ItemDatabase::GetRandomItemByCriteria(EquipmentSlotType slotType, Rarity rarity,
                                                      WeaponCategory weaponCategory) const {
  std::vector<const ItemData*> candidates;
  for (const ItemData* item : allItems) {
    if (!item || item->equipSlot != slotType || item->itemRarity != rarity) continue;
    // With a category given, an item in the weapon slot that is not a WeaponData is dropped too.
    if (slotType == EquipmentSlotType::Weapon && weaponCategory != WeaponCategory::None) {
      auto* weapon = dynamic_cast<const WeaponData*>(item);
      if (!weapon || weapon->category != weaponCategory) continue;
    }
    candidates.push_back(item);
  }
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

const ItemData* ItemDatabase::Add(std::shared_ptr<ItemData> definition) {
  // Taken before the move, which empties the shared pointer. A null definition is still appended
  // to the list, but not to the owners.
  const ItemData* raw = definition.get();
  if (definition) owned_.push_back(std::move(definition));
  allItems.push_back(raw);
  return raw;
}

std::unique_ptr<ItemDatabase> ItemDatabase::LoadFolder(std::string_view folder) {
  auto database = std::make_unique<ItemDatabase>();
  for (const engine::DataAsset& asset : engine::DataAssets::LoadFolder(folder))
    for (std::shared_ptr<ItemData>& item : ItemDataJson::ReadAsset(asset.json, asset.name))
      database->Add(std::move(item));
  // An empty registry is logged and still returned, so the caller does not get null.
  if (database->allItems.empty()) engine::Log::Error("ItemDatabase: no item definitions under '" + std::string(folder) + "'");
  return database;
}

const ItemDatabase* ItemDatabase::Default() {
  // Built on the first call and kept until the program ends; callers must not delete it.
  static std::unique_ptr<ItemDatabase> catalogue = LoadFolder("Items");
  return catalogue.get();
}

}  // namespace game
