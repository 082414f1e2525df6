#include "game/items/Inventory/InventoryManager.hpp"

#include "engine/core/World.hpp"

namespace game {

void InventoryManager::Awake() {
  if (!instance_.Claim(*this, InstanceLife::Run)) return;
}

void InventoryManager::OnDestroy() { instance_.Release(*this); }

InventoryItemInstance* InventoryManager::AddItem(const ItemData* itemData, int /*level*/, int quantity) {
  if (!itemData || quantity <= 0) return nullptr;
  return nullptr;  // no item model yet: nothing can be owned
}

void InventoryManager::RequestEquipToggle(InventoryItemInstance* /*item*/) {}

PlayerInventorySaveData InventoryManager::GetSaveData() const { return kept_; }

void InventoryManager::LoadFromSaveData(const PlayerInventorySaveData* saveData) {
  kept_ = saveData ? *saveData : PlayerInventorySaveData{};
}

void InventoryManager::InitializeEmptyInventory() { kept_ = {}; }

}  // namespace game
