#pragma once
// The player's one inventory for the whole run (the first instance wins and survives scene loads):
// unequipped owned items in a list, equipped ones by slot. Everything that gives, takes, equips or
// uses items goes through it; it keeps the equipment rules (one item per slot, a shield only
// beside a sword), tells the hero to recompute stats and look after each equipment change, raises
// the change events, runs the timed potion, and turns itself into the save record and back.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/items/Data/EquipmentSlotType.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Data/StatType.hpp"
#include "game/items/Data/WeaponCategory.hpp"
#include "game/items/Inventory/InventoryItemInstance.hpp"
#include "game/items/Inventory/PlayerInventorySaveData.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class ActivePotionUIController;
class CharacterControls;
class CharacterEquipmentPanelUI;
class CharacterPreviewUpdater;
class FeatureUnlockManager;
class InventorySlotUI;
class ItemInfoPanelUI;
class ResourceUIManager;

// The inventory window's filter tabs; stored as numbers.
enum class InventoryTabType { All = 0, Equipment = 1, Potions = 2, Keys = 3 };

class InventoryManager : public engine::Component {
 public:
  using ItemPtr = std::shared_ptr<InventoryItemInstance>;

  static constexpr const char* InventoryButtonFeatureID = "InventoryButtonFeature";
  static constexpr const char* InventoryCanCloseFeatureID = "InventoryCanCloseFeature";
  static constexpr double POTION_DURATION_MINUTES = 20.0;
  static constexpr int64_t PotionDurationSeconds = 1200;
  static constexpr const char* ActivePotionIdKey = "activePotionId";
  static constexpr const char* ActivePotionExpirationKey = "activePotionExpirationTimeUnix";
  static constexpr const char* ShieldNeedsSwordNotice = "A sword must be equipped to use a shield!";
  static constexpr const char* NoPlayerNotice = "Cannot use item: player character not found!";
  // Stored levels beyond this are treated as corrupt and clamped.
  static constexpr int MaxItemLevel = 999;

  static InventoryManager* Instance() { return instance_.Get(); }
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
  // Raised with "InventoryOpened" when the window opens; the tutorial listens.
  static inline engine::Event<std::string> OnTutorialGameEvent;

  // Unequipped owned items, in the order they were added.
  std::vector<ItemPtr> inventoryItems;
  // Equipped items, at most one per slot.
  std::map<EquipmentSlotType, ItemPtr> equippedItems;

  const ItemDatabase* itemDatabase = nullptr;
  // Ground pickup template made when an item is dropped; empty for none.
  std::string droppedItemPrefab;
  float dropOffsetDistance = 1;
  // The first-launch kit.
  const ItemData* startHelmet = nullptr;
  const ItemData* startChest = nullptr;
  const ItemData* startShield = nullptr;
  const ItemData* startSword = nullptr;
  const ItemData* startCape = nullptr;

  // Scene widgets: handles, since they belong to whichever scene is loaded.
  engine::Ref<CharacterControls> playerCharacterControls;
  engine::Ref<ActivePotionUIController> activePotionUIController;
  engine::Ref<CharacterEquipmentPanelUI> equipmentPanelUI;
  bool isInventoryOpen = false;

  // The window: built once for the run on the item canvas (InventoryWindow), so these stay valid
  // across scene loads; the button belongs to the current scene and is handed over by it.
  engine::Ref<engine::Button> inventoryButton;
  engine::Ref<engine::GameObject> inventoryPanel;
  engine::Ref<engine::GameObject> itemSlotContainer;
  // Template path of a grid slot (an InventorySlotUI).
  std::string itemSlotPrefab;
  engine::Ref<ItemInfoPanelUI> itemInfoPanel;
  engine::Ref<engine::Text> textGold;
  engine::Ref<engine::Text> textArenaTickets;
  engine::Ref<engine::Button> buttonClose;
  engine::Ref<ResourceUIManager> resourceUIManager;
  engine::Ref<engine::GameObject> highlightAllTab, highlightEquipmentTab, highlightPotionsTab, highlightKeysTab;
  InventoryTabType currentTab = InventoryTabType::All;
  engine::Ref<CharacterPreviewUpdater> characterPreviewUpdaterInstance;
  // The item last shown in the item panel from the grid.
  std::shared_ptr<InventoryItemInstance> currentItemInstance;

  // The timed potion in effect, and its end in UTC Unix seconds (0 when none).
  const PotionData* currentActivePotion = nullptr;
  int64_t activePotionExpirationTimeUnix = 0;

  engine::Event<> OnInventoryChanged;
  // After each slot change; the item is null when the slot was emptied.
  engine::Event<EquipmentSlotType, InventoryItemInstance*> OnEquipmentChanged;

  // ---- giving and taking (none of these saves unless said)
  // Stacks onto an unequipped entry of the same definition and level when stackable, else adds a
  // new entry. Null for a null definition or a quantity of 0 or less.
  InventoryItemInstance* AddItem(const ItemData* itemData, int level, int quantity);
  InventoryItemInstance* FindStackableItem(const ItemData* itemData, int level, const std::vector<ItemPtr>& list) const;
  // Removes the first unequipped entry with that id (the whole entry); false for an empty id or no match.
  virtual bool RemoveItemById(const std::string& uniqueId);
  // Removes an unequipped entry and saves (selling, destroying); nothing for anything else.
  void RequestPermanentRemoveItem(InventoryItemInstance* item);
  // Drops an unequipped entry in front of the hero and saves; refused (the item kept) without a
  // drop template or a hero.
  bool RequestDropItem(InventoryItemInstance* item);
  // Uses one unit of a consumable or potion; false when nothing was used.
  bool UseConsumableItem(InventoryItemInstance* item);

