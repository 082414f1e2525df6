#pragma once
// The Alchemist's window: one button per buff potion; the chosen one's effect line, name, icon and
// description, the rows and gold of the recipe of its size, and the brew, which adds one potion of
// level 1. It tells the tutorial "CraftPotion" when it closes after a brew, and keeps a saved flag
// so that report survives the game ending before the window was closed.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Data/PotionRecipeData.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class InventoryManager;
class ResourceManager;

class PotionCraftingUIController : public engine::Component {
 public:
  static constexpr const char* TutorialFlagKey = "TutorialPotionCrafted";
  static constexpr const char* RecipesAsset = "Settings/PotionRecipes";
  static constexpr float TutorialCheckDelay = 0.5f;

  static PotionCraftingUIController* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<engine::GameObject> craftingPanel;
  // Button i, highlight i and potionDatas[i] are the same potion.
  std::vector<engine::Ref<engine::Button>> potionButtons;
  std::vector<engine::Ref<engine::GameObject>> potionButtonHighlights;
  engine::Ref<engine::Text> potionTypeDescriptionText;
  engine::Ref<engine::Image> selectedPotionIconImage;
  engine::Ref<engine::Text> selectedPotionNameText;
  engine::Ref<engine::Text> selectedPotionDescriptionText;
  engine::Ref<engine::GameObject> requiredResourceContainer;
  // Template path of a resource row (normally a RequiredResourceUI_PotionCrafting).
  std::string requiredResourcePrefab;
  engine::Ref<engine::Button> craftButton;
  engine::Ref<engine::Text> goldCostText;
  engine::Ref<engine::Button> closeButton;
  std::vector<const PotionData*> potionDatas;
  std::vector<PotionRecipeData> potionRecipes;
  const PotionData* selectedPotionData = nullptr;
  const PotionRecipeData* currentRecipe = nullptr;
  int selectedPotionIndex = -1;
  // A potion was brewed since the tutorial was last told.
  bool potionCraftedInThisSession = false;
  engine::Ref<ResourceManager> resourceManager;
  engine::Ref<InventoryManager> inventoryManager;

  void OpenPanel();
  void ClosePanel();
  bool IsOpen() const;
  void OnPotionSelected(int potionIndex);
  void ClearSelection();
  void UpdateCraftButtonState();
  void UpdateSelectedPotionInfo();
  void UpdateRequiredResourcesDisplay();
  void AttemptCraftPotion();
  void CheckAndTriggerTutorialStep();
  void CheckPreviousSessionPotionCraft();
  void TriggerTutorialProgression();
  engine::Routine DelayedTutorialCheck();

  // The effect line of a potion type.
  static const char* EffectLine(PotionType type);
  // The authored recipes, in file order.
  static std::vector<PotionRecipeData> LoadRecipes();
  // Whether the window listens to the save store's data-initialised event (until it is destroyed).
  bool ListensForSaveData() const { return dataInitializedToken_ != 0; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline FirstInstance<PotionCraftingUIController> instance_;
  engine::EventToken dataInitializedToken_ = 0;
};

}  // namespace game
