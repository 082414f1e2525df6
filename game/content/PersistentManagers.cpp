#include "game/content/PersistentManagers.hpp"

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/platform/GameServicesModule.hpp"
#include "game/content/LoadingScreen.hpp"
#include "game/characters/UI/HudLayout.hpp"
#include "game/characters/PlayerSkills/PlayerSkillsManager.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/content/SoundLibrary.hpp"
#include "game/core/Analytics/AnalyticsInitializer.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Managers/LeaderboardManager.hpp"
#include "game/core/Managers/NotificationInitializer.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Inventory/InventoryManager.hpp"

namespace game {

namespace {

engine::GameObject* Persistent(engine::World& world, const std::string& name) {
  engine::GameObject* go = world.CreateObject(name);
  world.DontDestroyOnLoad(go);
  return go;
}

}  // namespace

void PersistentManagers::Build(engine::World& world) {
  // Cloud saves and leaderboards answer through the game-services queue, pumped once per frame.
  if (!world.GetModule<engine::GameServicesModule>()) world.AddModule<engine::GameServicesModule>();
  // Every scene's bodies and triggers (zones, portal, buildings) step in the one physics world.
  if (!world.GetModule<engine::PhysicsModule>()) world.AddModule<engine::PhysicsModule>();

  GameManager* gameManager = GameManager::instance();
  if (!gameManager) {
    engine::GameObject* go = Persistent(world, "GameManager");
    go->SetActive(false);
    gameManager = go->AddComponent<GameManager>();
    LoadingScreen::Build(world, *gameManager);
    go->SetActive(true);
  }
  if (!AudioManager::Instance()) {
    engine::GameObject* go = Persistent(world, "AudioManager");
    go->SetActive(false);
    SoundLibrary::Author(*go->AddComponent<AudioManager>());
    go->SetActive(true);
  }
  if (!FeatureUnlockManager::Instance()) Persistent(world, "FeatureUnlockManager")->AddComponent<FeatureUnlockManager>();
  if (!LeaderboardManager::Instance()) Persistent(world, "LeaderboardManager")->AddComponent<LeaderboardManager>();
  if (!world.FindFirst<AnalyticsInitializer>(true))
    Persistent(world, "AnalyticsInitializer")->AddComponent<AnalyticsInitializer>();
  NotificationInitializer::InitializeMobileNotificationManager(world);
  if (!InventoryManager::Instance()) Persistent(world, "InventoryManager")->AddComponent<InventoryManager>();
  if (!world.FindFirst<Vault>(true)) Persistent(world, "Vault")->AddComponent<Vault>();
  // Before the loader: the vault's first report after loading brings the stored talent levels.
  if (!TalentManager::Instance()) TalentManager::CreatePersistent(world);
  if (!PlayerSkillsManager::Instance()) Persistent(world, "PlayerSkillsManager")->AddComponent<PlayerSkillsManager>();
  HudLayout::Build(world);  // the battle HUD and joystick; built once, kept across loads

  // The loader is kept for the run: it also saves when the app is paused or closed, in any scene.
  if (!VoziDAZ::isInitialized && !VoziDAZLoader::isLoadingData && !world.FindFirst<VoziDAZLoader>(true)) {
    auto* loader = Persistent(world, "VoziDAZLoader")->AddComponent<VoziDAZLoader>();
    if (gameManager) LoadingScreen::ShowLoaderStatus(*gameManager, *loader);
  }
}

}  // namespace game
