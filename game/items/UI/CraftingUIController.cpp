/*
 * Runs the crafting window, from choosing a category, type and rarity to paying for and receiving
 * the new piece. Choices are stored in the selected fields, and UpdateRecipeAndUI turns them into
 * currentRecipe and redraws the result text, resource rows and craft button from it.
 * SelectCategory points the current container, text and button at the weapon or armour panel, so
 * the shared methods serve both. AttemptCraft checks gold and resources again before it pays, adds
 * the item and saves. Feature locks are followed through a subscription held while the component
 * is enabled.
 */
#include "game/items/UI/CraftingUIController.hpp"

#include <cmath>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/items/UI/NewItemPopupController.hpp"
#include "game/items/UI/RequiredResourceUI.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

namespace {

// Entries without an object are passed over, so a highlight may be left unassigned.
template <class K>
void HideAll(const std::map<K, engine::Ref<engine::GameObject>>& map) {
  for (const auto& [key, object] : map)
    if (object) object->SetActive(false);
}

template <class K>
void ShowOne(const std::map<K, engine::Ref<engine::GameObject>>& map, K key) {
  auto it = map.find(key);
  if (it != map.end() && it->second) it->second->SetActive(true);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// The kinds in the order the recipe first lists them, with the amounts the level asks for.
std::vector<std::pair<ResourceType, int>> Needs(const CraftingRecipe& recipe, int level) {
  // The map is sorted by kind, so the recipe's own list is walked to restore its order. A list of
  // B, A, B yields B, then A: the second B is skipped as seen, and a kind absent from the map is
  // left out.
  const std::map<ResourceType, int> amounts = recipe.CalculateRequiredResources(level);
  std::vector<std::pair<ResourceType, int>> out;
  for (const RequiredResource& r : recipe.requiredResources) {
    bool seen = false;
    for (const auto& [kind, amount] : out) seen = seen || kind == r.resourceType;
    if (seen) continue;
    auto it = amounts.find(r.resourceType);
    if (it != amounts.end()) out.emplace_back(it->first, it->second);
  }
  return out;
}

}  // namespace

// Gathers the recipes of all files in the folder into one list. A file without a "recipes" array
// is reported and skipped, and an entry without a slot is dropped, while the rest still load.
std::vector<CraftingRecipe> CraftingUIController::LoadRecipes() {
  std::vector<CraftingRecipe> recipes;
  for (const engine::DataAsset& asset : engine::DataAssets::LoadFolder(RecipesFolder)) {
    engine::DataReader top(asset.json, asset.name);
    const engine::OrderedJson* list = top.Array("recipes");
    if (!list) {
      top.Error("recipes", "missing; the file gives no recipes");
      continue;
    }
    for (size_t i = 0; i < list->size(); ++i) {
      engine::DataReader r = top.Child((*list)[i], "recipe " + std::to_string(i));
      CraftingRecipe recipe;
      recipe.resultSlotType = static_cast<EquipmentSlotType>(r.Enum("resultSlotType", 0, 6, 0));
      recipe.resultRarity = static_cast<Rarity>(r.Enum("resultRarity", 0, 3, 0));
      recipe.resourceAmountMultiplierPerLevel = r.Float("resourceAmountMultiplierPerLevel", 1.15f);
      if (const engine::OrderedJson* needs = r.Array("requiredResources"))
        for (size_t k = 0; k < needs->size(); ++k) {
          engine::DataReader n = r.Child((*needs)[k], "recipe " + std::to_string(i) + " resource " + std::to_string(k));
          RequiredResource need;
          need.resourceType = static_cast<ResourceType>(n.Enum("resourceType", 0, 12, 0));
          need.baseAmount = n.Int("baseAmount", 0);
          // A negative amount could turn a cost into a gain, so it is raised to 0 and the recipe
          // stays usable.
          if (need.baseAmount < 0) {
            n.Error("baseAmount", "is negative; counted as 0");
            need.baseAmount = 0;
          }
          recipe.requiredResources.push_back(need);
        }
      // Tested after the resources are read, so errors in those are reported for a dropped recipe
      // too.
      if (recipe.resultSlotType == EquipmentSlotType::None) {
        r.Error("resultSlotType", "names no slot; recipe left out");
        continue;
      }
      recipes.push_back(std::move(recipe));
    }
  }
  return recipes;
}

// ================================================================ life

void CraftingUIController::Awake() { instance_.Claim(*this, InstanceLife::Scene); }

void CraftingUIController::Start() {
  if (allRecipes.empty()) allRecipes = LoadRecipes();
  AddButtonListeners();
  for (const auto* panel : {&mainCraftingPanel, &upgradePanel, &categorySelectionPanel, &armorCraftingPanel,
                            &weaponCraftingPanel})
    SetShown(*panel, false);
  UpdateTabHighlights();
  // Nothing is selected yet; UpdateCraftButton enables the current panel's button once a recipe
  // can be paid for.
  if (engine::Button* b = armorCraftButton.Get()) b->interactable = false;
  if (engine::Button* b = weaponCraftButton.Get()) b->interactable = false;
}

void CraftingUIController::OnEnable() {
  Subscribe();
  // Lock changes made while the component was disabled were not heard, so the gates are read
  // afresh.
  UpdateAllButtonStates();
}

void CraftingUIController::OnDisable() { Unsubscribe(); }

void CraftingUIController::OnDestroy() {
  Unsubscribe();
  // A window destroyed while open would otherwise stay registered as open.
  OpenWindows::SetOpen(*this, false);
  instance_.Release(*this);
}

void CraftingUIController::Subscribe() {
  // Any earlier subscription is dropped first, so at most one handler is registered.
  Unsubscribe();
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  if (!registry) return;
  registry_ = registry;
  engine::Ref<CraftingUIController> self(this);
  lockToken_ = registry->OnFeatureLockStateChanged.Add([self](const std::string& id, bool unlocked) {
    if (CraftingUIController* c = self.Get()) c->HandleFeatureLockStateChanged(id, unlocked);
  });
}

void CraftingUIController::Unsubscribe() {
  if (FeatureUnlockManager* registry = registry_.Get()) registry->OnFeatureLockStateChanged.Remove(lockToken_);
  registry_ = nullptr;
}

// Must run once per controller: listeners are added and none removed, so a second call would make
// each press act twice. The listeners hold a Ref instead of a bare pointer and do nothing once it
// no longer yields the controller.
void CraftingUIController::AddButtonListeners() {
  engine::Ref<CraftingUIController> self(this);
  auto bind = [&](const engine::Ref<engine::Button>& button, std::function<void(CraftingUIController&)> action) {
    if (engine::Button* b = button.Get())
      b->onClick.AddListener([self, action] {
        if (CraftingUIController* c = self.Get()) action(*c);
      });
  };
  bind(craftTabButton, [](CraftingUIController& c) { c.ShowCraftView(); });
  bind(upgradeTabButton, [](CraftingUIController& c) {
    c.ShowUpgradeView();
    if (TutorialManager* tutorial = TutorialManager::Instance())
      tutorial->HandleGameEvent(TutorialConditionType::ButtonPressed, UpgradeTabButtonID);
  });
  bind(weaponCategoryButton, [](CraftingUIController& c) { c.SelectCategory(true); });
  bind(armorCategoryButton, [](CraftingUIController& c) { c.SelectCategory(false); });
  for (const auto& [type, button] : armorTypeButtons) {
    const EquipmentSlotType t = type;
    bind(button, [t](CraftingUIController& c) { c.SelectType(t); });
  }
  bind(shieldTypeButton, [](CraftingUIController& c) { c.SelectType(EquipmentSlotType::Shield); });
  for (const auto& [category, button] : weaponCategoryButtons) {
    const WeaponCategory k = category;
    bind(button, [k](CraftingUIController& c) { c.SelectWeaponType(k); });
  }
  for (const auto* buttons : {&armorRarityButtons, &weaponRarityButtons})
    for (const auto& [rarity, button] : *buttons) {
      const Rarity r = rarity;
      bind(button, [r](CraftingUIController& c) { c.SelectRarity(r); });
    }
  bind(armorCraftButton, [](CraftingUIController& c) { c.AttemptCraft(); });
  bind(weaponCraftButton, [](CraftingUIController& c) { c.AttemptCraft(); });
  bind(armorBackButton, [](CraftingUIController& c) { c.GoBack(); });
  bind(weaponBackButton, [](CraftingUIController& c) { c.GoBack(); });
  bind(closeCraftingWindowButton, [](CraftingUIController& c) { c.CloseCraftingWindow(); });
  bind(upgradeButton, [](CraftingUIController& c) { c.AttemptUpgrade(); });
}

// ================================================================ views

void CraftingUIController::OpenCraftingWindow() {
  SetShown(mainCraftingPanel, true);
  OpenWindows::SetOpen(*this, true);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIOpenSound();
  ShowCraftView();
  UpdateAllButtonStates();
  // Sent last, so a tutorial step that reacts to it finds the view and the button gates already
  // set up.
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::PanelOpened, "CraftingPanelOpened_ID");
}

