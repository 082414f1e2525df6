#include "game/core/GPSLoader/VoziDAZLoader.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

void VoziDAZLoader::Awake() {
  engine::Time::SetTargetFrameRate(60);
  if (world().FindAll<VoziDAZLoader>(true).size() > 1) {
    world().Destroy(&gameObject());
    return;
  }
  engine::Ref<VoziDAZLoader> self = this;
  pauseToken_ = world().applicationPause.Add([self](bool paused) {
    if (self && paused) self->SaveOnPauseOrQuit();
  });
  quitToken_ = world().applicationQuit.Add([self] {
    if (self) self->SaveOnPauseOrQuit();
  });
}

void VoziDAZLoader::OnDestroy() {
  world().applicationPause.Remove(pauseToken_);
  world().applicationQuit.Remove(quitToken_);
}

void VoziDAZLoader::Start() {
  if (initializationLogicExecuted) return;
  isLoadingData = true;
  ShowStatus("Initializing VoziDAZ...");
  StartRoutine(LoadingRoutine());
}

void VoziDAZLoader::ShowStatus(const std::string& text) {
  statusText = text;
  onStatusText(text);
}

engine::Routine VoziDAZLoader::LoadingRoutine() {
  engine::Ref<VoziDAZLoader> self = this;
  VoziDAZ::Initialize(enableCloudSave, [self](const std::string& s) {
    if (self) self->ShowStatus(s);
  });
  // Real time, so a stopped game clock cannot hang the start.
  float waited = 0;
  while (!VoziDAZ::isInitialized && waited < kStoreTimeoutSeconds) {
    waited += engine::Time::unscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  if (VoziDAZ::isInitialized) {
    while (!InventoryManager::Instance()) co_await engine::NextFrame{};
    isVoziDAZInitialized = true;
    ExecutePostInitializationLogic();
  } else {
    ShowStatus("Initialization Timeout or Failed!");
  }
  isLoadingData = false;
  if (!VoziDAZ::isInitialized) initializationLogicExecuted = true;
}

void VoziDAZLoader::ExecutePostInitializationLogic() {
  if (initializationLogicExecuted) return;
  initializationLogicExecuted = true;
  // The order matters: each step may use what the ones before it loaded.
  // 1. The inventory record.
  VoziDAZ::ApplyLoadedDataToInventory();
  // 2. The vault and talents, before anything that can pay into them: a level-up while the hero's
  //    level loads adds its talent point to the loaded points instead of being written over.
  if (Vault* vault = world().FindFirst<Vault>()) vault->LoadVaultData();
  // 3. The hero's level data. The hero of the first scene takes its saved level here (later
  //    scenes' heroes get it from the game manager after each load).
  if (CharacterControls* hero = world().FindFirst<CharacterControls>()) hero->LoadLevelData();
  // 4. The first-launch kit.
  if (!VoziDAZ::GetBool("hasPlayedBefore", false)) {
    GrantStartingEquipment();
    VoziDAZ::SetBool("hasPlayedBefore", true);
    VoziDAZ::Save(false);  // refused: the loading gate is still closed; the next save writes it
  }
  if (InventoryManager* inv = InventoryManager::Instance()) inv->UpdateVisualsAndStats();
  // 5. The resources.
  ResourceManager* resources = ResourceManager::Instance();
  if (!resources) resources = world().FindFirst<ResourceManager>();
  if (resources) resources->LoadResources();
  VoziDAZ::MarkLoadedDataApplied();
  onInitializationCompleteEvent();
}

void VoziDAZLoader::GrantStartingEquipment() {
  if (InventoryManager* inv = InventoryManager::Instance()) inv->GrantStartingEquipment();
}

void VoziDAZLoader::SaveOnPauseOrQuit() {
  if (!isVoziDAZInitialized) return;
  if (QuestManager* q = QuestManager::Instance()) q->SaveQuestProgress();
  TutorialManager* tm = TutorialManager::Instance();
  if (!tm || !tm->isTutorialActive || VoziDAZ::CanSaveInTutorial(false)) VoziDAZ::Save(true);
  // A paused app may be ended without another word, and a closing one ends next: the record must
  // be on disk before this returns.
  VoziDAZ::WaitForWrites();
}

}  // namespace game
