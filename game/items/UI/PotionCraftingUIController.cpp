/*
 * Runs the potion brewing window: choosing a potion, showing its cost, paying for it and telling
 * quests and tutorial. OnPotionSelected sets selectedPotionData and currentRecipe, which the
 * display methods and the brew read, so the two have to be set or cleared together. currentRecipe
 * points into potionRecipes, so that list must not change while a potion is selected. A brew
 * leaves a mark in memory and in storage, which the next close, or the check after a later start,
 * turns into a tutorial step.
 */
#include "game/items/UI/PotionCraftingUIController.hpp"

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ResourceData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/items/UI/NewItemPopupController.hpp"
#include "game/items/UI/RequiredResourceUI_PotionCrafting.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

namespace {

// An unset object is skipped, so a window with parts missing still runs.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void Report(const char* targetId) {
  if (QuestManager* quests = QuestManager::Instance()) quests->UpdateObjectiveProgress(ObjectiveType::CraftItem, targetId, 1);
}

}  // namespace

// Keeps the file's order, which matters because OnPotionSelected takes the first recipe of a size.
// A missing asset or list gives no recipes; a negative number is logged and set to 0, and the
// recipe is kept.
std::vector<PotionRecipeData> PotionCraftingUIController::LoadRecipes() {
  std::vector<PotionRecipeData> recipes;
  std::optional<engine::OrderedJson> json = engine::DataAssets::Load(RecipesAsset);
  if (!json) return recipes;
  engine::DataReader top(*json, RecipesAsset);
  const engine::OrderedJson* list = top.Array("recipes");
  if (!list) {
    top.Error("recipes", "missing; no potion can be brewed");
    return recipes;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    engine::DataReader r = top.Child((*list)[i], "recipe " + std::to_string(i));
    PotionRecipeData recipe;
    // The upper bound 2 is written out here, unlike the resource type's, which follows
    // ResourceTypeCount; a further potion size needs it raised.
    recipe.potionSize = static_cast<PotionSize>(r.Enum("potionSize", 0, 2, 0));
    recipe.goldCost = r.Int("goldCost", 0);
    // A cost of -50 would pass the gold check of a player with 0 gold and hand MinusGold a
    // negative amount.
    if (recipe.goldCost < 0) {
      r.Error("goldCost", "is negative; counted as 0");
      recipe.goldCost = 0;
    }
    if (const engine::OrderedJson* needs = r.Array("requiredResources"))
      for (size_t k = 0; k < needs->size(); ++k) {
        engine::DataReader n = r.Child((*needs)[k], "recipe " + std::to_string(i) + " resource " + std::to_string(k));
        RequiredResourceAmount need;
        need.resourceType = static_cast<ResourceType>(n.Enum("resourceType", 0, ResourceTypeCount - 1, 0));
        need.amount = n.Int("amount", 0);
        if (need.amount < 0) {
          n.Error("amount", "is negative; counted as 0");
          need.amount = 0;
        }
        recipe.requiredResources.push_back(need);
      }
    recipes.push_back(std::move(recipe));
  }
  return recipes;
}

const char* PotionCraftingUIController::EffectLine(PotionType type) {
  switch (type) {
    case PotionType::Health: return "INCREASES MAXIMUM HEALTH";
    case PotionType::CritChance: return "INCREASES THE CHANCE OF CRITICAL HIT";
    case PotionType::CritDamage: return "INCREASES THE DAMAGE FROM A CRITICAL HIT";
    case PotionType::Speed: return "INCREASES ATTACK AND MOVEMENT SPEED";
  }
  return "POTION EFFECT";
}

// ================================================================ life

void PotionCraftingUIController::Awake() {
  if (!instance_.Claim(*this, InstanceLife::Scene)) return;
  SetShown(craftingPanel, false);
  engine::Ref<PotionCraftingUIController> self(this);
  if (engine::Button* b = closeButton.Get())
    b->onClick.AddListener([self] {
      if (PotionCraftingUIController* c = self.Get()) c->ClosePanel();
    });
  if (engine::Button* b = craftButton.Get())
    b->onClick.AddListener([self] {
      if (PotionCraftingUIController* c = self.Get()) c->AttemptCraftPotion();
    });
  // Button i stands for potionDatas[i] and highlight i; the index is captured by value because the
  // loop's i is gone by the time of the click.
  for (size_t i = 0; i < potionButtons.size(); ++i)
    if (engine::Button* b = potionButtons[i].Get())
      b->onClick.AddListener([self, i] {
        if (PotionCraftingUIController* c = self.Get()) c->OnPotionSelected(static_cast<int>(i));
      });
}

