#include "game/content/PersistentManagers.hpp"

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/platform/GameServicesModule.hpp"
#include "game/characters/PlayerSkills/PlayerSkillsManager.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/SummonCommandManager.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/characters/UI/HudLayout.hpp"
#include "game/content/LoadingScreen.hpp"
#include "game/content/SoundLibrary.hpp"
#include "game/content/TutorialContent.hpp"
#include "game/core/Analytics/AnalyticsInitializer.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Managers/LeaderboardManager.hpp"
#include "game/core/Managers/NotificationInitializer.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/EnhancementManager.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/Items/DroppedItemController.hpp"
#include "game/items/Items/ResourcePickup.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/items/UI/InventoryWindow.hpp"

namespace game {

namespace {

engine::GameObject* Persistent(engine::World& world, const std::string& name) {
  engine::GameObject* go = world.CreateObject(name);
  world.DontDestroyOnLoad(go);
  return go;
}

}  // namespace

// An unknown id is logged and that piece left out.
void PersistentManagers::AuthorStarterKit(InventoryManager& inventory) {
  const ItemDatabase* items = inventory.itemDatabase;
  std::optional<engine::OrderedJson> json = engine::DataAssets::Load("Settings/StarterKit");
  if (!items || !json) return;
  engine::DataReader reader(*json, "Settings/StarterKit");
  auto piece = [&](const char* field) -> const ItemData* {
    std::string id = reader.String(field);
    if (id.empty()) return nullptr;
    const ItemData* item = items->GetItemByID(id);
    if (!item) reader.Error(field, "no item '" + id + "'; the kit goes without it");
    return item;
  };
  inventory.startHelmet = piece("startHelmet");
  inventory.startChest = piece("startChest");
  inventory.startShield = piece("startShield");
  inventory.startSword = piece("startSword");
  inventory.startCape = piece("startCape");
}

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
  if (!engine::Templates::Has(DroppedItemController::TemplatePath)) DroppedItemController::RegisterTemplate();
  if (!engine::Templates::Has(ResourcePickupPrefab::DefaultTemplatePath)) ResourcePickupPrefab::RegisterTemplates();
  if (!InventoryManager::Instance()) {
    engine::GameObject* go = Persistent(world, "InventoryManager");
    go->SetActive(false);
    auto* inventory = go->AddComponent<InventoryManager>();
    inventory->itemDatabase = ItemDatabase::Default();
    inventory->droppedItemPrefab = DroppedItemController::TemplatePath;
    AuthorStarterKit(*inventory);
    go->SetActive(true);
  }
  if (!ResourceManager::Instance()) {
    engine::GameObject* go = Persistent(world, "ResourceManager");
    go->SetActive(false);
    go->AddComponent<ResourceManager>()->resourceDatabase = ResourceDatabase::Default();
    go->SetActive(true);
  }
  if (!EnhancementManager::Instance()) EnhancementManager::CreatePersistent(world);
  // The item windows live on one canvas kept for the run, built once beside the inventory.
  if (InventoryManager* inventory = InventoryManager::Instance()) InventoryWindow::Build(world, *inventory);
  if (!world.FindFirst<Vault>(true)) Persistent(world, "Vault")->AddComponent<Vault>();
  // Before the loader: the vault's first report after loading brings the stored talent levels.
  if (!TalentManager::Instance()) TalentManager::CreatePersistent(world);
  // Also before the loader: the ally levels load on the data-initialised event.
  if (!AllyProgressionManager::Instance()) AllyProgressionManager::CreatePersistent(world);
  if (!SummonCommandManager::instance()) SummonCommandManager::CreatePersistent(world);
  if (!PlayerSkillsManager::Instance()) Persistent(world, "PlayerSkillsManager")->AddComponent<PlayerSkillsManager>();
  HudLayout::Build(world);  // the battle HUD and joystick; built once, kept across loads

  TutorialContent::BuildPersistent(world);  // before the loader, which the tutorial gates

  // The loader is kept for the run: it also saves when the app is paused or closed, in any scene.
  if (!VoziDAZ::isInitialized && !VoziDAZLoader::isLoadingData && !world.FindFirst<VoziDAZLoader>(true)) {
    auto* loader = Persistent(world, "VoziDAZLoader")->AddComponent<VoziDAZLoader>();
    if (gameManager) LoadingScreen::ShowLoaderStatus(*gameManager, *loader);
  }
}

}  // namespace game
