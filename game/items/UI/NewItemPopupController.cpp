/*
 * Fills and shows the popup for one item at a time. Items arrive through ShopManager's purchase
 * event or by a direct ShowNewItem call, as the potion window makes after a brew. ShowNewItem
 * writes the texts and icon and starts FadeIn; ClosePopup stops the fade and hides the panel.
 * Showing, closing and destruction also report to OpenWindows, so those three must stay in step.
 */
#include "game/items/UI/NewItemPopupController.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/Format.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/items/Data/ArmorData.hpp"
#include "game/items/Data/EquipmentData.hpp"
#include "game/items/Data/KeyItemData.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Inventory/InventoryItemInstance.hpp"
#include "game/items/Items/KeyAffixDatabase.hpp"
#include "game/items/Shop/ShopManager.hpp"

namespace game {

namespace {

// The popup shows slot and weapon kinds in capitals.
std::string SlotName(EquipmentSlotType slot) { return engine::ToUpperInvariant(EquipmentSlotName(slot)); }
std::string CategoryName(WeaponCategory category) { return engine::ToUpperInvariant(WeaponCategoryName(category)); }

// Drops the line breaks the description builder leaves at the end. The cast matters because
// isspace is undefined for a negative char.
std::string TrimEnd(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

// Gives the RRGGBB part of a colour tag and drops alpha. The default legendary colour {1,
// 0.92156863, 0.015686275} becomes 255, 235, 4 and so FFEB04; the clamp keeps a channel outside 0
// to 1 at two digits.
std::string Hex6(engine::Color c) {
  auto byte = [](float v) { return std::clamp(engine::RoundToInt(v * 255.0f), 0, 255); };
  return engine::Format("{0:X2}{1:X2}{2:X2}", byte(c.r), byte(c.g), byte(c.b));
}

}  // namespace

void NewItemPopupController::Awake() {
  // A popup that fails the claim stops here, with its panel untouched and nothing wired.
  if (!instance_.Claim(*this, InstanceLife::Scene)) return;
  if (engine::GameObject* panel = popupPanel.Get()) {
    engine::CanvasGroup* group = panel->GetComponent<engine::CanvasGroup>();
    if (!group) group = panel->AddComponent<engine::CanvasGroup>();
    canvasGroup = group;
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
    panel->SetActive(false);
  }
  engine::Ref<NewItemPopupController> self(this);
  if (engine::Button* close = closeButton.Get())
    close->onClick.AddListener([self] {
      if (NewItemPopupController* p = self.Get()) p->ClosePopup();
    });
  TrySubscribeToShopEvent();
}

// Second try for a shop that had no instance yet when Awake ran.
void NewItemPopupController::Start() {
  if (!subscribedToShopEvent) TrySubscribeToShopEvent();
}

void NewItemPopupController::OnDestroy() {
  // Removes from the shop that was subscribed to, kept in shop_, since Instance() may by now be
  // another or none.
  if (ShopManager* shop = shop_.Get(); shop && subscribedToShopEvent) shop->OnItemPurchased.Remove(purchaseToken_);
  OpenWindows::SetOpen(*this, false);
  instance_.Release(*this);
}

void NewItemPopupController::TrySubscribeToShopEvent() {
  ShopManager* shop = ShopManager::Instance();
  if (!shop || subscribedToShopEvent) return;
  shop_ = shop;
  engine::Ref<NewItemPopupController> self(this);
  purchaseToken_ = shop->OnItemPurchased.Add([self](InventoryItemInstance* item) {
    if (NewItemPopupController* p = self.Get()) p->HandleItemPurchased(item);
  });
  subscribedToShopEvent = true;
}

void NewItemPopupController::HandleItemPurchased(InventoryItemInstance* purchasedItem) {
  if (purchasedItem) ShowNewItem(purchasedItem);
}

engine::Color NewItemPopupController::ColorOf(Rarity rarity) const {
  switch (rarity) {
    case Rarity::Common: return commonColor;
    case Rarity::Uncommon: return uncommonColor;
    case Rarity::Rare: return rareColor;
    case Rarity::Legendary: return legendaryColor;
  }
  return defaultBackgroundColor;
}

// Weapons and armour get a prefix before their category or slot, a shield stands alone as SHIELD,
// and other equipment shows its bare slot, or EQUIPMENT when it has none.
std::string NewItemPopupController::GetEquipmentTypeDescription(const ItemData& data) {
  if (auto* weapon = dynamic_cast<const WeaponData*>(&data))
    return weapon->category == WeaponCategory::Shield ? "SHIELD" : std::string("WEAPON - ") + CategoryName(weapon->category);
  if (dynamic_cast<const ArmorData*>(&data)) return std::string("ARMOR - ") + SlotName(data.equipSlot);
  return data.equipSlot == EquipmentSlotType::None ? "EQUIPMENT" : SlotName(data.equipSlot);
}

std::string NewItemPopupController::NameFor(const InventoryItemInstance& item) const {
  if (item.IsKey()) return "RIFT KEY";
  return engine::ToUpperInvariant(item.itemTypeData->itemName);
}

// itemTypeData must be set; ShowNewItem checks it before coming here. Keys are handled first, then
// equipment, and the rest show their authored description. A level 5 key without affixes builds
// "Level: 5" and two line breaks, which TrimEnd removes.
std::string NewItemPopupController::DescriptionFor(const InventoryItemInstance& item) const {
  const ItemData& d = *item.itemTypeData;
  if (item.IsKey()) {
    std::string text = "Level: " + std::to_string(item.level) + "\n\n";
    // An affix list may hold None entries, so the heading appears only when at least one real
    // affix follows it.
    if (std::any_of(item.positiveKeyAffixes.begin(), item.positiveKeyAffixes.end(),
                    [](PositiveKeyAffix a) { return a != PositiveKeyAffix::None; })) {
      text += "<color=#9CFF5C>POSITIVE AFFIXES:</color>\n";
      for (PositiveKeyAffix a : item.positiveKeyAffixes)
        if (a != PositiveKeyAffix::None) text += "- " + KeyAffixDatabase::GetAffixInfo(a).description + "\n";
      text += "\n";
    }
    if (std::any_of(item.negativeKeyAffixes.begin(), item.negativeKeyAffixes.end(),
                    [](NegativeKeyAffix a) { return a != NegativeKeyAffix::None; })) {
      text += "<color=#FF5A5A>NEGATIVE AFFIXES:</color>\n";
      for (NegativeKeyAffix a : item.negativeKeyAffixes)
        if (a != NegativeKeyAffix::None) text += "- " + KeyAffixDatabase::GetAffixInfo(a).description + "\n";
    }
    return TrimEnd(text);
  }
  if (dynamic_cast<const EquipmentData*>(&d)) {
    std::string text = "Level: " + std::to_string(item.level) + "\n" + GetEquipmentTypeDescription(d) + "\n";
    text += "Rarity: <color=#" + Hex6(ColorOf(d.itemRarity)) + ">" + RarityName(d.itemRarity) + "</color>";
    return TrimEnd(text);
  }
  return d.description;
}

bool NewItemPopupController::IsShown() const { return popupPanel && popupPanel->activeSelf(); }

void NewItemPopupController::ShowNewItem(const InventoryItemInstance* itemInstance) {
  if (!itemInstance || !itemInstance->itemTypeData || !popupPanel) return;
  const InventoryItemInstance& item = *itemInstance;
  const ItemData& d = *item.itemTypeData;
  if (engine::Text* t = titleText.Get()) t->text = "NEW ITEM!";
  if (engine::Image* icon = itemIconImage.Get()) {
    icon->sprite = d.itemIcon;
    // Without a sprite the image is switched off rather than left as a blank icon.
    icon->SetEnabled(static_cast<bool>(d.itemIcon));
    icon->transform().SetLocalScale(item.IsKey()                             ? engine::Vector3{0.3f, 0.53f, 1}
                                    : dynamic_cast<const PotionData*>(&d) ? engine::Vector3{0.5f, 0.5f, 1}
                                                                          : engine::Vector3{1, 1, 1});
  }
  // Keys take the rare colour whatever their data's rarity says.
  if (engine::Image* back = itemIconBackground.Get()) back->color = item.IsKey() ? rareColor : ColorOf(d.itemRarity);
  if (engine::Text* t = itemNameText.Get()) t->text = NameFor(item);
  if (engine::Text* t = descriptionOrLevelText.Get()) t->text = DescriptionFor(item);
  popupPanel->SetActive(true);
  OpenWindows::SetOpen(*this, true);
  // A second item may arrive during a fade; the old routine has to stop or both would write the
  // alpha.
  if (fade_) StopRoutine(fade_);
  fade_ = StartRoutine(FadeIn());
}

// Alpha follows elapsed time over duration: with 0.3 s and frames of 0.15 s it is 0.5, then 1. A
// duration of 0 skips the loop, and with it the division. The group is fetched again after a wait
// because it may have been destroyed meanwhile.
engine::Routine NewItemPopupController::FadeIn() {
  engine::CanvasGroup* group = canvasGroup.Get();
  if (!group) co_return;
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  float elapsed = 0;
  while (elapsed < fadeInDuration) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    if (engine::CanvasGroup* g = canvasGroup.Get()) g->alpha = std::clamp(elapsed / fadeInDuration, 0.0f, 1.0f);
  }
  if (engine::CanvasGroup* g = canvasGroup.Get()) {
    g->alpha = 1;
    g->interactable = true;
    g->blocksRaycasts = true;
  }
}

void NewItemPopupController::ClosePopup() {
  // Stopped first, as a fade still running would raise the alpha and turn input back on after the
  // close.
  if (fade_) StopRoutine(fade_);
  if (engine::CanvasGroup* g = canvasGroup.Get()) {
    g->alpha = 0;
    g->interactable = false;
    g->blocksRaycasts = false;
  }
  if (popupPanel) popupPanel->SetActive(false);
  OpenWindows::SetOpen(*this, false);
}

}  // namespace game