void CraftingUIController::CloseCraftingWindow() {
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::ButtonPressed, "CraftingUI_CloseButton");
  for (const auto* panel : {&mainCraftingPanel, &upgradePanel, &categorySelectionPanel, &weaponCraftingPanel,
                            &armorCraftingPanel})
    SetShown(*panel, false);
  OpenWindows::SetOpen(*this, false);
}

bool CraftingUIController::IsOpen() const { return mainCraftingPanel && mainCraftingPanel->activeSelf(); }

void CraftingUIController::ShowCraftView() {
  currentView = ActiveView::Craft;
  SetShown(categorySelectionPanel, true);
  SetShown(armorCraftingPanel, false);
  SetShown(weaponCraftingPanel, false);
  SetShown(upgradePanel, false);
  ResetSelection();
  // ResetSelection has just written the placeholder lines; the text is emptied again because no
  // category is chosen at this point.
  if (engine::Text* t = currentResultInfoText.Get()) t->text = "";
  UpdateTabHighlights();
}

void CraftingUIController::SelectCategory(bool isWeapon) {
  SetShown(categorySelectionPanel, false);
  isWeaponPanelActive = isWeapon;
  if (engine::Text* t = craftGoldCostText.Get()) t->text = "";
  if (engine::Text* t = weaponCraftGoldCostText.Get()) t->text = "";
  SetShown(weaponCraftingPanel, isWeapon);
  SetShown(armorCraftingPanel, !isWeapon);
  // These must point at the chosen panel before ResetSelection below, which writes the result
  // text, rows and button through them. Set later, they would make the reset redraw the panel used
  // before.
  currentResourcesContainer = isWeapon ? weaponNeededResourcesContainer : armorNeededResourcesContainer;
  currentResultInfoText = isWeapon ? weaponResultInfoText : armorResultInfoText;
  currentCraftButton = isWeapon ? weaponCraftButton : armorCraftButton;
  ResetSelection();
}

