#pragma once
// Item rarities; the numbers are stored in saves and data, so they stay fixed.

namespace game {

enum class Rarity {
  Common = 0,
  Uncommon = 1,
  Rare = 2,
  Legendary = 3,
};

// The rarity's English name as the windows show it ("" for a number outside the four).
inline const char* RarityName(Rarity rarity) {
  switch (rarity) {
    case Rarity::Common: return "Common";
    case Rarity::Uncommon: return "Uncommon";
    case Rarity::Rare: return "Rare";
    case Rarity::Legendary: return "Legendary";
  }
  return "";
}

}  // namespace game
