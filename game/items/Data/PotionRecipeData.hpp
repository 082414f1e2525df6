#pragma once
// What brewing one potion size costs: flat resources and gold.
#include <vector>

#include "game/items/Data/PotionType.hpp"
#include "game/items/Data/RequiredResource.hpp"

namespace game {

class PotionRecipeData {
 public:
  PotionSize potionSize = PotionSize::Small;
  std::vector<RequiredResourceAmount> requiredResources;
  int goldCost = 0;
};

}  // namespace game
