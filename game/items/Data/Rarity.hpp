#pragma once
// Item rarities; the numbers are stored in saves and data, so they stay fixed.

namespace game {

enum class Rarity {
  Common = 0,
  Uncommon = 1,
  Rare = 2,
  Legendary = 3,
};

}  // namespace game
