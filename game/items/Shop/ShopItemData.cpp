/*
 * Builds the shop's offer pool from an authored asset and defines how a resolved equipment entry
 * gets its identity. LoadPool reads each offer field by field with a default for what is absent,
 * and drops an offer that lacks an id or is an item offer without its item. Bad values inside a
 * list are dropped singly and the offer stays.
 */
#include "game/items/Shop/ShopItemData.hpp"

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "game/characters/TalentSystem/UI/TalentIcons.hpp"
#include "game/items/Data/ItemDatabase.hpp"

namespace game {

// An id passed in is kept, because the shop records a bought dynamic piece by this id and must
// recognise it after a reload.
ResolvedShopEntry::ResolvedShopEntry(std::string placeholder, const ItemData* baseItem, int level, Rarity rarity,
                                     int price, std::string name, std::string instanceId)
    : PlaceholderShopItemID(std::move(placeholder)),
      BaseItem(baseItem),
      OfferedLevel(level),
      FinalRarity(rarity),
      CalculatedPrice(price),
      DisplayNameInShop(std::move(name)),
      InstanceID(instanceId.empty() ? engine::ShuffleRandom::NewGuid() : std::move(instanceId)) {}

std::vector<std::shared_ptr<ShopItemData>> ShopItemData::LoadPool(std::string_view assetName, const ItemDatabase& items) {
  std::vector<std::shared_ptr<ShopItemData>> pool;
  std::optional<engine::OrderedJson> json = engine::DataAssets::Load(assetName);
  if (!json) return pool;
  const std::string file(assetName);
  engine::DataReader top(*json, file);
  const engine::OrderedJson* offers = top.Array("offers");
  if (!offers) {
    top.Error("offers", "missing; the shop has nothing to sell");
    return pool;
  }
  for (size_t i = 0; i < offers->size(); ++i) {
    const engine::OrderedJson& entry = (*offers)[i];
    engine::DataReader r = top.Child(entry, "offer " + std::to_string(i));
    auto offer = std::make_shared<ShopItemData>();
    offer->shopItemID = r.String("shopItemID");
    // The shop saves its stock and purchases by this id, so an offer without one could not be
    // restored.
    if (offer->shopItemID.empty()) {
      r.Error("shopItemID", "missing; offer left out");
      continue;
    }
    offer->displayName = r.String("displayName");
    if (std::string icon = r.String("icon"); !icon.empty()) offer->icon = TalentIcons::Load(icon);
    offer->price = r.Int("price", 0);
    // The bounds follow the values of ShopItemType, so a new kind of offer needs the upper one
    // raised.
    offer->itemType = static_cast<ShopItemType>(r.Enum("itemType", 0, 2, 0));
    // An unknown item is only logged here, since resource and dynamic offers do not need one; the
    // check at the end of the loop drops item offers.
    if (std::string id = r.String("itemData"); !id.empty()) {
      offer->itemData = items.GetItemByID(id);
      if (!offer->itemData) r.Error("itemData", "no item '" + id + "'");
    }
    offer->itemQuantity = r.Int("itemQuantity", 1);
    offer->resourceType = static_cast<ResourceType>(r.Enum("resourceType", 0, 12, 0));
    offer->resourceQuantity = r.Int("resourceQuantity", 1);
    // If the list ends up empty, the shop draws the slot as Common.
    if (const engine::OrderedJson* list = r.Array("allowedRarities")) {
      for (const auto& v : *list)
        if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 3) offer->allowedRarities.push_back(static_cast<Rarity>(v.get<int>()));
        else r.Error("allowedRarities", "holds a value that is no rarity; left out");
    }
    // The field starts with Weapon and Armor, so an authored list must clear it first to replace
    // the default instead of adding to it. A list left empty means no filter by type.
    if (const engine::OrderedJson* list = r.Array("allowedItemTypes")) {
      offer->allowedItemTypes.clear();
      for (const auto& v : *list)
        if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 7) offer->allowedItemTypes.push_back(static_cast<ItemType>(v.get<int>()));
        else r.Error("allowedItemTypes", "holds a value that is no item type; left out");
    }
    if (const engine::OrderedJson* list = r.Array("allowedCategories")) {
      for (const auto& v : *list)
        if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 6)
          offer->allowedCategories.push_back(static_cast<EquipmentSlotType>(v.get<int>()));
        else r.Error("allowedCategories", "holds a value that is no equipment slot; left out");
    }
    // Has separates an absent key, which keeps the default format, from an authored empty string,
    // for which the shop uses its own format with the level.
    if (r.Has("defaultDisplayNameFormat")) offer->defaultDisplayNameFormat = r.String("defaultDisplayNameFormat");
    if (offer->itemType == ShopItemType::Item && !offer->itemData) {
      r.Error("itemData", "an item offer needs its item; offer left out");
      continue;
    }
    pool.push_back(std::move(offer));
  }
  return pool;
}

}  // namespace game
