#pragma once
// Sizes of the health potions an enemy may drop; the numbers are fixed.

namespace game {

enum class HealthPotionType {
  Small = 0,
  Medium = 1,
  Large = 2,
};

}  // namespace game
