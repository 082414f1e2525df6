#pragma once
// The one save record: play time, the ordered key/value list every subsystem writes through the
// save store, and the inventory's record. Its JSON members follow the field order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/items/Inventory/PlayerInventorySaveData.hpp"

namespace game {

struct SaveData {
  std::string Key;
  std::string Value;
  bool operator==(const SaveData&) const = default;
};

struct DataState {
  float playTime = 0;  // seconds
  std::vector<SaveData> items;
  std::optional<PlayerInventorySaveData> inventoryData;  // absent in a new record
  std::string activePotionId;                            // always empty
  int64_t activePotionExpirationTimeUnix = 0;            // always 0
  bool operator==(const DataState&) const = default;

  std::string ToJsonText() const;
  // None when the text is not JSON (or nests too deep) or not an object. A member of the wrong
  // type keeps its default; their number goes to `problemCount` when given, else to the log.
  static std::optional<DataState> FromJsonText(const std::string& text, int* problemCount = nullptr);
};

}  // namespace game
