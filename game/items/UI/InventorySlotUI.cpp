/*
 * Draws an inventory item in a grid slot and reacts to presses on it. DisplayItem is the central
 * step: it stores the item, renames the slot for the tutorial and sets colour, icon and texts,
 * with an empty look when there is no item data. OnSlotClicked then works from the stored item.
 */
#include "game/items/UI/InventorySlotUI.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Inventory/InventoryItemInstance.hpp"
#include "game/items/UI/ItemInfoPanelUI.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"

namespace game {

// An item id "sword" gives the tutorial id "InventorySlot_sword"; an empty item id gives an empty
// tutorial id, without the bare prefix.
void InventorySlotTutorialLinker::SetAssociatedItemID(const std::string& itemID) {
  associatedItemID = itemID;
  tutorialID = itemID.empty() ? std::string() : IdPrefix + itemID;
  // The slot's target for the tutorial's pointer, registered again under its new id.
  if (!itemID.empty()) TutorialTargetableElement::Tag(gameObject(), tutorialID)->AssociatedItemID = itemID;
}

void InventorySlotUI::Awake() {
  if (!tutorialLinker) tutorialLinker = gameObject().GetComponent<InventorySlotTutorialLinker>();
  if (!slotButton) slotButton = gameObject().GetComponent<engine::Button>();
  // Remembers the text's own colour so that DisplayItem can restore it after a slot has shown
  // "MAX" in another colour.
  if (engine::Text* q = quantityText.Get()) quantityOriginalColor = q->color;
  engine::Ref<InventorySlotUI> self(this);
  if (engine::Button* b = slotButton.Get())
    b->onClick.AddListener([self] {
      if (InventorySlotUI* s = self.Get()) s->OnSlotClicked();
    });
}

engine::Color InventorySlotUI::GetRarityColor(Rarity rarity) const {
  switch (rarity) {
    case Rarity::Common: return commonColor;
    case Rarity::Uncommon: return uncommonColor;
    case Rarity::Rare: return rareColor;
    case Rarity::Legendary: return legendaryColor;
  }
  return defaultSlotColor;
}

// Counts a consumable as a health potion if it heals by percentage or restores more than 0 health.
// Null items and items without data give false.
bool InventorySlotUI::IsHealthPotion(const InventoryItemInstance* item) {
  if (!item || !item->itemTypeData || item->itemTypeData->itemType != ItemType::Consumable) return false;
  auto* c = dynamic_cast<const ConsumableData*>(item->itemTypeData);
  return c && (c->usePercentageHealing || c->healthRestoreAmount > 0);
}

// Slots are reused, so each branch also resets what an earlier item may have left behind: sprite,
// scale, texts and quantity colour.
void InventorySlotUI::DisplayItem(const std::shared_ptr<InventoryItemInstance>& item, bool isForUpgradeList) {
  represented_ = item;
  if (InventorySlotTutorialLinker* linker = tutorialLinker.Get())
    linker->SetAssociatedItemID(item && item->itemTypeData ? item->itemTypeData->itemID : std::string());
  if (highlightOverlay) highlightOverlay->SetActive(false);
  const ItemData* d = item ? item->itemTypeData : nullptr;
  if (engine::Image* back = slotBackground.Get()) back->color = d ? GetRarityColor(d->itemRarity) : defaultSlotColor;
  engine::Image* icon = itemIconImage.Get();
  engine::Text* level = levelText.Get();
  engine::Text* quantity = quantityText.Get();
  // From here on an item with no data is treated like no item; past this block both item and d are
  // set.
  if (!d) {
    if (icon) {
      icon->SetEnabled(false);
      icon->sprite = nullptr;
      icon->transform().SetLocalScale(defaultIconScale);
    }
    if (level) level->text = "";
    if (quantity) {
      quantity->text = "";
      quantity->color = quantityOriginalColor;
    }
    return;
  }
  const bool healthPotion = IsHealthPotion(item.get());
  if (icon) {
    if (d->itemIcon) {
      icon->sprite = d->itemIcon;
      icon->SetEnabled(true);
      // The key test comes first, then potions, whether they are PotionData or healing
      // consumables; the rest use the default scale.
      icon->transform().SetLocalScale(d->itemType == ItemType::Key ? keyIconScale
                                      : (dynamic_cast<const PotionData*>(d) || healthPotion) ? potionIconScale
                                                                                             : defaultIconScale);
    } else {
      icon->sprite = nullptr;
      icon->SetEnabled(false);
      icon->transform().SetLocalScale(defaultIconScale);
    }
  }
  // Health potions hide their level in the inventory but show it in the upgrade list, so a level 3
  // potion reads "" or "Lvl.3".
  if (level) level->text = healthPotion && !isForUpgradeList ? "" : "Lvl." + std::to_string(item->level);
  if (quantity) {
    quantity->color = quantityOriginalColor;
    if (isForUpgradeList) {
      // In the upgrade list this text shows enhancement instead of quantity: nothing at 0, "+2" at
      // 2, "MAX" from the maximum up.
      if (item->EnhancementLevel >= InventoryItemInstance::MaxEnhancementLevel) {
        quantity->text = "MAX";
        quantity->color = maxEnhancementColor;
      } else {
        quantity->text = item->EnhancementLevel > 0 ? "+" + std::to_string(item->EnhancementLevel) : "";
      }
    } else {
      // A single item shows no number; a stack of 2 shows "2".
      quantity->text = item->quantity >= 2 ? std::to_string(item->quantity) : "";
    }
  }
}

// Passing null takes the empty branch of DisplayItem, which blanks the icon and texts.
void InventorySlotUI::ClearSlot() {
  DisplayItem(nullptr, false);
  if (engine::Image* back = slotBackground.Get()) back->color = defaultSlotColor;
  represented_.reset();
  if (InventorySlotTutorialLinker* linker = tutorialLinker.Get()) linker->SetAssociatedItemID("");
  if (highlightOverlay) highlightOverlay->SetActive(false);
}

void InventorySlotUI::OnSlotClicked() {
  // The local copy keeps the item alive even if the calls below cause the slot to be cleared.
  std::shared_ptr<InventoryItemInstance> item = represented_;
  if (!item || !item->itemTypeData) return;
  // An active tutorial hears of the press before the item panel opens.
  if (TutorialManager* tutorial = TutorialManager::Instance(); tutorial && tutorial->isTutorialActive)
    tutorial->Notify_SpecificItemClicked(item->itemTypeData->itemID);
  if (ItemInfoPanelUI* panel = ItemInfoPanelUI::Instance()) panel->Show(item, false);
}

void InventorySlotUI::SetSlotInteractable(bool isInteractable) {
  if (engine::Button* b = slotButton.Get()) b->interactable = isInteractable;
}

}  // namespace game
