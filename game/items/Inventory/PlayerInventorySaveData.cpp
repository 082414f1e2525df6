/*
 * Converts the inventory's save records to JSON and back. ToJson writes two arrays, one for
 * carried items and one for worn items, and FromJson reads the same two into a fresh record. The
 * key names are the link between the methods: a key changed in one must change in the other, and
 * existing saves hold the old name.
 */
#include "game/items/Inventory/PlayerInventorySaveData.hpp"

#include "game/core/Utils/JsonRead.hpp"

namespace game {

using nlohmann::ordered_json;

// Every field is written, defaults included, and ordered_json keeps the keys in the order they are
// assigned here.
ordered_json PlayerInventorySaveData::ToJson() const {
  ordered_json items = ordered_json::array();
  for (auto& i : inventoryItems) {
    ordered_json j;
    j["itemID"] = i.itemID;
    j["quantity"] = i.quantity;
    j["level"] = i.level;
    j["enhancementLevel"] = i.enhancementLevel;
    j["uniqueId"] = i.uniqueId;
    j["positiveAffixes"] = i.positiveAffixes;
    j["negativeAffixes"] = i.negativeAffixes;
    items.push_back(std::move(j));
  }
  ordered_json equipped = ordered_json::array();
  for (auto& e : equippedItems) {
    ordered_json j;
    j["slot"] = e.slot;
    j["itemID"] = e.itemID;
    j["level"] = e.level;
    j["enhancementLevel"] = e.enhancementLevel;
    equipped.push_back(std::move(j));
  }
  ordered_json out;
  out["inventoryItems"] = std::move(items);
  out["equippedItems"] = std::move(equipped);
  return out;
}

// The one problems counter goes to every reader, so it gathers faults from the whole record. The
// fallbacks repeat the struct defaults, for example quantity 1 and enhancementLevel 0.
PlayerInventorySaveData PlayerInventorySaveData::FromJson(const ordered_json& json, int* problems) {
  PlayerInventorySaveData out;
  JsonRead r(json, problems);
  for (const ordered_json& j : r.List("inventoryItems")) {
    JsonRead e(j, problems);
    InventoryItemSaveData item;
    item.itemID = e.String("itemID");
    item.quantity = e.Int("quantity", 1);
    item.level = e.Int("level", 1);
    item.enhancementLevel = e.Int("enhancementLevel", 0);
    item.uniqueId = e.String("uniqueId");
    item.positiveAffixes = e.IntList("positiveAffixes");
    item.negativeAffixes = e.IntList("negativeAffixes");
    out.inventoryItems.push_back(std::move(item));
  }
  for (const ordered_json& j : r.List("equippedItems")) {
    JsonRead e(j, problems);
    EquippedItemSaveData item;
    item.slot = e.Int("slot", 0);
    item.itemID = e.String("itemID");
    item.level = e.Int("level", 1);
    item.enhancementLevel = e.Int("enhancementLevel", 0);
    out.equippedItems.push_back(std::move(item));
  }
  return out;
}

}  // namespace game