void PotionCraftingUIController::Start() {
  resourceManager = ResourceManager::Instance();
  inventoryManager = InventoryManager::Instance();
  // The stored tutorial flag can be read only after storage is initialised, so the check starts
  // now or on the event.
  if (VoziDAZ::isInitialized) {
    StartRoutine(DelayedTutorialCheck());
  } else {
    // Removed again when the window goes: the event outlives every scene.
    engine::Ref<PotionCraftingUIController> self(this);
    dataInitializedToken_ = VoziDAZ::OnDataInitialized.Add([self] {
      if (PotionCraftingUIController* c = self.Get()) c->StartRoutine(c->DelayedTutorialCheck());
    });
  }
  if (potionButtonHighlights.size() == 12)
    for (const auto& highlight : potionButtonHighlights) SetShown(highlight, false);
  if (engine::Image* icon = selectedPotionIconImage.Get()) icon->SetEnabled(false);
  if (engine::Text* t = selectedPotionNameText.Get()) t->text = "";
  if (engine::Text* t = selectedPotionDescriptionText.Get()) t->text = "";
}

void PotionCraftingUIController::OnDestroy() {
  // Token 0 means no listener was added, as when storage was ready in Start.
  if (dataInitializedToken_) VoziDAZ::OnDataInitialized.Remove(dataInitializedToken_);
  dataInitializedToken_ = 0;
  OpenWindows::SetOpen(*this, false);
  instance_.Release(*this);
}

// ================================================================ opening and choosing

void PotionCraftingUIController::OpenPanel() {
  if (engine::GameObject* panel = craftingPanel.Get()) {
    panel->SetActive(true);
    OpenWindows::SetOpen(*this, true);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIOpenSound();
  }
  if (potionButtons.empty() || potionDatas.empty()) {
    ClearSelection();
    UpdateCraftButtonState();
  } else {
    OnPotionSelected(0);
  }
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::GameEventTriggered, "PotionCraft_Triggered");
}

void PotionCraftingUIController::ClosePanel() {
  SetShown(craftingPanel, false);
  OpenWindows::SetOpen(*this, false);
  // The brew's tutorial step is reported here, when the window closes, rather than in
  // AttemptCraftPotion.
  CheckAndTriggerTutorialStep();
  ClearSelection();
}

bool PotionCraftingUIController::IsOpen() const { return craftingPanel && craftingPanel->activeSelf(); }

// The index has to be valid in both lists: with 12 buttons and 10 potions, index 11 fails. A bad
// index, an empty potion entry or a size without a recipe falls through to ClearSelection, which
// also takes back the highlight set on the way, so no half-made selection stays.
void PotionCraftingUIController::OnPotionSelected(int potionIndex) {
  if (potionIndex >= 0 && potionIndex < static_cast<int>(potionDatas.size()) &&
      potionIndex < static_cast<int>(potionButtons.size())) {
    selectedPotionIndex = potionIndex;
    selectedPotionData = potionDatas[static_cast<size_t>(potionIndex)];
    for (size_t i = 0; i < potionButtonHighlights.size(); ++i)
      SetShown(potionButtonHighlights[i], static_cast<int>(i) == potionIndex);
    if (selectedPotionData) {
      currentRecipe = nullptr;
      // Recipes are matched by size alone, so a health and a speed potion of the same size cost
      // the same.
      for (const PotionRecipeData& recipe : potionRecipes)
        if (recipe.potionSize == selectedPotionData->potionSize) {
          currentRecipe = &recipe;
          break;
        }
      if (currentRecipe) {
        UpdateSelectedPotionInfo();
        UpdateRequiredResourcesDisplay();
        UpdateCraftButtonState();
        return;
      }
    }
  }
  ClearSelection();
}

