#pragma once
// A recipe for crafting a random piece of equipment of one slot and rarity.
#include <map>
#include <vector>

#include "game/items/Data/EquipmentSlotType.hpp"
#include "game/items/Data/Rarity.hpp"
#include "game/items/Data/RequiredResource.hpp"

namespace game {

class CraftingRecipe {
 public:
  EquipmentSlotType resultSlotType = EquipmentSlotType::None;
  Rarity resultRarity = Rarity::Common;
  std::vector<RequiredResource> requiredResources;
  float resourceAmountMultiplierPerLevel = 1.15f;

  // ceil(multiplier^p x base) per entry (single precision), p = max(level, 1) - 1; a later entry
  // of a kind replaces an earlier one.
  std::map<ResourceType, int> CalculateRequiredResources(int level) const;
};

}  // namespace game
