// The inventory window's side of InventoryManager: opening and closing, the tabs, the grid, the
// equipment slots, the wallet lines and the two window gates.
#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/UI/CharacterEquipmentPanelUI.hpp"
#include "game/items/UI/CharacterPreviewUpdater.hpp"
#include "game/items/UI/InventorySlotUI.hpp"
#include "game/items/UI/ItemInfoPanelUI.hpp"
#include "game/items/UI/ResourceUIManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

// Sets up the window's hidden state and its listeners. Each listener captures a Ref instead of a
// bare this, so a call that arrives after the manager is gone finds null and does nothing.
void InventoryManager::AwakeWindow() {
  if (!characterPreviewUpdaterInstance) characterPreviewUpdaterInstance = world().FindFirst<CharacterPreviewUpdater>(true);
  if (!resourceUIManager) resourceUIManager = ResourceUIManager::Instance();
  if (inventoryPanel) inventoryPanel->SetActive(false);
  DisableAllHighlights();
  engine::Ref<InventoryManager> self(this);
  // The open window follows every change of what is held or worn.
  selfChangedToken_ = OnInventoryChanged.Add([self] {
    if (InventoryManager* m = self.Get()) {
      m->RefreshOpenWindow();
      m->HideItemPanelIfGone();
    }
  });
  // Wearing or removing an item redraws the window but leaves the info panel alone, since that
  // check belongs to the listener for inventory changes.
  selfEquipmentToken_ = OnEquipmentChanged.Add([self](EquipmentSlotType, InventoryItemInstance*) {
    if (InventoryManager* m = self.Get()) m->RefreshOpenWindow();
  });
  if (engine::Button* close = buttonClose.Get())
    close->onClick.AddListener([self] {
      if (InventoryManager* m = self.Get()) m->ToggleInventory();
    });
  // The two button gates depend on loaded data. If it is ready they are set at once, otherwise a
  // single listener sets them later, and waitingForData_ records that this listener is still
  // registered.
  if (VoziDAZ::isInitialized) {
    UpdateInventoryButtonState();
    UpdateCloseButtonState();
  } else {
    waitingForData_ = true;
    dataInitializedToken_ = VoziDAZ::OnDataInitialized.Add([self] {
      if (InventoryManager* m = self.Get()) m->HandleVoziDAZDataInitialized();
    });
  }
}

// Undoes the registrations that reach outside the manager. The data listener is removed only while
// waitingForData_ is set, because HandleVoziDAZDataInitialized has already removed it otherwise.
// OpenWindows is told last that this window is closed, so a window destroyed while open does not
// stay listed.
void InventoryManager::DestroyWindow() {
  UnsubscribeWindow();
  if (waitingForData_) VoziDAZ::OnDataInitialized.Remove(dataInitializedToken_);
  waitingForData_ = false;
  if (engine::Button* b = boundButton_.Get()) b->onClick.RemoveListener(inventoryButtonToken_);
  OpenWindows::SetOpen(*this, false);
}

void InventoryManager::Start() {
  if (ItemInfoPanelUI* panel = itemInfoPanel.Get()) panel->Hide();
}

// The gates are read again here because lock changes raised while the component was disabled were
// not heard. Before the data is loaded this is left to the listener set in AwakeWindow.
void InventoryManager::OnEnable() {
  SubscribeWindow();
  if (VoziDAZ::isInitialized) {
    UpdateInventoryButtonState();
    UpdateCloseButtonState();
  }
}

void InventoryManager::OnDisable() { UnsubscribeWindow(); }

// Drops an earlier subscription first, so calling it repeatedly leaves one listener. Without a
// registry nothing is subscribed and registry_ stays null.
void InventoryManager::SubscribeWindow() {
  UnsubscribeWindow();
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  if (!registry) return;
  registry_ = registry;
  engine::Ref<InventoryManager> self(this);
  lockToken_ = registry->OnFeatureLockStateChanged.Add([self](const std::string& id, bool unlocked) {
    if (InventoryManager* m = self.Get()) m->HandleFeatureLockStateChanged(id, unlocked);
  });
}