void PotionCraftingUIController::ClearSelection() {
  selectedPotionData = nullptr;
  currentRecipe = nullptr;
  selectedPotionIndex = -1;
  for (const auto& highlight : potionButtonHighlights) SetShown(highlight, false);
  if (engine::Text* t = selectedPotionNameText.Get()) t->text = "";
  if (engine::Text* t = selectedPotionDescriptionText.Get()) t->text = "";
  if (engine::Image* icon = selectedPotionIconImage.Get()) {
    icon->sprite = nullptr;
    icon->SetEnabled(false);
  }
  if (engine::Text* t = goldCostText.Get()) t->text = "Cost: -";
  if (engine::GameObject* container = requiredResourceContainer.Get()) {
    // Copied first, because taking a child out of the container changes the list being walked. The
    // rows are then detached as well as destroyed, so the container is empty even if Destroy
    // finishes later.
    std::vector<engine::GameObject*> old;
    for (engine::Transform* child : container->transform().children()) old.push_back(&child->gameObject());
    for (engine::GameObject* go : old) {
      go->SetActive(false);
      go->transform().SetParent(nullptr, false);
      world().Destroy(go);
    }
  }
  UpdateCraftButtonState();
}

void PotionCraftingUIController::UpdateSelectedPotionInfo() {
  if (engine::Text* t = potionTypeDescriptionText.Get())
    if (selectedPotionData) t->text = EffectLine(selectedPotionData->potionType);
  engine::Text* name = selectedPotionNameText.Get();
  engine::Text* description = selectedPotionDescriptionText.Get();
  engine::Image* icon = selectedPotionIconImage.Get();
  if (selectedPotionData) {
    if (name) name->text = selectedPotionData->itemName;
    if (icon) {
      icon->sprite = selectedPotionData->itemIcon;
      icon->SetEnabled(static_cast<bool>(selectedPotionData->itemIcon));
    }
    if (description) description->text = selectedPotionData->description;
  } else {
    if (name) name->text = "";
    if (icon) icon->SetEnabled(false);
    if (description) description->text = "";
  }
}

void PotionCraftingUIController::UpdateRequiredResourcesDisplay() {
  engine::GameObject* container = requiredResourceContainer.Get();
  if (!container || requiredResourcePrefab.empty()) return;
  std::vector<engine::GameObject*> old;
  for (engine::Transform* child : container->transform().children()) old.push_back(&child->gameObject());
  for (engine::GameObject* go : old) {
    go->SetActive(false);
    go->transform().SetParent(nullptr, false);
    world().Destroy(go);
  }
  // Comes after the clearing, so a recipe without resources leaves an empty list and not the last
  // potion's rows.
  if (!currentRecipe || currentRecipe->requiredResources.empty()) return;
  // Falls back to the current instance when the cached reference is empty, as before Start has
  // run.
  const ResourceManager* resources = resourceManager ? resourceManager.Get() : ResourceManager::Instance();
  for (const RequiredResourceAmount& need : currentRecipe->requiredResources) {
    engine::GameObject* row = world().Instantiate(requiredResourcePrefab, {}, 0, &container->transform());
    if (!row) continue;
    const int owned = resources ? resources->GetResource(need.resourceType) : 0;
    // A row template without the dedicated component still gets a line of text: the resource's
    // name, then for 3 owned of 5 needed "3/5 (FallbackUI)".
    if (auto* ui = row->GetComponent<RequiredResourceUI_PotionCrafting>()) {
      ui->Setup(need.resourceType, need.amount, owned);
    } else if (engine::Text* text = row->GetComponentInChildren<engine::Text>(true)) {
      text->text = std::string(ResourceTypeName(need.resourceType)) + ": " + std::to_string(owned) + "/" +
                   std::to_string(need.amount) + " (FallbackUI)";
    }
  }
}

// One shortage is enough to turn the button off: with 150 gold for a cost of 100 but 3 of 5 needed
// resources, enough is true after the gold and false after the loop. With no ResourceManager a
// recipe that lists resources cannot be afforded, while one without them depends on gold alone.
void PotionCraftingUIController::UpdateCraftButtonState() {
  engine::Button* button = craftButton.Get();
  if (!button) return;
  engine::Text* gold = goldCostText.Get();
  if (selectedPotionData && currentRecipe) {
    const ResourceManager* resources = resourceManager ? resourceManager.Get() : ResourceManager::Instance();
    bool enough = Vault::gold >= currentRecipe->goldCost;
    for (const RequiredResourceAmount& need : currentRecipe->requiredResources)
      enough = enough && resources && resources->GetResource(need.resourceType) >= need.amount;
    button->interactable = enough;
    if (gold) gold->text = std::to_string(currentRecipe->goldCost);
  } else {
    button->interactable = false;
    if (gold) gold->text = "Cost: -";
  }
}