void CraftingUIController::SelectType(EquipmentSlotType type) {
  selectedType = type;
  // Keeps a category from an earlier weapon choice from lingering. With the Weapon type itself
  // there is then no recipe until SelectWeaponType supplies a category.
  selectedWeaponCategory.reset();
  UpdateTypeHighlight();
  UpdateRecipeAndUI();
}

void CraftingUIController::SelectWeaponType(WeaponCategory category) {
  selectedType = EquipmentSlotType::Weapon;
  selectedWeaponCategory = category;
  UpdateTypeHighlight();
  UpdateRecipeAndUI();
}

void CraftingUIController::SelectRarity(Rarity rarity) {
  selectedRarity = rarity;
  UpdateRarityHighlight();
  UpdateRecipeAndUI();
}

// The recipe is null before the three updates run, which makes them show placeholder text, no rows
// and a disabled button. Highlights are cleared on both panels, whichever is active.
void CraftingUIController::ResetSelection() {
  selectedType.reset();
  selectedRarity.reset();
  selectedWeaponCategory.reset();
  currentRecipe = nullptr;
  ResetAllHighlights();
  UpdateResultPanel();
  UpdateResourceDisplay();
  UpdateCraftButton();
}

void CraftingUIController::GoBack() {
  // Acts just while the weapon or armour panel is open, so it has no effect on the category choice
  // itself.
  if ((weaponCraftingPanel && weaponCraftingPanel->activeSelf()) || (armorCraftingPanel && armorCraftingPanel->activeSelf()))
    ShowCategorySelection();
}

void CraftingUIController::ShowCategorySelection() {
  SetShown(categorySelectionPanel, true);
  SetShown(weaponCraftingPanel, false);
  SetShown(armorCraftingPanel, false);
  ResetSelection();
}

