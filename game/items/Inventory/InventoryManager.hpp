#pragma once
// The inventory manager as the start-up and the save store see it. Until the item model exists it
// owns no items: it keeps the stored inventory record exactly as loaded and hands it back at
// every save, so nothing stored is lost.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/items/Data/EquipmentSlotType.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Data/StatType.hpp"
#include "game/items/Inventory/PlayerInventorySaveData.hpp"
#include "game/items/Items/NegativeKeyAffix.hpp"
#include "game/items/Items/PositiveKeyAffix.hpp"

namespace game {

class CharacterControls;

class InventoryItemInstance {
 public:
  const ItemData* itemTypeData = nullptr;
  int level = 1;
  std::string uniqueId;
  std::vector<PositiveKeyAffix> positiveKeyAffixes;
  std::vector<NegativeKeyAffix> negativeKeyAffixes;

  // Keys come with the item model; until then nothing owned is a key.
  virtual bool IsKey() const { return false; }
  // The equipment's stats at its level and enhancement; empty until the item model exists.
  virtual std::map<StatType, float> GetEffectiveStats() const { return {}; }
  virtual ~InventoryItemInstance() = default;
};

class InventoryManager : public engine::Component {
 public:
  static InventoryManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  // The configured starter items; none until the item data exists.
  const ItemData* startHelmet = nullptr;
  const ItemData* startChest = nullptr;
  const ItemData* startSword = nullptr;
  const ItemData* startShield = nullptr;
  const ItemData* startCape = nullptr;
  const ItemDatabase* itemDatabase = nullptr;
  // The unequipped owned items, in inventory order.
  std::vector<InventoryItemInstance*> inventoryItems;
  // The worn items by slot; empty until the item model exists.
  std::map<EquipmentSlotType, InventoryItemInstance*> equippedItems;

  InventoryItemInstance* AddItem(const ItemData* itemData, int level, int quantity);
  void RequestEquipToggle(InventoryItemInstance* item);
  void UpdateVisualsAndStats() {}
  PlayerInventorySaveData GetSaveData() const;
  void LoadFromSaveData(const PlayerInventorySaveData* saveData);
  void LoadPotionDataFromGPS() {}
  void InitializeEmptyInventory();
  // The hero the inventory serves; none until the hero exists.
  virtual CharacterControls* GetPlayerCharacterControls() { return nullptr; }
  // The hero registers itself at its start; with no potion model there is nothing to re-apply.
  virtual void RegisterPlayerControls(CharacterControls* /*controls*/) {}
  // True when a still-running potion from the save was handed to the hero.
  virtual bool TryApplyLoadedPotionBuffToPlayer() { return false; }
  // Removes the first unequipped item with that unique id; false for an empty id or when there is
  // none. It does not save.
  virtual bool RemoveItemById(const std::string& uniqueId) {
    if (uniqueId.empty()) return false;
    for (auto it = inventoryItems.begin(); it != inventoryItems.end(); ++it)
      if (*it && (*it)->uniqueId == uniqueId) {
        inventoryItems.erase(it);
        return true;
      }
    return false;
  }
  // The loaded potion and its expiry in Unix seconds; none and 0 without one.
  virtual std::pair<const PotionData*, int64_t> GetLoadedPotionInfo() const { return {nullptr, 0}; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline FirstInstance<InventoryManager> instance_;
  PlayerInventorySaveData kept_;
};

}  // namespace game