// Removes the token from the registry it was issued by, kept in registry_, instead of asking for
// the current instance. Clearing the reference makes a second call harmless.
void InventoryManager::UnsubscribeWindow() {
  if (FeatureUnlockManager* registry = registry_.Get()) registry->OnFeatureLockStateChanged.Remove(lockToken_);
  registry_ = nullptr;
}

// Runs once: it removes its own listener and clears the flag, so DestroyWindow does not remove the
// same token again.
void InventoryManager::HandleVoziDAZDataInitialized() {
  if (waitingForData_) VoziDAZ::OnDataInitialized.Remove(dataInitializedToken_);
  waitingForData_ = false;
  UpdateInventoryButtonState();
  UpdateCloseButtonState();
}

// The event's new state is ignored. The matching update method asks the registry itself, so there
// is one place that decides whether a button may be pressed.
void InventoryManager::HandleFeatureLockStateChanged(const std::string& featureID, bool /*isUnlocked*/) {
  if (featureID == InventoryButtonFeatureID) UpdateInventoryButtonState();
  else if (featureID == InventoryCanCloseFeatureID) UpdateCloseButtonState();
}

namespace {
// A missing registry counts as unlocked, which keeps both buttons usable when there is no feature
// system.
bool Unlocked(const char* id) {
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  return !registry || registry->IsFeatureUnlocked(id);
}
}  // namespace

void InventoryManager::UpdateInventoryButtonState() {
  if (engine::Button* b = inventoryButton.Get()) b->interactable = Unlocked(InventoryButtonFeatureID);
}

void InventoryManager::UpdateCloseButtonState() {
  if (engine::Button* b = buttonClose.Get()) b->interactable = Unlocked(InventoryCanCloseFeatureID);
}

// Moves the toggle listener from the previous button to the new one. boundButton_ remembers where
// inventoryButtonToken_ belongs, so passing the same button again leaves one listener, and passing
// null just unbinds.
void InventoryManager::SetInventoryButton(engine::Button* button) {
  if (engine::Button* old = boundButton_.Get()) old->onClick.RemoveListener(inventoryButtonToken_);
  inventoryButton = button;
  boundButton_ = button;
  if (!button) return;
  engine::Ref<InventoryManager> self(this);
  inventoryButtonToken_ = button->onClick.AddListener([self] {
    if (InventoryManager* m = self.Get()) m->ToggleInventory();
  });
  UpdateInventoryButtonState();
}

// ================================================================ open and close

void InventoryManager::ToggleInventory() {
  engine::GameObject* panel = inventoryPanel.Get();
  if (!panel) return;
  isInventoryOpen = !isInventoryOpen;
  if (!isInventoryOpen)
    if (TutorialManager* tutorial = TutorialManager::Instance(); tutorial && tutorial->IsTutorialCurrentlyActive())
      tutorial->HandleGameEvent(TutorialConditionType::GameEventTriggered, "InventoryClosedEvent");
  panel->SetActive(isInventoryOpen);
  if (CharacterEquipmentPanelUI* equipment = equipmentPanelUI.Get())
    equipment->gameObject().SetActive(isInventoryOpen);
  OpenWindows::SetOpen(*this, isInventoryOpen);
  if (isInventoryOpen) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIOpenSound();
    if (ItemInfoPanelUI* info = itemInfoPanel.Get()) info->Hide();
    UpdateInventoryUI();
    UpdateAllEquipmentSlotsUI();
    if (!resourceUIManager) resourceUIManager = ResourceUIManager::Instance();
    // The resource view shares the window, so it is rebuilt and then hidden, and the player starts
    // at the item grid.
    if (ResourceUIManager* resources = resourceUIManager.Get()) {
      resources->ReinitializeResourceUI();
      if (resources->resourcesPanel) resources->resourcesPanel->SetActive(false);
      resources->HideResourceDescription();
    }
    if (CharacterPreviewUpdater* preview = characterPreviewUpdaterInstance.Get()) preview->ShowPanel();
    // Each opening starts on the All tab, whatever was chosen last. As the flag is already true,
    // this also redraws the grid with that filter.
    SetCurrentTab(InventoryTabType::All);
    OnTutorialGameEvent.Invoke("InventoryOpened");
  } else {
    if (CharacterPreviewUpdater* preview = characterPreviewUpdaterInstance.Get()) preview->HidePanel();
    if (ItemInfoPanelUI* info = itemInfoPanel.Get()) info->Hide();
  }
}

