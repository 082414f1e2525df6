#pragma once
// Raises owned equipment one enhancement level at a time (0 up to 4). It knows the enhancement
// recipes (the first recipe of each category and target level), prices a step in resources and
// performs it; the gold price is the Forge window's. Kept for the whole run.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/items/Data/EnhancementRecipe.hpp"
#include "game/items/Data/ResourceType.hpp"

namespace game {

class InventoryItemInstance;

class EnhancementManager : public engine::Component {
 public:
  static constexpr int MAX_ENHANCEMENT_LEVEL = 4;
  static constexpr const char* RecipesAsset = "Settings/EnhancementRecipes";

  static EnhancementManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  // Authored before the creation step; when left empty the authored asset is read.
  std::vector<EnhancementRecipe> allEnhancementRecipes;
  // Category -> target level -> recipe; built once when the service is created.
  std::map<EnhancementRecipeCategory, std::map<int, EnhancementRecipe>> categorizedRecipeLookup;

  // Weapons and shields use the weapon recipes; everything else the armour ones.
  static EnhancementRecipeCategory GetCategoryForItem(const InventoryItemInstance* itemInstance);
  // Equipment below the highest level.
  static bool CanBeEnhanced(const InventoryItemInstance* itemInstance);
  // The resources the next level costs, in the recipe's order: ceil((multiplier x item level + 1) x
  // base) in single precision. None when the item cannot be enhanced or no recipe names the level.
  std::optional<std::vector<std::pair<ResourceType, int>>> GetEnhancementCost(
      const InventoryItemInstance* itemInstance) const;
  bool CanAffordEnhancement(const InventoryItemInstance* itemInstance) const;
  // Pays the resources and the gold and raises the level; false, with nothing changed, when a test
  // fails before paying. The caller holds the save scope that stores payment and level together.
  bool AttemptEnhanceItem(InventoryItemInstance* itemInstance, int goldCostToSpend);

  // The authored recipes, in file order.
  static std::vector<EnhancementRecipe> LoadRecipes();
  // Makes the run-long service when there is none.
  static EnhancementManager* CreatePersistent(engine::World& world);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void BuildLookup();
  static inline FirstInstance<EnhancementManager> instance_;
};

}  // namespace game
