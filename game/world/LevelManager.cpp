/*
 * Two paths lead from the hub to the battle scene, and both set the game mode before they ask the
 * game manager to load. StartFight hands over to a routine that can span a frame, while
 * StartKeyMode does its checks, spends the key and loads in one call. They share the starting_
 * flag, so neither begins while the other is under way.
 */
#include "game/world/LevelManager.hpp"

#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/core/Analytics/AnalyticsEvents.hpp"
#include "game/core/GameManager.hpp"
#include "game/items/Data/ItemType.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/world/LevelGenerator.hpp"

namespace game {

// The level is passed on once, at registration; later changes to currentLocationLevel do not reach
// the generator from here. Null clears the reference.
void LevelManager::SetLevelGenerator(LevelGenerator* generator) {
  levelGenerator = generator;
  if (generator) generator->SetLocationLevel(currentLocationLevel);
}

void LevelManager::StartFight(bool isArena) {
  if (starting_) return;
  // Set before the routine starts, because an expedition waits a frame and a second press could
  // arrive in that gap.
  starting_ = true;
  AnalyticsEvents::LevelStart(currentLocationLevel, isArena ? "arena" : "expedition");
  StartRoutine(FightStart(isArena));
}

engine::Routine LevelManager::FightStart(bool isArena) {
  if (!isArena) {
    GameManager::SetExpeditionMode();
    if (TutorialManager* tutorial = TutorialManager::Instance())
      tutorial->HandleGameEvent(TutorialConditionType::ButtonPressed, "START_EXPEDITION_BUTTON_PRESSED");
    co_await engine::NextFrame{};
  } else {
    GameManager::SetArenaMode();
  }
  GameManager::IsNextLevelArena = isArena;
  engine::PreferencesStore::SetInt(GameManager::LocationLevelKey, currentLocationLevel);
  engine::PreferencesStore::Save();
  if (GameManager* manager = GameManager::instance()) manager->LoadBattleScene();
  else engine::Log::Warning("LevelManager: no game manager; the battle cannot load.", &gameObject());
  // Released whether or not a manager was found, so a failed start can be tried again.
  starting_ = false;
}

void LevelManager::StartKeyMode(const std::string& keyInstanceUniqueId) {
  if (starting_) return;
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) return;
  InventoryItemInstance* key = nullptr;
  for (const auto& item : inventory->inventoryItems)
    if (item && item->uniqueId == keyInstanceUniqueId) {
      key = item.get();
      break;
    }
  if (!key || !key->itemTypeData || !key->IsKey()) return;
  // The key is spent only when the battle really loads: without a game manager, or while another
  // load runs, nothing is taken; a key that cannot be removed opens no rift.
  GameManager* manager = GameManager::instance();
  if (!manager || manager->isPerformingSceneTransition) {
    engine::Log::Warning("LevelManager: the rift cannot load now; the key is kept.", &gameObject());
    return;
  }
  // Copied out before the removal, since the key belongs to the inventory and the pointer may
  // dangle afterwards.
  const int keyLevel = key->level;
  const std::vector<PositiveKeyAffix> positive = key->positiveKeyAffixes;
  const std::vector<NegativeKeyAffix> negative = key->negativeKeyAffixes;
  if (!inventory->RemoveItemById(keyInstanceUniqueId)) {
    engine::Log::Warning("LevelManager: key '" + keyInstanceUniqueId + "' could not be removed; no rift.",
                         &gameObject());
    return;
  }
  starting_ = true;
  // Must precede the report below, which reads the effective level back from the game manager.
  GameManager::SetKeyMode(keyLevel, positive, negative);
  // A rift reports its effective level, the key's.
  AnalyticsEvents::LevelStart(GameManager::GetCurrentEffectiveLevel(), "key");
  // Stored before the load, while the active scene is still the one being left.
  engine::PreferencesStore::SetString(LastSceneKey, world().scenes().ActiveSceneName());
  engine::PreferencesStore::Save();
  manager->LoadBattleScene();
}

void LevelManager::RestartLevel() {
  const std::string scene = world().scenes().ActiveSceneName();
  if (scene.empty()) return;
  world().scenes().LoadScene(scene);
}

}  // namespace game
