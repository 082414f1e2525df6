#pragma once
// What raising an item's enhancement by one level costs.
#include <vector>

#include "game/items/Data/RequiredResource.hpp"

namespace game {

// Weapons and shields use the weapon recipes; everything else (and an item without definition)
// the armour ones. The numbers are fixed (data assets store them).
enum class EnhancementRecipeCategory { GenericWeapon = 0, GenericArmor = 1 };

class EnhancementRecipe {
 public:
  EnhancementRecipeCategory recipeCategory = EnhancementRecipeCategory::GenericWeapon;
  // Enhancing from level e uses the recipe whose target is e + 1.
  int targetEnhancementLevel = 1;
  std::vector<RequiredResource> requiredBaseResources;
  float itemLevelCostMultiplier = 0.1f;
};

}  // namespace game
