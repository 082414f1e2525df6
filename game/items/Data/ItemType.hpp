#pragma once
// Item kinds; the numbers are stored in saves and data, so they stay fixed.

namespace game {

enum class ItemType {
  Equipment = 0,
  Weapon = 1,
  Armor = 2,
  Consumable = 3,
  Potion = 4,
  Misc = 5,
  Key = 6,
  CurrencyToken = 7,
};

}  // namespace game