void CraftingUIController::UpdateTabHighlights() {
  SetShown(craftTabHighlight, currentView == ActiveView::Craft);
  SetShown(upgradeTabHighlight, currentView == ActiveView::Upgrade);
}

// ================================================================ recipe and costs

const CraftingRecipe* CraftingUIController::FindRecipe(EquipmentSlotType type, Rarity rarity) const {
  // The first match wins if two recipes share type and rarity. The result points into allRecipes,
  // so changing that vector while currentRecipe is set would leave the pointer dangling.
  for (const CraftingRecipe& recipe : allRecipes)
    if (recipe.resultSlotType == type && recipe.resultRarity == rarity) return &recipe;
  return nullptr;
}

// The caller adds this to 1, so 0.5 means half as much again. A value outside the four rarities
// gives 0, thus no surcharge.
float CraftingUIController::GetRarityGoldModifier(Rarity rarity) const {
  switch (rarity) {
    case Rarity::Common: return goldCostModifierCommon;
    case Rarity::Uncommon: return goldCostModifierUncommon;
    case Rarity::Rare: return goldCostModifierRare;
    case Rarity::Legendary: return goldCostModifierLegendary;
  }
  return 0;
}

// The base price follows the open panel and not the slot, so a shield made on the weapon panel
// uses the weapon base. Level 1 and below pay no level increase. With a base of 75, an increase of
// 0.25, level 5 and a rarity modifier of 0.25, the factor is 2, which gives 150; times 1.25 that
// is 187.5, rounded up to 188.
int CraftingUIController::CalculateGoldCostForCraft(Rarity rarity, int itemBaseLevel) const {
  if (!currentRecipe) return 0;
  // Single precision, each step rounded: at level 10 the factor 1.9 is held a little above 1.9.
  float g = static_cast<float>(isWeaponPanelActive ? baseGoldCostForWeaponCraft : baseGoldCostForArmorCraft);
  if (itemBaseLevel > 1) {
    float step = goldCostIncreasePerItemLevelCraft * static_cast<float>(itemBaseLevel - 1);
    float factor = step + 1.0f;
    g = factor * g;
  }
  float m = GetRarityGoldModifier(rarity) + 1.0f;
  float cost = g * m;
  return static_cast<int>(std::ceil(cost));
}

// Hero level 10 gives 8 to 11, and level 1 gives 1 to 2, as the lower end stops at 1. The result
// text and the roll in AttemptCraft both use this range, so they stay in step. The outer max keeps
// the upper end from falling below the lower one for a negative hero level.
std::pair<int, int> CraftingUIController::LevelRange(int heroLevel) {
  const int lo = std::max(1, heroLevel - 2);
  return {lo, std::max(lo, heroLevel + 1)};
}

void CraftingUIController::UpdateRecipeAndUI() {
  // Choices can come in any order; the recipe stays null until they are complete, or when none
  // matches. A weapon needs a category as well, though it plays no part in the lookup: it narrows
  // the item that AttemptCraft draws.
  if (!selectedType || !selectedRarity || (*selectedType == EquipmentSlotType::Weapon && !selectedWeaponCategory))
    currentRecipe = nullptr;
  else
    currentRecipe = FindRecipe(*selectedType, *selectedRarity);
  UpdateResultPanel();
  UpdateResourceDisplay();
  UpdateCraftButton();
}

void CraftingUIController::UpdateTypeHighlight() {
  if (isWeaponPanelActive) {
    HideAll(weaponTypeHighlights);
    HideAll(weaponCategoryHighlights);
    // On the weapon panel the shield is highlighted by slot type, the other choices by weapon
    // category.
    if (selectedType == EquipmentSlotType::Shield) ShowOne(weaponTypeHighlights, EquipmentSlotType::Shield);
    else if (selectedWeaponCategory) ShowOne(weaponCategoryHighlights, *selectedWeaponCategory);
  } else {
    HideAll(armorTypeHighlights);
    if (selectedType) ShowOne(armorTypeHighlights, *selectedType);
  }
}

void CraftingUIController::UpdateRarityHighlight() {
  const auto& highlights = isWeaponPanelActive ? weaponRarityHighlights : armorRarityHighlights;
  HideAll(highlights);
  if (selectedRarity) ShowOne(highlights, *selectedRarity);
}