// ================================================================ the brew

void PotionCraftingUIController::AttemptCraftPotion() {
  engine::Button* button = craftButton.Get();
  if (!button || !button->IsInteractable() || !selectedPotionData || !currentRecipe) return;
  ResourceManager* resources = resourceManager ? resourceManager.Get() : ResourceManager::Instance();
  InventoryManager* inventory = inventoryManager ? inventoryManager.Get() : InventoryManager::Instance();
  // Counted again, since gold or resources may have changed after the button was last updated; if
  // they no longer suffice, the button is refreshed and nothing is spent.
  bool enough = Vault::gold >= currentRecipe->goldCost;
  for (const RequiredResourceAmount& need : currentRecipe->requiredResources)
    enough = enough && resources && resources->GetResource(need.resourceType) >= need.amount;
  if (!enough) {
    UpdateCraftButtonState();
    return;
  }
  // A copy, so the payment below works from fixed numbers even if a call it makes changes
  // currentRecipe.
  const PotionRecipeData recipe = *currentRecipe;
  InventoryItemInstance* item = nullptr;
  {
    // The gold, the resources, the potion and the tutorial's flag reach storage in one save.
    VoziDAZ::DeferredSave oneSave;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayPositiveEffect();
    Vault::MinusGold(recipe.goldCost);
    Report("craft_pot_tut");
    Report("daily_craft_pot");
    for (const RequiredResourceAmount& need : recipe.requiredResources)
      if (resources) resources->SpendResource(need.resourceType, need.amount);
    if (recipe.potionSize == PotionSize::Large) Report("daily_craftbigpotion");
    // A null result means the potion was not added: the payment stands, no tutorial mark is set
    // and no popup is shown.
    item = inventory ? inventory->AddItem(selectedPotionData, 1, 1) : nullptr;
    if (item) {
      inventory->SaveInventoryData();
      // Marked twice: the member serves the next close, the stored flag a brew whose window was
      // not closed before the game ended.
      potionCraftedInThisSession = true;
      if (VoziDAZ::isInitialized) {
        VoziDAZ::SetBool(TutorialFlagKey, true, false);
        VoziDAZ::Save(true);
      }
    } else {
      engine::Log::Warning("PotionCraftingUIController: the inventory took no " + selectedPotionData->itemID +
                           "; what was paid stays paid");
    }
  }
  if (item)
    if (NewItemPopupController* popup = NewItemPopupController::Instance()) popup->ShowNewItem(item);
  // The potion stays selected, so the owned amounts and the button are brought up to date for
  // another brew.
  UpdateRequiredResourcesDisplay();
  UpdateCraftButtonState();
}

// ================================================================ the tutorial's handshake

void PotionCraftingUIController::TriggerTutorialProgression() {
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::GameEventTriggered, "CraftPotion");
}

void PotionCraftingUIController::CheckAndTriggerTutorialStep() {
  // Either mark is enough. isInitialized is tested before GetBool, so the flag is not read from
  // storage that is not ready.
  if (!potionCraftedInThisSession && !(VoziDAZ::isInitialized && VoziDAZ::GetBool(TutorialFlagKey, false))) return;
  TriggerTutorialProgression();
  // Both marks are cleared, so several brews before a close give a single step, and a later close
  // without a brew gives none.
  potionCraftedInThisSession = false;
  if (VoziDAZ::isInitialized) {
    VoziDAZ::SetBool(TutorialFlagKey, false, false);
    VoziDAZ::Save(false);
  }
}

// Handles a brew whose step was not reported before the last session ended. Clearing the flag
// keeps that old brew from being reported again at the next close.
void PotionCraftingUIController::CheckPreviousSessionPotionCraft() {
  if (!VoziDAZ::isInitialized || !VoziDAZ::GetBool(TutorialFlagKey, false)) return;
  TriggerTutorialProgression();
  VoziDAZ::SetBool(TutorialFlagKey, false, false);
  VoziDAZ::Save(false);
}

engine::Routine PotionCraftingUIController::DelayedTutorialCheck() {
  // The flag is read after the wait, so if the window was closed meanwhile and the step given,
  // nothing more happens.
  co_await engine::WaitSeconds{TutorialCheckDelay};
  CheckPreviousSessionPotionCraft();
}

}  // namespace game