void InventoryManager::DisableAllHighlights() {
  for (const engine::Ref<engine::GameObject>* h : {&highlightAllTab, &highlightEquipmentTab, &highlightPotionsTab,
                                                   &highlightKeysTab})
    if (*h) (*h)->SetActive(false);
}

// Clears the four highlights before lighting one, so two tabs never look selected together.
void InventoryManager::SetCurrentTab(InventoryTabType newTab) {
  currentTab = newTab;
  DisableAllHighlights();
  engine::GameObject* highlight = nullptr;
  switch (newTab) {
    case InventoryTabType::All: highlight = highlightAllTab.Get(); break;
    case InventoryTabType::Equipment: highlight = highlightEquipmentTab.Get(); break;
    case InventoryTabType::Potions: highlight = highlightPotionsTab.Get(); break;
    case InventoryTabType::Keys: highlight = highlightKeysTab.Get(); break;
  }
  if (highlight) highlight->SetActive(true);
  // With the window closed, only the choice and its highlight change.
  if (isInventoryOpen) UpdateInventoryUI();
}

// An item without type data shows under All and under no other tab. The Potions tab takes both the
// Consumable and the Potion type.
bool InventoryManager::PassesTab(const InventoryItemInstance& item, InventoryTabType tab) {
  if (tab == InventoryTabType::All) return true;
  const ItemData* d = item.itemTypeData;
  if (!d) return false;
  switch (tab) {
    case InventoryTabType::Equipment: return d->IsEquipment();
    case InventoryTabType::Potions: return d->itemType == ItemType::Consumable || d->itemType == ItemType::Potion;
    case InventoryTabType::Keys: return d->itemType == ItemType::Key;
    default: return false;
  }
}

// ================================================================ the grid and the slots

void InventoryManager::RefreshOpenWindow() {
  if (!isInventoryOpen) return;
  UpdateInventoryUI();
  UpdateAllEquipmentSlotsUI();
  if (CharacterPreviewUpdater* preview = characterPreviewUpdaterInstance.Get()) preview->RequestPreviewUpdate();
}

// Closes the info panel once its item is neither in the inventory nor worn. The worn items must be
// checked too: an item that was just equipped has left the bag but still exists. Items are
// compared by identity, so another item with equal values does not keep the panel open.
void InventoryManager::HideItemPanelIfGone() {
  ItemInfoPanelUI* panel = itemInfoPanel.Get();
  if (!panel || !panel->currentItemInstance) return;
  InventoryItemInstance* shown = panel->currentItemInstance.get();
  if (FindOwned(shown)) return;
  for (const auto& [slot, worn] : equippedItems)
    if (worn.get() == shown) return;
  panel->Hide();
}

// Lists the slots in the container's child order and skips children without a slot component.
// Slots replaced by UpdateInventoryUI are already detached and do not appear.
std::vector<InventorySlotUI*> InventoryManager::GridSlots() const {
  std::vector<InventorySlotUI*> out;
  engine::GameObject* container = itemSlotContainer.Get();
  if (!container) return out;
  for (engine::Transform* child : container->transform().children())
    if (auto* slot = child->gameObject().GetComponent<InventorySlotUI>()) out.push_back(slot);
  return out;
}

