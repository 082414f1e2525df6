#pragma once
// Chances of each item rarity for one class of enemy. Only legendary, rare and uncommon drive the
// roll; common is whatever is left.

namespace game {

struct RarityChances {
  float common = 0;
  float uncommon = 0;
  float rare = 0;
  float legendary = 0;

  constexpr RarityChances() = default;
  constexpr RarityChances(float c, float u, float r, float l) : common(c), uncommon(u), rare(r), legendary(l) {}

  constexpr float GetTotalChance() const { return common + uncommon + rare + legendary; }
};

}  // namespace game
