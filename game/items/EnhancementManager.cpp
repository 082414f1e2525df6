/*
 * Prices and performs single enhancement steps for owned equipment. LoadRecipes reads and checks
 * the recipe asset, CreatePersistent puts the result on a new component, and Awake turns the list
 * into a lookup by category and target level. GetEnhancementCost reads that lookup for the item's
 * next level; CanAffordEnhancement compares the result with the ResourceManager's stock, and
 * AttemptEnhanceItem spends resources and gold, raises the level and then announces it through
 * GameEvents. The recipe list must be filled before Awake runs, since later changes to it do not
 * reach the lookup.
 */
#include "game/items/EnhancementManager.hpp"

#include <cmath>
#include <string>

#include "engine/core/DataAssets.hpp"
#include "engine/core/World.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/EquipmentData.hpp"
#include "game/items/Data/ResourceData.hpp"
#include "game/items/Data/ShieldData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/GameEvents.hpp"
#include "game/items/Inventory/InventoryItemInstance.hpp"
#include "game/items/ResourceManager.hpp"

namespace game {

std::vector<EnhancementRecipe> EnhancementManager::LoadRecipes() {
  std::vector<EnhancementRecipe> recipes;
  std::optional<engine::OrderedJson> json = engine::DataAssets::Load(RecipesAsset);
  if (!json) return recipes;
  engine::DataReader top(*json, RecipesAsset);
  const engine::OrderedJson* list = top.Array("recipes");
  if (!list) {
    top.Error("recipes", "missing; nothing can be enhanced");
    return recipes;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    engine::DataReader r = top.Child((*list)[i], "recipe " + std::to_string(i));
    EnhancementRecipe recipe;
    recipe.recipeCategory = static_cast<EnhancementRecipeCategory>(r.Enum("recipeCategory", 0, 1, 0));
    recipe.targetEnhancementLevel = r.Int("targetEnhancementLevel", 1);
    recipe.itemLevelCostMultiplier = r.Float("itemLevelCostMultiplier", 0.1f);
    // Costs are looked up under the current level + 1 for items below the maximum, so with levels
    // from 0 to 3 only the targets 1 to 4 can be asked for.
    if (recipe.targetEnhancementLevel < 1 || recipe.targetEnhancementLevel > MAX_ENHANCEMENT_LEVEL) {
      r.Error("targetEnhancementLevel", "is outside 1..4; recipe left out");
      continue;
    }
    // A negative multiplier would make the price fall as the item level rises, in the end below
    // zero.
    if (recipe.itemLevelCostMultiplier < 0) {
      r.Error("itemLevelCostMultiplier", "is negative; counted as 0");
      recipe.itemLevelCostMultiplier = 0;
    }
    if (const engine::OrderedJson* needs = r.Array("requiredBaseResources"))
      for (size_t k = 0; k < needs->size(); ++k) {
        engine::DataReader n = r.Child((*needs)[k], "recipe " + std::to_string(i) + " resource " + std::to_string(k));
        RequiredResource need;
        need.resourceType = static_cast<ResourceType>(n.Enum("resourceType", 0, ResourceTypeCount - 1, 0));
        need.baseAmount = n.Int("baseAmount", 0);
        if (need.baseAmount < 0) {
          n.Error("baseAmount", "is negative; counted as 0");
          need.baseAmount = 0;
        }
        recipe.requiredBaseResources.push_back(need);
      }
    recipes.push_back(std::move(recipe));
  }
  return recipes;
}

EnhancementManager* EnhancementManager::CreatePersistent(engine::World& world) {
  if (EnhancementManager* existing = Instance()) return existing;
  engine::GameObject* go = world.CreateObject("EnhancementManager");
  // The object stays inactive while the component is added and given its recipes, because Awake
  // builds the lookup from them. Activating it earlier would index an empty list.
  go->SetActive(false);
  auto* manager = go->AddComponent<EnhancementManager>();
  manager->allEnhancementRecipes = LoadRecipes();
  go->SetActive(true);
  return manager;
}

void EnhancementManager::Awake() {
  // An instance that does not get the claim stops here and leaves its lookup empty.
  if (!instance_.Claim(*this, InstanceLife::Run)) return;
  BuildLookup();
}

void EnhancementManager::OnDestroy() { instance_.Release(*this); }

void EnhancementManager::BuildLookup() {
  categorizedRecipeLookup.clear();
  // Indexing a map creates the entry, so both categories exist even when no recipe uses them.
  categorizedRecipeLookup[EnhancementRecipeCategory::GenericWeapon];
  categorizedRecipeLookup[EnhancementRecipeCategory::GenericArmor];
  // The first recipe of a (category, target) pair wins.
  for (const EnhancementRecipe& recipe : allEnhancementRecipes)
    categorizedRecipeLookup[recipe.recipeCategory].try_emplace(recipe.targetEnhancementLevel, recipe);
}

EnhancementRecipeCategory EnhancementManager::GetCategoryForItem(const InventoryItemInstance* itemInstance) {
  const ItemData* d = itemInstance ? itemInstance->itemTypeData : nullptr;
  // A null item or one without a definition fails both casts and falls through to the armour
  // category, so the call needs no check before it.
  if (dynamic_cast<const WeaponData*>(d) || dynamic_cast<const ShieldData*>(d))
    return EnhancementRecipeCategory::GenericWeapon;
  return EnhancementRecipeCategory::GenericArmor;
}

bool EnhancementManager::CanBeEnhanced(const InventoryItemInstance* itemInstance) {
  return itemInstance && dynamic_cast<const EquipmentData*>(itemInstance->itemTypeData) &&
         itemInstance->EnhancementLevel < MAX_ENHANCEMENT_LEVEL;
}

std::optional<std::vector<std::pair<ResourceType, int>>> EnhancementManager::GetEnhancementCost(
    const InventoryItemInstance* itemInstance) const {
  if (!CanBeEnhanced(itemInstance)) return std::nullopt;
  auto category = categorizedRecipeLookup.find(GetCategoryForItem(itemInstance));
  if (category == categorizedRecipeLookup.end()) return std::nullopt;
  // Recipes are filed under the level they lead to: an item at +2 looks for target 3.
  auto recipe = category->second.find(itemInstance->EnhancementLevel + 1);
  if (recipe == category->second.end()) return std::nullopt;
  std::vector<std::pair<ResourceType, int>> cost;
  for (const RequiredResource& need : recipe->second.requiredBaseResources) {
    // Single precision, each step rounded, as the prices are.
    const float scaled = recipe->second.itemLevelCostMultiplier * static_cast<float>(itemInstance->level);
    const float factor = scaled + 1.0f;
    const float amount = factor * static_cast<float>(need.baseAmount);
    // Rounded up, so a fraction costs a whole unit. With multiplier 0.1, item level 5 and base
    // amount 5, scaled is 0.5, factor 1.5 and amount 7.5, which costs 8.
    cost.emplace_back(need.resourceType, static_cast<int>(std::ceil(amount)));
  }
  return cost;
}

bool EnhancementManager::CanAffordEnhancement(const InventoryItemInstance* itemInstance) const {
  const auto cost = GetEnhancementCost(itemInstance);
  const ResourceManager* resources = ResourceManager::Instance();
  // No price counts as not affordable. A recipe that lists no resources is different: its cost is
  // an empty list, the loop finds nothing to refuse and the answer is true.
  if (!cost || !resources) return false;
  for (const auto& [kind, amount] : *cost)
    if (!resources->HasEnoughResource(kind, amount)) return false;
  return true;
}

bool EnhancementManager::AttemptEnhanceItem(InventoryItemInstance* itemInstance, int goldCostToSpend) {
  // The gold price comes from the caller and is tested along with the resources, before the first
  // of them is spent.
  if (!CanBeEnhanced(itemInstance) || !CanAffordEnhancement(itemInstance) || Vault::gold < goldCostToSpend) return false;
  const auto cost = GetEnhancementCost(itemInstance);
  ResourceManager* resources = ResourceManager::Instance();
  if (!cost || !resources) return false;
  for (const auto& [kind, amount] : *cost) {
    if (!resources->HasEnoughResource(kind, amount)) return false;
    resources->SpendResource(kind, amount);
  }
  Vault::MinusGold(goldCostToSpend);
  itemInstance->IncreaseEnhancementLevel();
  // Announced after the level has gone up, so listeners that recompute stats or redraw the item
  // see the new value.
  GameEvents::InvokeItemEnhanced(itemInstance);
  return true;
}

}  // namespace game
