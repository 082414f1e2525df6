#pragma once
// Resource costs of recipes: a base amount that grows with the level (crafting, enhancement) or a
// flat amount (potions, key tiers).
#include "game/items/Data/ResourceType.hpp"

namespace game {

struct RequiredResource {
  ResourceType resourceType = ResourceType::Iron_Ore;
  int baseAmount = 0;
};

struct RequiredResourceAmount {
  ResourceType resourceType = ResourceType::Iron_Ore;
  int amount = 0;
};

}  // namespace game
