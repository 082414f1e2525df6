#pragma once
// Game-wide announcements that no single manager owns.
#include "engine/core/Event.hpp"

namespace game {

class InventoryItemInstance;

class GameEvents {
 public:
  // After every successful enhancement, with the item that went up a level.
  static inline engine::Event<InventoryItemInstance*> OnItemEnhancedGlobal;

  static void InvokeItemEnhanced(InventoryItemInstance* item) {
    if (!OnItemEnhancedGlobal.Empty()) OnItemEnhancedGlobal.Invoke(item);
  }
};

}  // namespace game
