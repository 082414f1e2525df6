#pragma once
// The Forge's window, Craft tab: the player picks weapon or armour, an item type and a rarity; the
// window finds the recipe, shows the result (type, rarity, level range), the resource rows and the
// gold, and crafts a random definition of that slot, rarity and weapon kind at a level around the
// hero's.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/items/Data/CraftingRecipe.hpp"
#include "game/items/Data/EquipmentSlotType.hpp"
#include "game/items/Data/Rarity.hpp"
#include "game/items/Data/StatType.hpp"
#include "game/items/Data/WeaponCategory.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class FeatureUnlockManager;
class InventoryItemInstance;
class InventorySlotUI;

class CraftingUIController : public engine::Component {
 public:
  enum class ActiveView { Craft = 0, Upgrade = 1 };
  static constexpr const char* CraftTabFeatureID = "CraftingUI_CraftTab";
  static constexpr const char* WeaponCategoryFeatureID = "CraftingUI_WeaponCategory";
  static constexpr const char* ArmorCategoryFeatureID = "CraftingUI_ArmorCategory";
  static constexpr const char* CloseButtonFeatureID = "CraftingUI_CloseButton";
  static constexpr const char* RecipesFolder = "CraftingRecipes";
  // Tutorial ids of the Upgrade tab's button and the upgrade button (also their screen elements).
  static constexpr const char* UpgradeTabButtonID = "UpgradeTab_Button";
  static constexpr const char* UpgradeItemButtonID = "CraftingUI_UpgradeItemButton";

  static CraftingUIController* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<engine::GameObject> mainCraftingPanel, upgradePanel, categorySelectionPanel, armorCraftingPanel,
      weaponCraftingPanel;
  engine::Ref<engine::Button> craftTabButton, upgradeTabButton;
  engine::Ref<engine::GameObject> craftTabHighlight, upgradeTabHighlight;
  engine::Ref<engine::Button> weaponCategoryButton, armorCategoryButton;
  // Type and rarity buttons with their highlights.
  std::map<EquipmentSlotType, engine::Ref<engine::Button>> armorTypeButtons;
  std::map<EquipmentSlotType, engine::Ref<engine::GameObject>> armorTypeHighlights;
  std::map<Rarity, engine::Ref<engine::Button>> armorRarityButtons, weaponRarityButtons;
  std::map<Rarity, engine::Ref<engine::GameObject>> armorRarityHighlights, weaponRarityHighlights;
  std::map<WeaponCategory, engine::Ref<engine::Button>> weaponCategoryButtons;
  std::map<WeaponCategory, engine::Ref<engine::GameObject>> weaponCategoryHighlights;
  engine::Ref<engine::Button> shieldTypeButton;
  std::map<EquipmentSlotType, engine::Ref<engine::GameObject>> weaponTypeHighlights;
  engine::Ref<engine::Button> armorCraftButton, armorBackButton, weaponCraftButton, weaponBackButton;
  engine::Ref<engine::GameObject> armorNeededResourcesContainer, weaponNeededResourcesContainer;
  engine::Ref<engine::Text> armorResultInfoText, craftGoldCostText, weaponResultInfoText, weaponCraftGoldCostText;
  // Template path of a resource row (a RequiredResourceUI).
  std::string requiredResourcePrefab;
  std::vector<CraftingRecipe> allRecipes;
  int baseGoldCostForArmorCraft = 50;
  int baseGoldCostForWeaponCraft = 75;
  float goldCostIncreasePerItemLevelCraft = 0.1f;
  float goldCostModifierCommon = 0, goldCostModifierUncommon = 0.25f, goldCostModifierRare = 0.5f,
        goldCostModifierLegendary = 1.0f;
  engine::Ref<engine::Button> closeCraftingWindowButton;

  // The Upgrade tab (CraftingUpgradeTab.cpp).
  engine::Ref<engine::GameObject> upgradeScrollViewContent;
  // Template path of a list slot (an InventorySlotUI with a button).
  std::string upgradeItemSlotPrefab;
  engine::Ref<engine::Image> selectedItemIcon;
  engine::Ref<engine::Text> selectedItemNameLevelText, selectedItemEnhancementText;
  engine::Ref<engine::GameObject> enhancementStarsContainer;
  // Template path of one star.
  std::string enhancementStarPrefab;
  engine::Ref<engine::Text> statsComparisonText;
  engine::Ref<engine::GameObject> upgradeResourcesContainer;
  engine::Ref<engine::Button> upgradeButton, upgradeBackButton;
  engine::Ref<engine::Text> upgradeGoldCostText;
  int baseGoldCostForUpgrade = 100;
  float goldCostIncreasePerItemLevelUpgrade = 0.1f;
  float goldCostIncreasePerEnhancementLevel = 0.25f;
  int currentUpgradeGoldCost = 0;
  // Held by its owning pointer: an entry sold meanwhile stays readable.
  std::shared_ptr<InventoryItemInstance> selectedItemForUpgrade;
  std::vector<engine::Ref<engine::GameObject>> spawnedUpgradeResourceUIItems;
  std::vector<engine::Ref<InventorySlotUI>> upgradeListSlots;
  engine::Ref<InventorySlotUI> currentlySelectedUpgradeSlot;