  // ---- equipment
  // Equip, swap, or unequip when it is already worn.
  void RequestEquipToggle(InventoryItemInstance* item);
  void EquipItem(InventoryItemInstance* item);
  // Unequips a slot (the weapon takes the shield with it) and refreshes, also for an empty slot.
  void RequestUnequip(EquipmentSlotType slot);
  void UnequipItem(EquipmentSlotType slot);
  void UnequipItemInternal(EquipmentSlotType slot);
  InventoryItemInstance* GetItemInSlot(EquipmentSlotType slot) const;
  InventoryItemInstance* GetEquippedItem(EquipmentSlotType slot) const { return GetItemInSlot(slot); }
  bool IsEquipped(const InventoryItemInstance* item) const;
  bool IsWeaponSwordEquipped() const { return IsWeaponEquippedInCategory(WeaponCategory::Sword); }
  bool IsWeaponEquippedInCategory(WeaponCategory category) const;
  bool IsItemEquippedInCategory(EquipmentSlotType slot, const std::string& categoryIdentifier) const;
  // The owning pointer of an unequipped entry; null when it is not in the list.
  ItemPtr FindOwned(const InventoryItemInstance* item) const;

  // ---- the hero
  virtual void RegisterPlayerControls(CharacterControls* controls);
  bool EnsurePlayerReferenceIsValid();
  virtual CharacterControls* GetPlayerCharacterControls();
  // The hero recomputes stats and look from the equipment.
  void UpdateVisualsAndStats();
  // After an enhancement: the open window, the hero when the item is worn, the item panel showing it.
  void HandleItemEnhanced(InventoryItemInstance* item);

  // ---- persistence
  PlayerInventorySaveData GetSaveData() const;
  // Replaces the whole inventory from a save record; raises no events.
  void LoadFromSaveData(const PlayerInventorySaveData* saveData);
  void InitializeEmptyInventory();
  void InitializeEquippedItems() { equippedItems.clear(); }
  // Writes the inventory and potion texts into the save store without saving.
  void SaveInventoryData();
  // Stored entries whose definition is unknown, kept to be written back unchanged.
  const std::vector<InventoryItemSaveData>& keptUnknownItems() const { return unknownItems_; }

  // ---- timed potion
  void ClearAndRemoveActivePotionEffectFromPlayer(bool saveGPSState);
  void LoadPotionDataFromGPS();
  virtual std::pair<const PotionData*, int64_t> GetLoadedPotionInfo() const {
    return {currentActivePotion, activePotionExpirationTimeUnix};
  }
  virtual bool TryApplyLoadedPotionBuffToPlayer();
  // The display (found again whenever the handle reads none); may be none.
  ActivePotionUIController* PotionDisplay();

  // ---- the first-launch kit, given by the start-up loader
  void GrantStartingEquipment();

  // ---- the window
  // Opens or closes the window; the only way it opens and closes.
  void ToggleInventory();
  void SetTabAll() { SetCurrentTab(InventoryTabType::All); }
  void SetTabEquipment() { SetCurrentTab(InventoryTabType::Equipment); }
  void SetTabPotions() { SetCurrentTab(InventoryTabType::Potions); }
  void SetTabKeys() { SetCurrentTab(InventoryTabType::Keys); }
  void SetCurrentTab(InventoryTabType newTab);
  // Whether an entry belongs under a tab (entries without a definition only under All).
  static bool PassesTab(const InventoryItemInstance& item, InventoryTabType tab);
  void UpdateInventoryUI();
  void UpdateAllEquipmentSlotsUI();
  void ShowItemInfo(InventoryItemInstance* item);
  void DisableAllHighlights();
  void UpdateInventoryButtonState();
  void UpdateCloseButtonState();
  void HandleFeatureLockStateChanged(const std::string& featureID, bool isUnlocked);
  void HandleVoziDAZDataInitialized();
  // The current scene's inventory button: pressing it toggles the window; it follows the gate.
  void SetInventoryButton(engine::Button* button);
  // The grid's slots in their order.
  std::vector<InventorySlotUI*> GridSlots() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StartTimedPotion(const PotionData* potion);
  void ConsumeUnit(InventoryItemInstance* item);
  void RefreshAfterEquipment();
  void EquipOwned(ItemPtr item);
  static void ShowNotice(const std::string& text);
  void AwakeWindow();
  void DestroyWindow();
  void RefreshOpenWindow();
  // Hides the item panel when it shows an entry the inventory no longer holds.
  void HideItemPanelIfGone();
  void SubscribeWindow();
  void UnsubscribeWindow();

  static inline FirstInstance<InventoryManager> instance_;
  std::vector<InventoryItemSaveData> unknownItems_;
  std::vector<EquippedItemSaveData> unknownEquipped_;
  engine::Ref<FeatureUnlockManager> registry_;
  engine::EventToken lockToken_ = 0;
  engine::EventToken dataInitializedToken_ = 0;
  bool waitingForData_ = false;
  engine::EventToken selfChangedToken_ = 0, selfEquipmentToken_ = 0;
  engine::EventToken inventoryButtonToken_ = 0;
  engine::EventToken enhancedToken_ = 0;
  engine::Ref<engine::Button> boundButton_;
};

}  // namespace game
