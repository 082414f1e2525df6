#pragma once
// The inventory's records inside the save record: unequipped items and equipped items by slot.
// Enumerations are stored as their numbers.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace game {

struct InventoryItemSaveData {
  std::string itemID;
  int quantity = 1;
  int level = 1;
  int enhancementLevel = 0;
  std::string uniqueId;
  std::vector<int> positiveAffixes;  // PositiveKeyAffix numbers
  std::vector<int> negativeAffixes;  // NegativeKeyAffix numbers
  bool operator==(const InventoryItemSaveData&) const = default;
};

struct EquippedItemSaveData {
  int slot = 0;  // EquipmentSlotType number
  std::string itemID;
  int level = 1;
  int enhancementLevel = 0;
  bool operator==(const EquippedItemSaveData&) const = default;
};

struct PlayerInventorySaveData {
  std::vector<InventoryItemSaveData> inventoryItems;
  std::vector<EquippedItemSaveData> equippedItems;
  bool operator==(const PlayerInventorySaveData&) const = default;

  nlohmann::ordered_json ToJson() const;
  // Lenient: a member of the wrong type keeps its default and counts as a problem.
  static PlayerInventorySaveData FromJson(const nlohmann::ordered_json& json, int* problems = nullptr);
};

}  // namespace game