  std::optional<EquipmentSlotType> selectedType;
  std::optional<Rarity> selectedRarity;
  std::optional<WeaponCategory> selectedWeaponCategory;
  const CraftingRecipe* currentRecipe = nullptr;
  std::vector<engine::Ref<engine::GameObject>> spawnedResourceUIItems;
  engine::Ref<engine::GameObject> currentResourcesContainer;
  engine::Ref<engine::Text> currentResultInfoText;
  engine::Ref<engine::Button> currentCraftButton;
  bool isWeaponPanelActive = false;
  ActiveView currentView = ActiveView::Craft;
  int currentCraftGoldCost = 0;

  void OpenCraftingWindow();
  void CloseCraftingWindow();
  bool IsOpen() const;
  void ShowCraftView();
  void SelectCategory(bool isWeapon);
  void SelectType(EquipmentSlotType type);
  void SelectWeaponType(WeaponCategory category);
  void SelectRarity(Rarity rarity);
  void ResetSelection();
  void GoBack();
  void ShowCategorySelection();
  const CraftingRecipe* FindRecipe(EquipmentSlotType type, Rarity rarity) const;
  int CalculateGoldCostForCraft(Rarity rarity, int itemBaseLevel) const;
  float GetRarityGoldModifier(Rarity rarity) const;
  void AttemptCraft();
  // The shown level range for a hero level: lo = max(1, L - 2), hi = max(lo, L + 1).
  static std::pair<int, int> LevelRange(int heroLevel);
  std::string ResultInfo() const;

  void UpdateAllButtonStates();
  void HandleFeatureLockStateChanged(const std::string& featureId, bool isUnlocked);
  void UpdateTabHighlights();
  void UpdateRecipeAndUI();
  void UpdateTypeHighlight();
  void UpdateRarityHighlight();
  void ResetAllHighlights();
  void UpdateResultPanel();
  void UpdateResourceDisplay();
  void UpdateCraftButton();

  // ---- the Upgrade tab
  void ShowUpgradeView();
  void PopulateUpgradeList();
  void HandleUpgradeItemSelected(InventorySlotUI* selectedSlot, const std::shared_ptr<InventoryItemInstance>& item);
  void SelectItemForUpgrade(const std::shared_ptr<InventoryItemInstance>& item);
  void UpdateEnhancementDetails();
  void UpdateEnhancementStars(int level);
  void UpdateStatsComparisonText();
  void UpdateUpgradeResourceDisplay();
  void UpdateUpgradeButtonState();
  void ClearResourceContainer(const engine::Ref<engine::GameObject>& container,
                              std::vector<engine::Ref<engine::GameObject>>* spawnedList);
  // One row per needed resource under the container, with what the hero owns; kept in spawnedList.
  void SpawnResourceRows(engine::GameObject& container, const std::vector<std::pair<ResourceType, int>>& needs,
                         std::vector<engine::Ref<engine::GameObject>>& spawnedList);
  // Single precision: (0.1 x (level - 1) + 1) x 100 x (0.25 x E + 1), rounded up; 0 at E above 3.
  int CalculateGoldCostForUpgrade(const InventoryItemInstance* itemInstance) const;
  void AttemptUpgrade();
  static std::string FormatStatName(StatType type);
  static std::string FormatStatValue(StatType type, float value);
  // The upgrade button's label ("Upgrade" or "Max Level").
  std::string UpgradeButtonLabel() const;

  // The authored recipes (folder "CraftingRecipes"), in file and list order.
  static std::vector<CraftingRecipe> LoadRecipes();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void AddButtonListeners();
  void Subscribe();
  void Unsubscribe();

  static inline FirstInstance<CraftingUIController> instance_;
  engine::Ref<FeatureUnlockManager> registry_;
  engine::EventToken lockToken_ = 0;
};

}  // namespace game
