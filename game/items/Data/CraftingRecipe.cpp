/*
 * Scales a recipe's base resource amounts to a craft level.
 */
#include "game/items/Data/CraftingRecipe.hpp"

#include <cmath>

namespace game {

std::map<ResourceType, int> CraftingRecipe::CalculateRequiredResources(int level) const {
  const float p = static_cast<float>(level < 1 ? 0 : level - 1);
  std::map<ResourceType, int> out;
  for (const RequiredResource& r : requiredResources) {
    // Level 3, multiplier 1.15, base 10: 1.3225 x 10 = 13.225, rounded up to 14.
    float amount = std::pow(resourceAmountMultiplierPerLevel, p) * static_cast<float>(r.baseAmount);
    out[r.resourceType] = static_cast<int>(std::ceil(amount));
  }
  return out;
}

}  // namespace game