// Rebuilds the whole grid from inventoryItems, filtered by the current tab. If the container, the
// slot template or the info panel is missing it returns before touching anything, wallet lines
// included.
void InventoryManager::UpdateInventoryUI() {
  engine::GameObject* container = itemSlotContainer.Get();
  if (!container || itemSlotPrefab.empty() || !itemInfoPanel) return;
  // The old slots leave the grid now (so the new ones take their places this frame) and are
  // removed at the frame's end, which is safe from inside any step or press.
  std::vector<engine::GameObject*> old;
  // Collected first, because detaching a child changes the list that this loop walks.
  for (engine::Transform* child : container->transform().children()) old.push_back(&child->gameObject());
  for (engine::GameObject* go : old) {
    go->SetActive(false);
    go->transform().SetParent(nullptr, false);
    world().Destroy(go);
  }

  TutorialManager* tutorial = TutorialManager::Instance();
  // During a partial tutorial lock every item is still drawn, but just the slots whose itemID
  // equals the allowed one can be pressed. An item without an id stays locked even if the allowed
  // id is empty too.
  const bool partialLock = tutorial && tutorial->IsInventoryPartiallyLocked;
  const std::string allowed = partialLock ? tutorial->AllowedItemIDInLockedInventory : std::string();
  for (const ItemPtr& item : inventoryItems) {
    if (!item || !PassesTab(*item, currentTab)) continue;
    engine::GameObject* go = world().Instantiate(itemSlotPrefab, {}, 0, &container->transform());
    if (!go) continue;
    auto* slot = go->GetComponent<InventorySlotUI>();
    if (!slot) {
      world().Destroy(go);
      continue;
    }
    slot->DisplayItem(item, false);
    const std::string id = item->itemTypeData ? item->itemTypeData->itemID : std::string();
    slot->SetSlotInteractable(!partialLock || (!id.empty() && id == allowed));
    if (engine::Button* b = slot->slotButton.Get()) {
      b->onClick.RemoveAllListeners();
      engine::Ref<InventoryManager> self(this);
      // The raw pointer serves as a key and does not keep the item alive. ShowItemInfo looks it up
      // among the owned items before using it, so a press on an outdated slot is ignored.
      InventoryItemInstance* raw = item.get();
      b->onClick.AddListener([self, raw] {
        if (InventoryManager* m = self.Get()) m->ShowItemInfo(raw);
      });
    }
  }
  if (engine::Text* g = textGold.Get()) g->text = std::to_string(Vault::gold);
  if (engine::Text* t = textArenaTickets.Get()) t->text = std::to_string(Vault::arenaTickets);
}

void InventoryManager::UpdateAllEquipmentSlotsUI() {
  CharacterEquipmentPanelUI* panel = equipmentPanelUI.Get();
  if (!panel) return;
  // Walks the enumeration by number from Weapon to Back, so a slot type is refreshed only if its
  // value lies in that range. An empty slot is passed as null, which replaces whatever it showed
  // before.
  for (int s = static_cast<int>(EquipmentSlotType::Weapon); s <= static_cast<int>(EquipmentSlotType::Back); ++s) {
    const auto slot = static_cast<EquipmentSlotType>(s);
    auto it = equippedItems.find(slot);
    panel->UpdateSlot(slot, it == equippedItems.end() ? nullptr : it->second);
  }
}

// Takes a pointer that may be outdated and goes on with the owned item that FindOwned returns for
// it.
void InventoryManager::ShowItemInfo(InventoryItemInstance* item) {
  ItemPtr owned = FindOwned(item);
  if (!owned) return;  // gone since the grid was drawn
  currentItemInstance = owned;
  if (ItemInfoPanelUI* panel = itemInfoPanel.Get()) panel->Show(owned, false);
}

}  // namespace game