void CraftingUIController::ResetAllHighlights() {
  HideAll(armorTypeHighlights);
  HideAll(armorRarityHighlights);
  HideAll(weaponRarityHighlights);
  HideAll(weaponTypeHighlights);
  HideAll(weaponCategoryHighlights);
}

std::string CraftingUIController::ResultInfo() const {
  if (!currentRecipe) return "TYPE: -\\nRARITY: -\\nLEVEL: -";
  std::string type = std::string("TYPE: ") + EquipmentSlotName(currentRecipe->resultSlotType);
  if (currentRecipe->resultSlotType == EquipmentSlotType::Weapon)
    type += std::string(" (") + (selectedWeaponCategory ? WeaponCategoryName(*selectedWeaponCategory) : "?") + ")";
  const auto [lo, hi] = LevelRange(CharacterControls::currentLevel);
  return type + "\\n" + "RARITY: " + RarityName(currentRecipe->resultRarity) + "\\n" + "LEVEL: " + std::to_string(lo) +
         "-" + std::to_string(hi);
}

void CraftingUIController::UpdateResultPanel() {
  if (engine::Text* t = currentResultInfoText.Get()) t->text = ResultInfo();
}

void CraftingUIController::UpdateResourceDisplay() {
  engine::GameObject* container = currentResourcesContainer.Get();
  if (!container) return;
  std::vector<engine::GameObject*> old;
  // Gathered into a list first, because detaching a child changes the container's children during
  // the walk.
  for (engine::Transform* child : container->transform().children()) old.push_back(&child->gameObject());
  for (engine::GameObject* go : old) {
    go->SetActive(false);
    // Detached as well as destroyed, so the container holds no old rows when the new ones are
    // spawned, whenever the destruction itself takes place.
    go->transform().SetParent(nullptr, false);
    world().Destroy(go);
  }
  spawnedResourceUIItems.clear();
  if (!currentRecipe || requiredResourcePrefab.empty()) return;
  SpawnResourceRows(*container, Needs(*currentRecipe, CharacterControls::currentLevel), spawnedResourceUIItems);
}

// Without a ResourceManager the rows show 0 owned. A need whose row cannot be spawned, or whose
// prefab has no RequiredResourceUI, is skipped, and the others still get theirs.
void CraftingUIController::SpawnResourceRows(engine::GameObject& container,
                                             const std::vector<std::pair<ResourceType, int>>& needs,
                                             std::vector<engine::Ref<engine::GameObject>>& spawnedList) {
  const ResourceManager* resources = ResourceManager::Instance();
  for (const auto& [kind, amount] : needs) {
    engine::GameObject* row = world().Instantiate(requiredResourcePrefab, {}, 0, &container.transform());
    if (!row) continue;
    auto* ui = row->GetComponent<RequiredResourceUI>();
    if (!ui) {
      world().Destroy(row);
      continue;
    }
    ui->Setup(kind, amount, resources ? resources->GetResource(kind) : 0);
    spawnedList.emplace_back(row);
  }
}

// Uses the same cost and amount calculations as AttemptCraft, so an enabled button and a craft
// agree as long as level and stock stay the same. A missing recipe or ResourceManager disables the
// button and sets the stored cost to 0.
void CraftingUIController::UpdateCraftButton() {
  engine::Button* button = currentCraftButton.Get();
  if (!button) return;
  engine::Text* gold = (isWeaponPanelActive ? weaponCraftGoldCostText : craftGoldCostText).Get();
  const ResourceManager* resources = ResourceManager::Instance();
  if (currentRecipe && resources &&
      !(currentRecipe->resultSlotType == EquipmentSlotType::Weapon && !selectedWeaponCategory)) {
    const int cost = CalculateGoldCostForCraft(currentRecipe->resultRarity, CharacterControls::currentLevel);
    currentCraftGoldCost = cost;
    bool enough = Vault::gold >= cost;
    for (const auto& [kind, amount] : currentRecipe->CalculateRequiredResources(CharacterControls::currentLevel))
      enough = enough && resources->HasEnoughResource(kind, amount);
    button->interactable = enough;
    if (gold) gold->text = cost > 0 ? std::to_string(cost) : "";
  } else {
    button->interactable = false;
    if (gold) gold->text = "";
    currentCraftGoldCost = 0;
  }
}

