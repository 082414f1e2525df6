#pragma once
// An item definition as the core sees it; the item model comes with the items subsystem.
#include <string>

namespace game {

class ItemData {
 public:
  virtual ~ItemData() = default;
  std::string itemID;
  std::string itemName;
};

// Looks item definitions up by id; empty until the item data exists.
class ItemDatabase {
 public:
  virtual ~ItemDatabase() = default;
  virtual const ItemData* GetItemByID(const std::string& /*itemID*/) const { return nullptr; }
};

}  // namespace game
