/*
 * Draws the shop's stock and passes purchases on to the shop manager. The window rebuilds its
 * slots from the manager's current offers whenever it opens and whenever the stock refreshes, and
 * each slot then fills itself from one offer. After a successful purchase the slot has the window
 * redraw the gold and then redraws itself. Gold is read from Vault at each draw, so no copy is
 * kept here. Between rebuilds, Update only rewrites the countdown.
 */
#include "game/items/UI/ShopUIManager.hpp"

#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Data/ResourceData.hpp"
#include "game/items/Shop/ShopManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

// ================================================================ slot

void ShopSlotUI::Awake() {
  // DisplayItem switches this button together with the buy button, and skips it as long as the
  // reference is empty.
  slotRootButton = gameObject().GetComponent<engine::Button>();
  if (checkMark) checkMark->SetActive(false);
}

engine::Color ShopSlotUI::RarityColor(Rarity rarity) const {
  switch (rarity) {
    case Rarity::Common: return commonColor;
    case Rarity::Uncommon: return uncommonColor;
    case Rarity::Rare: return rareColor;
    case Rarity::Legendary: return legendaryColor;
  }
  // Reached only for a value outside the four cases above.
  return defaultFrameColor;
}

// Redraws the whole slot, so it can be called again at any time. A fixed offer is read from its
// own fields, a dynamic one from the entry the manager resolved for it. A null offer, or a dynamic
// one with no resolved item, hides the slot.
void ShopSlotUI::DisplayItem(const ShopItemData* shopItem) {
  currentShopItem = shopItem;
  // Cleared before anything else so that a slot reused for a fixed offer does not keep the ID of
  // an earlier dynamic one.
  currentResolvedInstanceID.clear();
  if (!shopItem) {
    gameObject().SetActive(false);
    return;
  }
  ShopManager* shop = ShopManager::Instance();
  std::string name, subtitle;
  engine::SpritePtr icon;
  int price = 0, quantity = 1;
  bool soldOut = false, equipmentLook = false;
  engine::Color frame = defaultFrameColor;
  const bool dynamic = shopItem->itemType == ShopItemType::DynamicEquipmentSlot;
  if (dynamic) {
    // The entry is found by the offer's shopItemID. A non-null entry also proves that shop is
    // non-null, which is why shop is used unchecked further down.
    const ResolvedShopEntry* entry = shop ? shop->GetResolvedShopEntry(shopItem->shopItemID) : nullptr;
    if (!entry || !entry->BaseItem) {
      gameObject().SetActive(false);
      return;
    }
    name = entry->DisplayNameInShop;
    icon = entry->BaseItem->itemIcon;
    price = entry->CalculatedPrice;
    subtitle = "LVL. " + std::to_string(entry->OfferedLevel);
    soldOut = shop->IsDynamicItemPurchased(entry->InstanceID);
    currentResolvedInstanceID = entry->InstanceID;
    frame = RarityColor(entry->FinalRarity);
    equipmentLook = true;
  } else {
    const ItemData* item = shopItem->itemData;
    // The offer's own name wins, then the item's. With neither, the name of the resource type is
    // shown.
    name = !shopItem->displayName.empty() ? shopItem->displayName
           : item                         ? item->itemName
                                          : ResourceTypeName(shopItem->resourceType);
    icon = shopItem->icon ? shopItem->icon : item ? item->itemIcon : nullptr;
    price = shopItem->price;
    // Resources show their quantity as it is. Plain items do so only above 1, and equipment stays
    // at 1 whatever itemQuantity says.
    if (shopItem->itemType == ShopItemType::Resource) quantity = shopItem->resourceQuantity;
    else if (shopItem->itemType == ShopItemType::Item && item && !item->IsEquipment() && shopItem->itemQuantity > 1)
      quantity = shopItem->itemQuantity;
    soldOut = shop ? shop->IsItemSoldOut(shopItem) : false;
    if (shopItem->itemType == ShopItemType::Item && item && item->IsEquipment()) {
      frame = RarityColor(item->itemRarity);
      equipmentLook = true;
    }
  }
  gameObject().SetActive(true);
  if (engine::Image* f = frameImage.Get()) f->color = frame;
  if (engine::Text* t = nameText.Get()) t->text = name;
  if (engine::Image* i = itemIcon.Get()) {
    i->sprite = icon;
    i->SetEnabled(static_cast<bool>(icon));
    // On the 64 by 64 icon that ShopWindow builds, equipment comes out at 128 by 128 and the arena
    // ticket at 64 by about 45.
    i->transform().SetLocalScale(equipmentLook                       ? engine::Vector3{2, 2, 1}
                                 : shopItem->shopItemID == "ARENA_TICKET" ? engine::Vector3{1, 0.7f, 1}
                                                                          : engine::Vector3{1, 1, 1});
  }
  if (engine::Text* t = subtitleText.Get()) {
    t->text = subtitle;
    t->gameObject().SetActive(!subtitle.empty());
  }
  if (engine::Text* t = quantityText.Get()) {
    t->text = "x" + std::to_string(quantity);
    // A resource with quantity 1 still shows "x1", while a plain item with quantity 1 shows no
    // count.
    t->gameObject().SetActive(!equipmentLook && (quantity > 1 || shopItem->itemType == ShopItemType::Resource));
  }
  if (engine::Text* t = priceText.Get()) t->text = std::to_string(price);
  if (engine::Button* b = buyButton.Get()) {
    // Each redraw adds a listener, so the earlier one has to go first. Otherwise a slot drawn
    // twice would buy twice on one click.
    b->onClick.RemoveAllListeners();
    engine::Ref<ShopSlotUI> self(this);
    b->onClick.AddListener([self] {
      if (ShopSlotUI* s = self.Get()) s->OnBuyButtonClicked();
    });
  }
  if (checkMark) checkMark->SetActive(soldOut);
  // Gold equal to the price is enough: 100 gold buys an offer at 100, 99 does not.
  const bool canBuy = !soldOut && Vault::gold >= price;
  if (engine::Button* b = buyButton.Get()) b->interactable = canBuy;
  if (engine::Button* b = slotRootButton.Get()) b->interactable = canBuy;
}