// ================================================================ the craft

void CraftingUIController::AttemptCraft() {
  // The item definition, gold and resources are tested before anything is paid, so an early return
  // leaves the player's goods untouched. They are worked out afresh because the button's state
  // dates from the last redraw.
  engine::Button* button = currentCraftButton.Get();
  ResourceManager* resources = ResourceManager::Instance();
  InventoryManager* inventory = InventoryManager::Instance();
  if (!button || !button->IsInteractable() || !currentRecipe || !resources || !inventory) return;
  const EquipmentSlotType slot = currentRecipe->resultSlotType;
  const Rarity rarity = currentRecipe->resultRarity;
  // Stays None for slots other than Weapon, which need no category choice.
  WeaponCategory category = WeaponCategory::None;
  if (slot == EquipmentSlotType::Weapon) {
    if (!selectedWeaponCategory) return;
    category = *selectedWeaponCategory;
  }
  if (!inventory->itemDatabase) return;
  const ItemData* definition = inventory->itemDatabase->GetRandomItemByCriteria(slot, rarity, category);
  if (!definition) {
    UpdateCraftButton();
    return;
  }
  // One reading of the hero's level serves the price, the resource amounts and the level roll, so
  // they agree within a craft.
  const int level = CharacterControls::currentLevel;
  const int cost = CalculateGoldCostForCraft(rarity, level);
  if (Vault::gold < cost) {
    UpdateCraftButton();
    return;
  }
  const std::map<ResourceType, int> needs = currentRecipe->CalculateRequiredResources(level);
  for (const auto& [kind, amount] : needs)
    if (!resources->HasEnoughResource(kind, amount)) {
      UpdateCraftButton();
      return;
    }
  // Declared outside the block, as the result is needed after the deferred save has gone out of
  // scope.
  InventoryItemInstance* item = nullptr;
  {
    // The gold, the resources and the new piece reach storage in one save.
    VoziDAZ::DeferredSave oneSave;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayPositiveEffect();
    Vault::MinusGold(cost);
    if (QuestManager* quests = QuestManager::Instance())
      quests->UpdateObjectiveProgress(ObjectiveType::CraftItem, "daily_equip", 1);
    for (const auto& [kind, amount] : needs) resources->SpendResource(kind, amount);
    const auto [lo, hi] = LevelRange(level);
    const int crafted = engine::Random::Range(lo, hi + 1);
    item = inventory->AddItem(definition, crafted, 1);
    if (!item) {
      // The refund uses the same cost and needs map as the payment, so it returns the amounts that
      // were taken. It runs inside the block, so payment and refund fall under the one deferred
      // save.
      Vault::PlusGold(cost);
      for (const auto& [kind, amount] : needs) resources->AddResource(kind, amount);
    } else {
      inventory->SaveInventoryData();
    }
  }
  if (!item) {
    UpdateResourceDisplay();
    return;
  }
  if (NewItemPopupController* popup = NewItemPopupController::Instance()) popup->ShowNewItem(item);
  // The owned amounts have gone down, so rows and button are redrawn. The selection stays, and the
  // same craft can be repeated at once if it can still be paid for.
  UpdateResourceDisplay();
  UpdateCraftButton();
}

// ================================================================ gates

void CraftingUIController::UpdateAllButtonStates() {
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  auto gate = [&](const engine::Ref<engine::Button>& button, const char* id) {
    // With no registry present nothing counts as locked, and the gated buttons are enabled.
    if (engine::Button* b = button.Get()) b->interactable = !registry || registry->IsFeatureUnlocked(id);
  };
  gate(craftTabButton, CraftTabFeatureID);
  gate(weaponCategoryButton, WeaponCategoryFeatureID);
  gate(armorCategoryButton, ArmorCategoryFeatureID);
  gate(closeCraftingWindowButton, CloseButtonFeatureID);
}

// The state is read back from the registry for all gated buttons, so the passed flag is not
// needed. Other feature ids are ignored.
void CraftingUIController::HandleFeatureLockStateChanged(const std::string& featureId, bool /*isUnlocked*/) {
  if (featureId == CraftTabFeatureID || featureId == WeaponCategoryFeatureID || featureId == ArmorCategoryFeatureID ||
      featureId == CloseButtonFeatureID)
    UpdateAllButtonStates();
}

}  // namespace game
