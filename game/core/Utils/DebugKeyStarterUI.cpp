/*
 * Finds a key item in the inventory and passes its id to the level manager.
 */
#include "game/core/Utils/DebugKeyStarterUI.hpp"

#include "engine/core/World.hpp"
#include "game/core/Managers/NotificationManager.hpp"
#include "game/core/Utils/DevelopmentBuild.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/world/LevelManager.hpp"

namespace game {

void DebugKeyStarterUI::UseFirstKey() {
  if (!DevelopmentBuild::enabled) return;
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) return;
  const InventoryItemInstance* key = nullptr;
  // Empty entries are skipped, and the first key in list order wins.
  for (const auto& item : inventory->inventoryItems)
    if (item && item->IsKey()) {
      key = item.get();
      break;
    }
  if (!key) {
    if (NotificationManager* toast = NotificationManager::Instance())
      toast->ShowNotification("No keys found in inventory!", 1.5f);
    return;
  }
  // `key` is borrowed from the inventory, so it must be used before anything changes the item
  // list.
  if (LevelManager* levels = world().FindFirst<LevelManager>()) levels->StartKeyMode(key->uniqueId);
}

}  // namespace game
