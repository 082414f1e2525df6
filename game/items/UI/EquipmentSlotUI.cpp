/*
 * Shows one worn item and opens the item panel for it when pressed. EquipItem and ClearSlot switch
 * between the filled and empty looks, and keep the held item, the button's state and its click
 * listener in step.
 */
#include "game/items/UI/EquipmentSlotUI.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/items/Inventory/InventoryItemInstance.hpp"
#include "game/items/UI/ItemInfoPanelUI.hpp"

namespace game {

// References that were assigned beforehand are kept; the others are looked up on the same object.
void EquipmentSlotUI::Awake() {
  if (!slotButton) slotButton = gameObject().GetComponent<engine::Button>();
  if (!slotBackground) slotBackground = gameObject().GetComponent<engine::Image>();
}

engine::Color EquipmentSlotUI::GetRarityColor(Rarity rarity) const {
  switch (rarity) {
    case Rarity::Common: return commonColor;
    case Rarity::Uncommon: return uncommonColor;
    case Rarity::Rare: return rareColor;
    case Rarity::Legendary: return legendaryColor;
  }
  return {0.5f, 0.5f, 0.5f, 1};
}

void EquipmentSlotUI::EquipItem(const std::shared_ptr<InventoryItemInstance>& item) {
  if (!item || !item->itemTypeData) {
    ClearSlot();
    return;
  }
  // An item for another slot type is ignored, and whatever the slot already shows stays.
  if (item->itemTypeData->equipSlot != slotType) return;
  currentItem_ = item;
  if (engine::Image* icon = itemIconImage.Get()) {
    icon->sprite = item->itemTypeData->itemIcon;
    icon->color = engine::Color(1, 1, 1, 1);
    icon->transform().SetLocalScale(equippedIconScale);
    icon->SetEnabled(static_cast<bool>(icon->sprite));
  }
  if (engine::Image* back = slotBackground.Get()) back->color = GetRarityColor(item->itemTypeData->itemRarity);
  if (engine::Button* b = slotButton.Get()) {
    // Dropping the previous listener first keeps one press from opening the panel several times
    // after repeated equips.
    if (hasClick_) b->onClick.RemoveListener(clickToken_);
    // The listener holds a Ref and checks it, so a press after the slot is gone does nothing.
    engine::Ref<EquipmentSlotUI> self(this);
    clickToken_ = b->onClick.AddListener([self] {
      if (EquipmentSlotUI* s = self.Get()) s->OnSlotClicked();
    });
    hasClick_ = true;
    b->interactable = true;
  }
}

void EquipmentSlotUI::ClearSlot() {
  currentItem_.reset();
  if (engine::Image* icon = itemIconImage.Get()) {
    icon->sprite = defaultIconSprite;
    icon->color = emptySlotColor;
    icon->transform().SetLocalScale(defaultIconScale);
    // Without a ghost picture the image is disabled.
    icon->SetEnabled(static_cast<bool>(defaultIconSprite));
  }
  if (engine::Image* back = slotBackground.Get()) back->color = emptySlotColor;
  if (engine::Button* b = slotButton.Get()) {
    if (hasClick_) b->onClick.RemoveListener(clickToken_);
    hasClick_ = false;
    b->interactable = false;
  }
}

void EquipmentSlotUI::OnSlotClicked() {
  std::shared_ptr<InventoryItemInstance> item = currentItem_;
  if (!item) return;
  if (ItemInfoPanelUI* panel = ItemInfoPanelUI::Instance()) panel->Show(item, true);
}

}  // namespace game
