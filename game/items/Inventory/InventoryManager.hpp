#pragma once
// The inventory manager as the start-up and the save store see it. Until the item model exists it
// owns no items: it keeps the stored inventory record exactly as loaded and hands it back at
// every save, so nothing stored is lost.
#include <optional>

#include "engine/core/GameObject.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Inventory/PlayerInventorySaveData.hpp"

namespace game {

class InventoryItemInstance {
 public:
  const ItemData* itemTypeData = nullptr;
  int level = 1;
};

class InventoryManager : public engine::Component {
 public:
  static InventoryManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }

  // The configured starter items; none until the item data exists.
  const ItemData* startHelmet = nullptr;
  const ItemData* startChest = nullptr;
  const ItemData* startSword = nullptr;
  const ItemData* startShield = nullptr;
  const ItemData* startCape = nullptr;
  const ItemDatabase* itemDatabase = nullptr;

  InventoryItemInstance* AddItem(const ItemData* itemData, int level, int quantity);
  void RequestEquipToggle(InventoryItemInstance* item);
  void UpdateVisualsAndStats() {}
  PlayerInventorySaveData GetSaveData() const;
  void LoadFromSaveData(const PlayerInventorySaveData* saveData);
  void LoadPotionDataFromGPS() {}
  void InitializeEmptyInventory();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<InventoryManager> instance_;
  PlayerInventorySaveData kept_;
};

}  // namespace game