void ShopSlotUI::OnBuyButtonClicked() {
  ShopManager* shop = ShopManager::Instance();
  if (!currentShopItem || !shop) return;
  const ShopItemData* offer = currentShopItem;
  // A refused purchase leaves the slot and the gold text as they were.
  if (!shop->TryPurchaseItem(offer->shopItemID)) return;
  if (ShopUIManager* window = ShopUIManager::Instance()) window->UpdateGoldDisplay();
  DisplayItem(offer);
}

// ================================================================ window

void ShopUIManager::Awake() {
  if (!instance_.Claim(*this, InstanceLife::Scene)) return;
  // The window starts closed. IsOpen reads this same flag, and there is no separate open state to
  // keep in step.
  if (shopPanel) shopPanel->SetActive(false);
}

void ShopUIManager::Start() {
  if (ShopManager* shop = ShopManager::Instance()) {
    // Kept so that OnDestroy returns the token to the manager that issued it, whatever Instance()
    // gives by then.
    subscribedTo_ = shop;
    engine::Ref<ShopUIManager> self(this);
    stockToken_ = shop->OnShopStockRefreshed.Add([self] {
      if (ShopUIManager* w = self.Get()) w->UpdateShopDisplay();
    });
  }
  if (engine::Button* close = closeButton.Get()) {
    engine::Ref<ShopUIManager> self(this);
    closeToken_ = close->onClick.AddListener([self] {
      if (ShopUIManager* w = self.Get()) w->CloseShop();
    });
  }
  UpdateGoldDisplay();
}

void ShopUIManager::OnDestroy() {
  if (ShopManager* shop = subscribedTo_.Get()) shop->OnShopStockRefreshed.Remove(stockToken_);
  if (engine::Button* close = closeButton.Get()) close->onClick.RemoveListener(closeToken_);
  OpenWindows::SetOpen(*this, false);
  instance_.Release(*this);
}

bool ShopUIManager::IsOpen() const { return shopPanel && shopPanel->activeSelf(); }

void ShopUIManager::OpenShop() {
  if (shopPanel) shopPanel->SetActive(true);
  OpenWindows::SetOpen(*this, true);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIOpenSound();
  UpdateGoldDisplay();
  // The stock is redrawn at each opening, so the buttons match the gold the player has now.
  if (ShopManager::Instance()) UpdateShopDisplay();
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::GameEventTriggered, "ShopPanelOpened_Event");
}

void ShopUIManager::CloseShop() {
  if (shopPanel) shopPanel->SetActive(false);
  OpenWindows::SetOpen(*this, false);
}

void ShopUIManager::UpdateGoldDisplay() {
  if (engine::Text* t = goldText.Get()) t->text = std::to_string(Vault::gold);
}

// Rebuilds the row from scratch, in the order of the manager's offers. Without a manager,
// container or template path it returns early and leaves the old slots standing.
void ShopUIManager::UpdateShopDisplay() {
  ShopManager* shop = ShopManager::Instance();
  engine::GameObject* container = itemsContainer.Get();
  if (!shop || !container || shopSlotPrefab.empty()) return;
  for (const engine::Ref<ShopSlotUI>& slot : instantiatedSlots)
    if (ShopSlotUI* s = slot.Get()) {
      // The old slot is hidden and taken out of the container before it is destroyed, so the row
      // lays out only the new slots even if the object lingers for a while.
      s->gameObject().SetActive(false);
      s->transform().SetParent(nullptr, false);
      world().Destroy(&s->gameObject());
    }
  instantiatedSlots.clear();
  for (const ShopItemData* offer : shop->GetCurrentShopItemsSO()) {
    engine::GameObject* go = world().Instantiate(shopSlotPrefab, {}, 0, &container->transform());
    if (!go) continue;
    auto* slot = go->GetComponent<ShopSlotUI>();
    // An instance without a ShopSlotUI could not be filled or tracked in instantiatedSlots, so it
    // is not left in the row.
    if (!slot) {
      world().Destroy(go);
      continue;
    }
    slot->DisplayItem(offer);
    instantiatedSlots.emplace_back(slot);
  }
}

// Each part is rounded down: 3725.9 seconds give 1 hour, 2 minutes and 5 seconds, shown as
// 01:02:05. During the last second the text reads 00:00:00, and from 0 down it changes to the
// refreshing message.
std::string ShopUIManager::TimerText(float t) {
  if (t <= 0) return "Refreshing...";
  const int hours = static_cast<int>(std::floor(t / 3600.0f));
  const int minutes = static_cast<int>(std::floor(std::fmod(t, 3600.0f) / 60.0f));
  const int seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
  return engine::Format("Refresh in: {0:D2}:{1:D2}:{2:D2}", hours, minutes, seconds);
}

void ShopUIManager::Update() {
  if (!IsOpen()) return;
  ShopManager* shop = ShopManager::Instance();
  engine::Text* timer = refreshTimerText.Get();
  if (!shop || !timer) return;
  timer->text = TimerText(shop->GetTimeUntilNextRefresh());
}

}  // namespace game
