/*
 * Builds a text report on the inventory manager, the hero, the equipment panel and the active
 * scene, repeated on a timer. The hero is reached only through the inventory manager, so without
 * that manager the report has no line about the hero at all.
 */
#include "game/core/Utils/CharacterStatsDebugHelper.hpp"

#include "engine/core/Format.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Utils/DevelopmentBuild.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/UI/CharacterEquipmentPanelUI.hpp"

namespace game {

void CharacterStatsDebugHelper::Update() {
  // The timer stands still while the reports are off, so switching them on resumes the old count.
  if (!enableDebugLogs || !DevelopmentBuild::enabled) return;
  debugTimer += engine::Time::deltaTime();
  if (debugTimer >= debugUpdateInterval) {
    // The overshoot is dropped, not carried over: with a 2 s interval and frames of 0.3 s, a check
    // comes every 2.1 s.
    debugTimer = 0;
    CheckSystemsStatus();
  }
}

std::string CharacterStatsDebugHelper::CheckSystemsStatus() {
  std::string s = "=== Character Stats System Status ===\n";
  if (InventoryManager* inventory = InventoryManager::Instance()) {
    s += "✓ InventoryManager: Found\n";
    // The manager can exist without a hero, so this gets its own check before the hero's values
    // are read.
    if (CharacterControls* hero = inventory->GetPlayerCharacterControls()) {
      s += engine::Format("✓ CharacterControls: Found (ID: {0})\n", hero->gameObject().GetInstanceID());
      s += engine::Format("  - HP: {0}/{1}\n", hero->hp, hero->maxHP);
      s += engine::Format("  - Damage: {0:F1}\n", hero->currentWeaponDamage);
      s += engine::Format("  - Active: {0}\n", hero->gameObject().activeInHierarchy());
    } else {
      s += "✗ CharacterControls: NOT FOUND\n";
    }
  } else {
    s += "✗ InventoryManager: NOT FOUND\n";
  }
  s += world().FindFirst<CharacterEquipmentPanelUI>(true) ? "✓ CharacterEquipmentPanelUI: Found\n"
                                                          : "✗ CharacterEquipmentPanelUI: NOT FOUND\n";
  s += "Scene: " + world().scenes().ActiveSceneName() + "\n";
  if (debugText) debugText->text = s;
  return s;
}

void CharacterStatsDebugHelper::ForceUpdateEquipmentPanel() {
  if (auto* panel = world().FindFirst<CharacterEquipmentPanelUI>(true)) panel->ForceUpdateStatsDisplay();
}

}  // namespace game
