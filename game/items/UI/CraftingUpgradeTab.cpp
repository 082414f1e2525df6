// The Forge window's Upgrade tab: the enhanceable items (worn ones first), the selected item's
// stars, its stats now and after the next level, the resource rows, the gold and the upgrade.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Format.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutRebuilder.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/EquipmentData.hpp"
#include "game/items/EnhancementManager.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/items/UI/CraftingUIController.hpp"
#include "game/items/UI/InventorySlotUI.hpp"
#include "game/items/UI/ItemInfoPanelUI.hpp"
#include "game/items/UI/RequiredResourceUI.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

namespace {

// An unset or dead reference is skipped, so a window laid out without one of these objects still
// works.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// The children are copied to a list first, because detaching one changes the very list being
// walked. Detaching also means that children spawned later in the same frame don't share the
// container with the old ones.
void DestroyChildren(engine::World& world, engine::GameObject& container) {
  std::vector<engine::GameObject*> old;
  for (engine::Transform* child : container.transform().children()) old.push_back(&child->gameObject());
  for (engine::GameObject* go : old) {
    // Off the layout at once; the object itself goes at the frame's end.
    go->SetActive(false);
    go->transform().SetParent(nullptr, false);
    world.Destroy(go);
  }
}

// Relative comparison: the tolerance is a millionth of the larger magnitude, so 100 and 105 differ
// (5 against about 0.0001). The tiny floor matters at zero, where the scaled tolerance is 0 and
// the strict "less than" would call 0 and 0 different.
bool RoughlyEqual(float v, float n) {
  const float scale = std::max(std::fabs(v), std::fabs(n));
  return std::fabs(n - v) < std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

}  // namespace

// The old selection is dropped before the list is rebuilt, then the first usable slot is selected
// as if it had been clicked, which fills the details.
void CraftingUIController::ShowUpgradeView() {
  currentView = ActiveView::Upgrade;
  SetShown(categorySelectionPanel, false);
  SetShown(armorCraftingPanel, false);
  SetShown(weaponCraftingPanel, false);
  SetShown(upgradePanel, true);
  selectedItemForUpgrade.reset();
  currentlySelectedUpgradeSlot = nullptr;
  PopulateUpgradeList();
  for (const engine::Ref<InventorySlotUI>& ref : upgradeListSlots) {
    InventorySlotUI* slot = ref.Get();
    engine::Button* button = slot ? slot->slotButton.Get() : nullptr;
    // A slot without a button still counts as usable; only a dead slot or one whose button is
    // disabled is passed over. The loop ends at the first usable slot.
    if (!slot || (button && !button->IsInteractable())) continue;
    if (slot->RepresentedItemInstance()) HandleUpgradeItemSelected(slot, slot->RepresentedItemInstance());
    break;
  }
  // Runs after the slots are spawned, so the new rows are placed now and not at a later layout
  // pass.
  if (engine::GameObject* content = upgradeScrollViewContent.Get())
    if (auto* rect = content->GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  UpdateTabHighlights();
}

// Rebuilds the slots from scratch. With the content object or a manager absent it returns before
// touching the old slots. It resets only the slot reference, which would point at a destroyed
// slot; selectedItemForUpgrade is left as it is, so AttemptUpgrade can call this and keep its
// item.
void CraftingUIController::PopulateUpgradeList() {
  engine::GameObject* content = upgradeScrollViewContent.Get();
  InventoryManager* inventory = InventoryManager::Instance();
  if (!content || !inventory || !EnhancementManager::Instance()) return;
  for (const engine::Ref<InventorySlotUI>& ref : upgradeListSlots)
    if (InventorySlotUI* slot = ref.Get()) {
      slot->gameObject().SetActive(false);
      slot->transform().SetParent(nullptr, false);
      world().Destroy(&slot->gameObject());
    }
  upgradeListSlots.clear();
  currentlySelectedUpgradeSlot = nullptr;
  // Worn pieces first (in slot order), then the bag in its order.
  std::vector<std::shared_ptr<InventoryItemInstance>> candidates;
  for (const auto& [slot, item] : inventory->equippedItems)
    if (item) candidates.push_back(item);
  // Duplicates are found by pointer, not by item type: a worn piece that is also in the bag
  // appears once, at its worn position, while two separate copies of the same sword both appear.
  for (const auto& item : inventory->inventoryItems)
    if (item && std::find(candidates.begin(), candidates.end(), item) == candidates.end()) candidates.push_back(item);
  // Tested after the old slots are removed, so with no template the list ends up empty rather than
  // outdated.
  if (upgradeItemSlotPrefab.empty()) return;
  for (const auto& item : candidates) {
    if (!EnhancementManager::CanBeEnhanced(item.get())) continue;
    engine::GameObject* go = world().Instantiate(upgradeItemSlotPrefab, {}, 0, &content->transform());
    if (!go) continue;
    auto* slot = go->GetComponent<InventorySlotUI>();
    if (!slot) continue;
    slot->DisplayItem(item, true);
    upgradeListSlots.emplace_back(slot);
    if (engine::Button* button = slot->slotButton.Get()) {
      engine::Ref<CraftingUIController> self(this);
      engine::Ref<InventorySlotUI> slotRef(slot);
      // The listener holds the item weakly, so a list button doesn't keep an item alive. A click
      // after the item or the window has gone does nothing; if just the slot has gone, the item is
      // still selected, without a highlight.
      std::weak_ptr<InventoryItemInstance> weak = item;
      button->onClick.AddListener([self, slotRef, weak] {
        CraftingUIController* c = self.Get();
        std::shared_ptr<InventoryItemInstance> chosen = weak.lock();
        if (c && chosen) c->HandleUpgradeItemSelected(slotRef.Get(), chosen);
      });
    }
    SetShown(slot->highlightOverlay, false);
  }
}

// Clears each listed slot's highlight before lighting the chosen one, so at most one is lit. The
// slot may be null or lack an overlay: then no slot is recorded, but the item is selected all the
// same.
void CraftingUIController::HandleUpgradeItemSelected(InventorySlotUI* selectedSlot,
                                                     const std::shared_ptr<InventoryItemInstance>& item) {
  for (const engine::Ref<InventorySlotUI>& ref : upgradeListSlots)
    if (InventorySlotUI* slot = ref.Get()) SetShown(slot->highlightOverlay, false);
  if (selectedSlot && selectedSlot->highlightOverlay) {
    selectedSlot->highlightOverlay->SetActive(true);
    currentlySelectedUpgradeSlot = selectedSlot;
  }
  SelectItemForUpgrade(item);
}

// A null item is ignored and the previous selection stays; it is not a way to clear the panel.
void CraftingUIController::SelectItemForUpgrade(const std::shared_ptr<InventoryItemInstance>& item) {
  if (!item) return;
  selectedItemForUpgrade = item;
  if (engine::Image* icon = selectedItemIcon.Get()) {
    icon->sprite = item->itemTypeData ? item->itemTypeData->itemIcon : nullptr;
    icon->SetEnabled(true);
  }
  if (engine::Text* name = selectedItemNameLevelText.Get()) name->text = item->GetDisplayName();
  UpdateEnhancementDetails();
}

// Redraws the whole detail side from selectedItemForUpgrade. It serves both a new selection and a
// finished upgrade, so it reads the level and name from the item again each time.
void CraftingUIController::UpdateEnhancementDetails() {
  const InventoryItemInstance* item = selectedItemForUpgrade.get();
  if (!item) {
    if (engine::Image* icon = selectedItemIcon.Get()) icon->SetEnabled(false);
    if (engine::Text* t = selectedItemNameLevelText.Get()) t->text = "";
    if (engine::Text* t = selectedItemEnhancementText.Get()) t->text = "";
    // Any level of 0 or less removes the old stars and adds none.
    UpdateEnhancementStars(-1);
    if (engine::Text* t = statsComparisonText.Get()) t->text = "";
    ClearResourceContainer(upgradeResourcesContainer, &spawnedUpgradeResourceUIItems);
    if (engine::Button* b = upgradeButton.Get()) b->interactable = false;
    if (engine::Text* t = upgradeGoldCostText.Get()) t->text = "";
    currentUpgradeGoldCost = 0;
    return;
  }
  // Levels up to 3 can still rise, so 3 shows as "+3"; from 4 on the text reads MAX. The same
  // "above 3" test is used for the stats, the resource rows, the price and the button label, so
  // change them together.
  const int e = item->EnhancementLevel;
  if (engine::Image* icon = selectedItemIcon.Get()) icon->SetEnabled(true);
  if (engine::Text* t = selectedItemNameLevelText.Get()) t->text = item->GetDisplayName();
  if (engine::Text* t = selectedItemEnhancementText.Get())
    t->text = e > 3 ? std::string("Upgrade Level: MAX")
                    : "Upgrade Level: <color=#F1FF81>+" + std::to_string(e) + "</color> / <color=#74FF00>+" +
                          std::to_string(EnhancementManager::MAX_ENHANCEMENT_LEVEL) + "</color>";
  UpdateEnhancementStars(e);
  UpdateStatsComparisonText();
  UpdateUpgradeResourceDisplay();
  UpdateUpgradeButtonState();
}

// The old stars go first, then one is spawned per level, capped at MAX_ENHANCEMENT_LEVEL however
// high the item's level is.
void CraftingUIController::UpdateEnhancementStars(int level) {
  engine::GameObject* container = enhancementStarsContainer.Get();
  if (!container) return;
  DestroyChildren(world(), *container);
  if (level <= 0 || enhancementStarPrefab.empty()) return;
  for (int i = 0; i < std::min(level, EnhancementManager::MAX_ENHANCEMENT_LEVEL); ++i)
    world().Instantiate(enhancementStarPrefab, {}, 0, &container->transform());
}

// Writes one line per stat the item has now, as "name: now -> next". The current value comes from
// the item; the next one is worked out here, so its formula must agree with the one behind
// GetEffectiveStats.
void CraftingUIController::UpdateStatsComparisonText() {
  engine::Text* text = statsComparisonText.Get();
  const InventoryItemInstance* item = selectedItemForUpgrade.get();
  if (!text || !item) return;
  const int e = item->EnhancementLevel;
  if (e > 3) {
    text->text = "Maximum enhancement level reached.";
    return;
  }
  const StatMap now = item->GetEffectiveStats();
  StatMap next;
  // If the type data is null or not EquipmentData, the cast gives null, "next" stays empty and
  // each line ends in "?".
  if (const auto* equipment = dynamic_cast<const EquipmentData*>(item->itemTypeData)) {
    // Each level adds 5% of the base stats, not compounded: going from +2 to +3 gives 3 x 0.05 + 1
    // = 1.15, so a base of 40 becomes 46.
    const float factor = static_cast<float>(e + 1) * 0.05f + 1.0f;
    for (const auto& [type, value] : equipment->GetBaseStats(item->level)) next.Set(type, value * factor);
  }
  std::string out;
  for (const auto& [type, v] : now) {
    out += FormatStatName(type) + ": <color=#F7FF7B>" + FormatStatValue(type, v) + "</color> -> ";
    if (next.Has(type)) {
      const float n = next.Get(type);
      // A value that doesn't really change, such as 0, stays uncoloured.
      const bool same = RoughlyEqual(v, n);
      out += (same ? "" : "<color=green>") + FormatStatValue(type, n) + (same ? "" : "</color>");
    } else {
      out += "?";
    }
    out += "\n";
  }
  text->text = out;
}

// The rows are cleared before the tests, so an item at its top level, or one without a cost,
// leaves no rows of the previous item behind.
void CraftingUIController::UpdateUpgradeResourceDisplay() {
  ClearResourceContainer(upgradeResourcesContainer, &spawnedUpgradeResourceUIItems);
  engine::GameObject* container = upgradeResourcesContainer.Get();
  const InventoryItemInstance* item = selectedItemForUpgrade.get();
  const EnhancementManager* enhancement = EnhancementManager::Instance();
  if (!container || !item || requiredResourcePrefab.empty() || !enhancement || item->EnhancementLevel > 3) return;
  const auto cost = enhancement->GetEnhancementCost(item);
  if (!cost || cost->empty()) return;
  SpawnResourceRows(*container, *cost, spawnedUpgradeResourceUIItems);
}

// Sets the button, the gold text and currentUpgradeGoldCost together. The button needs both the
// resources, which EnhancementManager judges from the item, and the gold, whose price this class
// calculates.
void CraftingUIController::UpdateUpgradeButtonState() {
  engine::Button* button = upgradeButton.Get();
  engine::Text* gold = upgradeGoldCostText.Get();
  const EnhancementManager* enhancement = EnhancementManager::Instance();
  if (!button || !enhancement) {
    if (gold) gold->text = "";
    currentUpgradeGoldCost = 0;
    return;
  }
  const InventoryItemInstance* item = selectedItemForUpgrade.get();
  if (item && EnhancementManager::CanBeEnhanced(item)) {
    const bool affordable = enhancement->CanAffordEnhancement(item);
    currentUpgradeGoldCost = CalculateGoldCostForUpgrade(item);
    button->interactable = affordable && Vault::gold >= currentUpgradeGoldCost;
    if (gold) gold->text = std::to_string(currentUpgradeGoldCost);
  } else {
    currentUpgradeGoldCost = 0;
    button->interactable = false;
    if (gold) gold->text = "";
  }
  // Done for both branches, because an item that can't be enhanced may need the "Max Level" label.
  if (engine::Text* label = button->gameObject().GetComponentInChildren<engine::Text>(true))
    label->text = UpgradeButtonLabel();
}

std::string CraftingUIController::UpgradeButtonLabel() const {
  return selectedItemForUpgrade && selectedItemForUpgrade->EnhancementLevel > 3 ? "Max Level" : "Upgrade";
}

// The list holds references to the container's children, so both are emptied together. A null list
// is allowed, and the list is cleared even when the container is gone.
void CraftingUIController::ClearResourceContainer(const engine::Ref<engine::GameObject>& container,
                                                  std::vector<engine::Ref<engine::GameObject>>* spawnedList) {
  if (engine::GameObject* go = container.Get()) DestroyChildren(world(), *go);
  if (spawnedList) spawnedList->clear();
}

// With the default costs, level 1 at +2 costs 100 x 1.5 = 150. At level 10 and +0 the tiny excess
// in 1.9 survives the multiplication and the rounding up makes it 191, not 190. Reordering the
// steps or using double can therefore change prices.
int CraftingUIController::CalculateGoldCostForUpgrade(const InventoryItemInstance* itemInstance) const {
  if (!itemInstance || itemInstance->EnhancementLevel > 3) return 0;
  // Single precision, each step rounded: at level 10 the factor 1.9 is held a little above 1.9.
  float g = static_cast<float>(baseGoldCostForUpgrade);
  // Level 1 and below pay the plain base; without the test, level 0 would get a discount.
  if (itemInstance->level > 1) {
    const float step = goldCostIncreasePerItemLevelUpgrade * static_cast<float>(itemInstance->level - 1);
    const float factor = step + 1.0f;
    g = factor * g;
  }
  const float enhancementStep = goldCostIncreasePerEnhancementLevel * static_cast<float>(itemInstance->EnhancementLevel);
  const float factor = enhancementStep + 1.0f;
  const float price = g * factor;
  return static_cast<int>(std::ceil(price));
}

// Tests everything again instead of relying on the button's state, since gold, resources or the
// item may have changed since it was last drawn.
void CraftingUIController::AttemptUpgrade() {
  // Reported on every press, before the tests: a tutorial step may wait for the press itself.
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::ButtonPressed, UpgradeItemButtonID);
  InventoryItemInstance* item = selectedItemForUpgrade.get();
  EnhancementManager* enhancement = EnhancementManager::Instance();
  if (!item || !enhancement || !EnhancementManager::CanBeEnhanced(item) || !enhancement->CanAffordEnhancement(item))
    return;
  // Calculated afresh, so the charge matches the item's present level and not the last displayed
  // price.
  const int price = CalculateGoldCostForUpgrade(item);
  // Declared outside the block because the result is needed after the deferred save has gone out
  // of scope.
  bool enhanced = false;
  {
    // The gold, the resources and the new level reach storage in one save.
    VoziDAZ::DeferredSave oneSave;
    // The gold test comes first and short-circuits: with too little gold, the enhancement isn't
    // attempted and nothing is spent.
    enhanced = Vault::gold >= price && enhancement->AttemptEnhanceItem(item, price);
    if (enhanced)
      if (InventoryManager* inventory = InventoryManager::Instance()) inventory->SaveInventoryData();
  }
  if (!enhanced) {
    UpdateUpgradeButtonState();
    return;
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayPositiveEffect();
  // The item now has a new level, so its stars, stats, rows and next price are redrawn; the list
  // is rebuilt at the end for the same reason.
  UpdateEnhancementDetails();
  if (QuestManager* quests = QuestManager::Instance())
    quests->UpdateObjectiveProgress(ObjectiveType::UpgradeItem, "daily_upgrade", 1);
  PopulateUpgradeList();
}

// Uses the item info panel's names, so a stat reads the same in both places.
std::string CraftingUIController::FormatStatName(StatType type) { return ItemInfoPanelUI::FormatStatName(type); }

// Chances and critical damage are already in percent units, so 12.5 gives "12.5%". Speeds are
// fractions and are scaled first: 0.15 gives "+15%", -0.1 gives "-10%" and 0 gives "0%". Other
// stats get one decimal and no unit.
std::string CraftingUIController::FormatStatValue(StatType type, float value) {
  switch (type) {
    case StatType::DodgeChance:
    case StatType::BlockChance:
    case StatType::CritChance:
    case StatType::CritDamage:
      return engine::FormatNumber(value, "F1") + "%";
    case StatType::AttackSpeed:
    case StatType::MovementSpeed:
      return engine::FormatNumber(value * 100.0f, "+#;-#;0") + "%";
    default:
      return engine::FormatNumber(value, "F1");
  }
}

}  // namespace game
