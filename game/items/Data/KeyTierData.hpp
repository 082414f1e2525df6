#pragma once
// One tier of rift-key crafting: its key levels, price and the key definition it makes.
#include <string>
#include <vector>

#include "game/items/Data/RequiredResource.hpp"

namespace game {

class KeyTierData {
 public:
  std::string tierName;
  int minLevel = 0;
  int maxLevel = 0;
  std::vector<RequiredResourceAmount> requiredResources;
  int goldCost = 0;
  std::string keyItemId;
};

}  // namespace game
