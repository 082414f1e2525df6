/*
 * Takes the game from start-up through its scene loads, and keeps the mode, key level, affixes and
 * kill counts of the current run. Start-up waits for the save loader, then loads quest and
 * tutorial state, takes the first loading screen away and resumes or begins the tutorial. A scene
 * change goes through LoadSceneAsync into LoadingRoutine, which holds the new scene back until the
 * bar is full. The scene-loaded event then sets music, progress bar and battle tutorial, while the
 * same routine goes on to hide the screen and load the hero's level. The first-load routine and
 * the scene routine share one screen, and isPerformingSceneTransition decides which of them may
 * hide it.
 */
#include "game/core/GameManager.hpp"

#include <algorithm>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/BaseCalledMob.hpp"
#include "game/allies/HealerCalledMob.hpp"
#include "game/allies/MeleeCalledMob.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Utils/DevelopmentBuild.hpp"
#include "game/core/Vault.hpp"
#include "game/enemies/MobController.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/world/ArenaManager.hpp"

namespace game {

namespace {
constexpr const char* kBattleTutorialFeature = "BATTLE_TUTORIAL_COMPLETED";
constexpr const char* kBattleTutorialStart = "BATTLE_TUTORIAL_START";
constexpr const char* kWelcomeStep = "TUTORIAL_STEP_01_WELCOME";

const std::string& ActiveScene(engine::World& world) { return world.scenes().ActiveSceneName(); }
}  // namespace

// ---------------------------------------------------------------- shared run state

void GameManager::SetKeyMode(int keyLevel, std::optional<std::vector<PositiveKeyAffix>> positiveAffixes,
                             std::optional<std::vector<NegativeKeyAffix>> negativeAffixes) {
  CurrentGameMode = GameMode::Key;
  // Levels below 2 all become 1, so 0 and -3 give 1 while 7 stays 7.
  CurrentKeyLevel = keyLevel < 2 ? 1 : keyLevel;
  // A missing list becomes an empty one, so affixes of an earlier key run never carry over into
  // this one.
  CurrentPositiveKeyAffixes = positiveAffixes ? std::move(*positiveAffixes) : std::vector<PositiveKeyAffix>{};
  CurrentNegativeKeyAffixes = negativeAffixes ? std::move(*negativeAffixes) : std::vector<NegativeKeyAffix>{};
  IsNextLevelArena = false;
}

// The mode is tested first, so lists left from a key run count for nothing once the mode changes.
// The optional is empty after Reset, hence the test before it is searched.
bool GameManager::HasKeyAffix(PositiveKeyAffix affix) {
  return CurrentGameMode == GameMode::Key && CurrentPositiveKeyAffixes &&
         std::ranges::find(*CurrentPositiveKeyAffixes, affix) != CurrentPositiveKeyAffixes->end();
}

bool GameManager::HasKeyAffix(NegativeKeyAffix affix) {
  return CurrentGameMode == GameMode::Key && CurrentNegativeKeyAffixes &&
         std::ranges::find(*CurrentNegativeKeyAffixes, affix) != CurrentNegativeKeyAffixes->end();
}

// A key run uses the level held in memory; other modes read the location level from the
// preferences, not from the save record, with 1 when none is stored.
int GameManager::GetCurrentEffectiveLevel() {
  if (CurrentGameMode == GameMode::Key) return CurrentKeyLevel <= 0 ? 1 : CurrentKeyLevel;
  return engine::PreferencesStore::GetInt(LocationLevelKey, 1);
}

bool GameManager::IsBattleScene() {
  engine::World* world = engine::World::Current();
  return world && world->scenes().ActiveSceneName() == BattleSceneName;
}

// Covers the static state, which would otherwise outlive the manager object. Listeners of the
// static event are dropped too, so none from an earlier run is called.
void GameManager::Reset() {
  instance_.Reset();
  CurrentGameMode = GameMode::Expedition;
  CurrentKeyLevel = 1;
  CurrentPositiveKeyAffixes.reset();
  CurrentNegativeKeyAffixes.reset();
  IsNextLevelArena = false;
  ArenaStartingWave = 1;
  maxLevelNormalMode = 0;
  firstLoadSequenceComplete = false;
  OnLoadingScreenHidInBattle.Clear();
}

float GameManager::GetKeyAffixSpeedMultiplier() const {
  float multiplier = 1.0f;
  if (HasKeyAffix(PositiveKeyAffix::IncreasedPlayerSpeed)) multiplier = 1.2f;
  // Multiplies where the line above assigns, so the two affixes combine: 1.2 * 0.8 = 0.96. With
  // neither the result stays 1.
  if (HasKeyAffix(NegativeKeyAffix::ReducedPlayerSpeed)) multiplier *= 0.8f;
  return multiplier;
}

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
  // Every copy covers the screen first; a duplicate then goes with its own screen.
  if (loadingScreenCanvas) loadingScreenCanvas->SetActive(true);
  instance_.Claim(*this, InstanceLife::Run);
}

void GameManager::OnEnable() {
  // The flag keeps one subscription per enabled object; a second one would run OnSceneLoaded twice
  // for a single load, and OnDisable could remove just the latest token.
  if (listening_ || gameObject().IsDestroyed()) return;
  // The callback holds a Ref, not a bare this, and tests it, so an event that arrives after the
  // manager is gone does nothing.
  engine::Ref<GameManager> self = this;
  sceneLoadedToken_ = world().scenes().sceneLoaded.Add([self](const std::string& name) {
    if (self) self->OnSceneLoaded(name);
  });
  listening_ = true;
}

void GameManager::OnDisable() {
  if (!listening_) return;
  world().scenes().sceneLoaded.Remove(sceneLoadedToken_);
  listening_ = false;
}

void GameManager::OnDestroy() { instance_.Release(*this); }

void GameManager::Start() {
  // A duplicate that did not get the instance must not run the start-up a second time.
  if (instance_.Get() != this) return;
  StartRoutine(StartSequence());
}

// ---------------------------------------------------------------- start-up

engine::Routine GameManager::StartSequence() {
  // Real time, so a stopped game clock cannot hold the start.
  float waited = 0;
  // The loader raises this flag and applies the record in one go, without a frame between, so what
  // is read below comes after the inventory, vault and hero level were applied.
  while (!VoziDAZLoader::isVoziDAZInitialized) {
    // Giving up skips all the steps below, including the quest and tutorial loads.
    if (waited > gpsInitializationTimeout) co_return;
    waited += engine::Time::unscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  QuestManager* quests = QuestManager::Instance();
  if (!quests) quests = world().FindFirst<QuestManager>();
  if (quests) quests->LoadQuestProgress();
  maxLevelNormalMode = VoziDAZ::GetInt("maxLevelNormalMode", 0);
  ArenaManager::LoadHighestWaveRecord();
  FindPlayerControls();
  // Started without waiting for it, so the tutorial steps below go on while the screen is being
  // taken away.
  if (instance_.Get() == this && !firstLoadSequenceComplete) StartRoutine(FirstLoadScreen());

  TutorialManager* tutorial = Tutorial();
  if (!tutorial) co_return;
  tutorial->LoadTutorialState();
  if (tutorial->isTutorialActive && !tutorial->LoadedStepID.empty()) {
    const std::string& scene = ActiveScene(world());
    // The prefix of the stored step tells where it belongs: BATTLE_TUTORIAL_START resumes in the
    // battle scene, TUTORIAL_STEP_01_WELCOME in the hub or main menu.
    bool battleStep = tutorial->LoadedStepID.starts_with("BATTLE_");
    bool sceneMatches = battleStep ? scene == BattleSceneName : (scene == HubSceneName || scene == MainMenuSceneName);
    // In the wrong scene the step is left alone, and the return below also keeps a fresh tutorial
    // from starting over the stored one.
    if (sceneMatches) tutorial->StartTutorialAtStepPreservingHistory(tutorial->LoadedStepID, true);
    co_return;
  }
  if (tutorial->IsTutorialCompleted)
    tutorial->CleanupUI();
  else
    StartRoutine(DelayedTutorialStart());
}

// The development flag comes first, so a debug option left on in the scene has no effect in a
// player build.
bool GameManager::DebugStepOptionOn() const { return DevelopmentBuild::enabled && debugStartTutorialAtSpecificStep; }

engine::Routine GameManager::DelayedTutorialStart() {
  std::string scene = ActiveScene(world());
  bool battleDone = IsBattleTutorialCompleted();
  // A battle scene whose tutorial is already done matches neither branch, so nothing starts.
  if (!battleDone && scene == BattleSceneName) {
    // Movement is blocked before the wait, so the player cannot walk off during the five seconds
    // before the first step.
    if (TutorialManager* t = Tutorial()) t->BlockPlayerMovementBeforeTutorial();
    co_await engine::WaitSeconds{5.0f};
    // Looked up again, because the manager found before the wait may have been destroyed
    // meanwhile.
    TutorialManager* t = Tutorial();
    if (!t) co_return;
    if (DebugStepOptionOn() && debugTutorialStepID == kBattleTutorialStart)
      t->StartTutorialAtStepPreservingHistory(debugTutorialStepID, true);
    else
      t->StartTutorial(kBattleTutorialStart, false);
  } else if (scene == HubSceneName || scene == MainMenuSceneName) {
    co_await engine::WaitSeconds{1.0f};
    // Read after the wait, so a completion stored during that second still stops the welcome step.
    if (engine::PreferencesStore::GetInt("TutorialCompleted", 0) != 0) co_return;
    TutorialManager* t = Tutorial();
    if (!t) co_return;
    // Here any non-empty debug step is accepted, whereas the battle branch takes its own start
    // step alone.
    if (DebugStepOptionOn() && !debugTutorialStepID.empty())
      t->StartTutorialAtStepPreservingHistory(debugTutorialStepID, true);
    else
      t->StartTutorial(kWelcomeStep, false);
  }
}

engine::Routine GameManager::FirstLoadScreen() {
  PutRandomLoadingPicture();
  // The animation ends itself when the screen is hidden, so starting it before the screen shows
  // would be pointless.
  if (IsLoadingScreenShowing()) RestartLoadingTextAnimation();
  if (!loadingScreenCanvas) {
    // Without a screen there is nothing to hide, but the sequence still counts as done.
    firstLoadSequenceComplete = true;
    co_return;
  }
  if (!IsLoadingScreenShowing()) {
    ShowLoadingScreen();
    co_await engine::NextFrame{};
  }
  float waited = 0;
  // StartSequence gets here with the flag already up, so on that path the wait ends at once.
  while (!VoziDAZLoader::isVoziDAZInitialized && waited < gpsInitializationTimeout) {
    waited += engine::Time::unscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  // A scene load that began meanwhile owns the screen and hides it at its own end; hiding it here
  // would uncover the scene change.
  if (!isPerformingSceneTransition) HideLoadingScreen();
  firstLoadSequenceComplete = true;
}

engine::Routine GameManager::LoadingTextAnimation() {
  if (!loadingText) co_return;
  int dots = 0;
  // Hiding the screen is what ends this loop; no separate stop call is needed.
  while (IsLoadingScreenShowing()) {
    // Cycles 1, 2, 3, 1: from 3 dots, 3 % 3 + 1 gives 1 again.
    dots = dots % 3 + 1;
    // Tested on each pass, since the text may be destroyed during the half second between them.
    if (!loadingText) co_return;
    loadingText->text = "Loading" + std::string(static_cast<size_t>(dots), '.');
    co_await engine::WaitRealSeconds{0.5f};
  }
}

void GameManager::RestartLoadingTextAnimation() {
  // The earlier animation is stopped first, or two of them would write different dots to the same
  // text.
  StopRoutine(loadingTextAnimationCoroutine);
  loadingTextAnimationCoroutine = StartRoutine(LoadingTextAnimation());
}

// ---------------------------------------------------------------- loading screen

bool GameManager::IsLoadingScreenShowing() const { return loadingScreenCanvas && loadingScreenCanvas->activeSelf(); }

void GameManager::ShowLoadingScreen() {
  if (loadingScreenCanvas) loadingScreenCanvas->SetActive(true);
}

void GameManager::HideLoadingScreen() {
  if (loadingScreenCanvas) loadingScreenCanvas->SetActive(false);
}

void GameManager::PutRandomLoadingPicture() {
  // With no image or no pictures the current picture stays, and the random index below is never
  // drawn from an empty range.
  if (!loadingImage || loadingSprites.empty()) return;
  loadingImage->sprite = loadingSprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(loadingSprites.size())))];
}

void GameManager::SetLoadingProgress(float fraction, const std::string& text) {
  if (loadingSlider) loadingSlider->SetValue(fraction);
  if (loadingText) loadingText->text = text;
}

// ---------------------------------------------------------------- scene loads

void GameManager::LoadHubScene() {
  if (CharacterControls* hero = FindPlayerControls()) {
    // The level is put into the record before the save and before this scene's hero is replaced;
    // the hub's hero reads it back at the end of LoadingRoutine.
    hero->SaveLevelData();
    VoziDAZ::Save(false);
  }
  Vault::ResetSessionGold();
  LoadSceneAsync(HubSceneName);
}

void GameManager::LoadBattleScene() {
  Vault::ResetSessionGold();
  MobSpawner::ResetBossSpawnFlag();
  LoadSceneAsync(BattleSceneName);
}

void GameManager::LoadSceneAsync(const std::string& sceneName) {
  // One load at a time: a request during a load is dropped, not queued, so a caller that still
  // needs the scene must ask again.
  if (isPerformingSceneTransition) {
    engine::Log::Warning("GameManager: '" + sceneName + "' was asked for while another scene loads; ignored.",
                         &gameObject());
    return;
  }
  StartRoutine(LoadingRoutine(sceneName));
}

// The name is taken by value because the routine outlives the call; a reference could point to a
// string that is gone after the first wait.
engine::Routine GameManager::LoadingRoutine(std::string sceneName) {
  isPerformingSceneTransition = true;
  // Cleared however the routine ends, also when it is stopped early.
  struct TransitionFlag {
    // A Ref, because the routine's frame may be torn down after the manager itself has been
    // destroyed.
    engine::Ref<GameManager> owner;
    ~TransitionFlag() {
      if (owner) owner->isPerformingSceneTransition = false;
    }
  } flag{this};

  std::shared_ptr<engine::AsyncOperation> op = world().scenes().LoadSceneAsync(sceneName);
  if (!op) co_return;
  // Held from the start: the bar must reach its end before the new scene replaces this one.
  op->allowSceneActivation = false;
  if (loadingScreenCanvas) {
    ShowLoadingScreen();
    PutRandomLoadingPicture();
    // One frame with the screen up, so the cover is in place before the bar starts to move.
    co_await engine::NextFrame{};
    SetLoadingProgress(0, "Loading... 0%");
  }
  while (op->progress < 0.9f) {
    // The held load counts as complete at 0.9, so progress is scaled to that: 0.45 shows as 50%,
    // and 0.9 ends the loop.
    float fraction = engine::math::Clamp01(op->progress / 0.9f);
    SetLoadingProgress(fraction, engine::Format("Loading... {0:F0}%", fraction * 100.0f));
    co_await engine::NextFrame{};
  }
  SetLoadingProgress(1, "Loading... 100%");
  // Real time, so the full bar stays visible for a moment even when the game clock is stopped.
  co_await engine::WaitRealSeconds{0.2f};
  op->allowSceneActivation = true;
  while (!op->isDone) co_await engine::NextFrame{};

  // The new scene may be up before the save store is ready; the screen then covers it until the
  // store is, or until the time runs out.
  if (!VoziDAZLoader::isVoziDAZInitialized) {
    if (loadingScreenCanvas && !IsLoadingScreenShowing()) {
      ShowLoadingScreen();
      co_await engine::NextFrame{};
    }
    float waited = 0;
    while (!VoziDAZLoader::isVoziDAZInitialized && waited < gpsInitializationTimeout) {
      waited += engine::Time::unscaledDeltaTime();
      co_await engine::NextFrame{};
    }
  }
  if (loadingScreenCanvas) {
    HideLoadingScreen();
    // Raised after the screen is hidden and before the hero's level is loaded below, so listeners
    // must not count on that load. Without a loading screen it is not raised.
    if (ActiveScene(world()) == BattleSceneName) OnLoadingScreenHidInBattle();
  }
  // Searched for anew, since the hero of the previous scene went with it. The store's own flag is
  // tested, so a timed-out wait does not load a level from an unread record.
  if (CharacterControls* hero = FindPlayerControls(); hero && VoziDAZ::isInitialized) hero->LoadLevelData();
}

void GameManager::OnSceneLoaded(const std::string& sceneName) {
  if (sceneName == hubSceneName) PassPendingHubEvent();
  StartRoutine(ProgressBarSwitch(sceneName));
  if (AudioManager* audio = AudioManager::Instance()) audio->HandleSceneMusic(sceneName);
  if (sceneName == BattleSceneName) {
    // Refreshes the stored hero for this scene, which AwardExperienceForKill uses before it
    // searches.
    FindPlayerControls();
    StartRoutine(BattleTutorialCheck());
  }
}

engine::Routine GameManager::ProgressBarSwitch(std::string sceneName) {
  co_await engine::WaitSeconds{0.1f};
  // The bar counts kills towards a level's total, so it is shown in the battle scene but not when
  // the next level is an arena.
  if (CanvasScript* hud = CanvasScript::instance())
    hud->SetSliderProgressActive(sceneName == BattleSceneName && !IsNextLevelArena);
}

void GameManager::PassPendingHubEvent() {
  if (eventToTriggerOnHubLoad.empty()) return;
  if (TutorialManager* tutorial = Tutorial())
    tutorial->HandleGameEvent(TutorialConditionType::GameEventTriggered, eventToTriggerOnHubLoad);
  // Cleared whether or not a tutorial manager was there to take it, so an event is passed at most
  // once and not repeated at the next hub load.
  eventToTriggerOnHubLoad.clear();
}

engine::Routine GameManager::BattleTutorialCheck() {
  TutorialManager* tutorial = Tutorial();
  if (!tutorial) co_return;
  // An event may have started this step already; starting it again would restart it under the
  // player.
  if (tutorial->isTutorialActive && tutorial->currentTutorialStep &&
      tutorial->currentTutorialStep->stepID == BATTLE_TUTORIAL_STEP_ID)
    isTutorialAlreadyStartedByEvent = true;
  if (IsBattleTutorialCompleted() || isBattleTutorialStarted || isTutorialAlreadyStartedByEvent) co_return;
  // Set before the wait, so another battle load within that second cannot start the tutorial
  // twice.
  isBattleTutorialStarted = true;
  tutorial->BlockPlayerMovementBeforeTutorial();
  co_await engine::WaitSeconds{1.0f};
  if (TutorialManager* t = Tutorial()) t->StartTutorial(BATTLE_TUTORIAL_STEP_ID, false);
}

// ---------------------------------------------------------------- lookups

CharacterControls* GameManager::FindPlayerControls() {
  // Searches on each call and overwrites the stored hero, with null when no object has the tag, so
  // callers must test the result.
  engine::GameObject* hero = world().FindWithTag("Player");
  playerControls = hero ? hero->GetComponent<CharacterControls>() : nullptr;
  return playerControls.Get();
}

TutorialManager* GameManager::Tutorial() {
  // The Ref tests false once its manager is destroyed, so the lookup then runs again instead of
  // returning a stale pointer.
  if (!tutorialManager) tutorialManager = TutorialManager::Instance();
  if (!tutorialManager) tutorialManager = world().FindFirst<TutorialManager>();
  return tutorialManager.Get();
}

bool GameManager::IsBattleTutorialCompleted() {
  FeatureUnlockManager* features = nullptr;
  if (TutorialManager* t = Tutorial()) features = t->featureUnlockManager.Get();
  if (!features) features = FeatureUnlockManager::Instance();
  // When no feature manager can be found the tutorial counts as not completed.
  return features && features->IsFeatureUnlocked(kBattleTutorialFeature);
}

// ---------------------------------------------------------------- kill progress and experience

void GameManager::SetTotalEnemiesForLevel(int totalEnemies) {
  totalEnemiesInLevel = totalEnemies;
  // The count restarts with the total, so this must be called before the level's first kill or
  // that kill is lost.
  killedEnemiesCount = 0;
  if (CanvasScript* hud = CanvasScript::instance(); hud && CurrentGameMode == GameMode::Expedition)
    hud->UpdateSliderProgress(0, totalEnemies);
}

void GameManager::EnemyKilled() {
  killedEnemiesCount += 1;
  // Without a total the kill is counted but the bar is left alone.
  if (CanvasScript* hud = CanvasScript::instance(); hud && totalEnemiesInLevel > 0)
    hud->UpdateSliderProgress(killedEnemiesCount, totalEnemiesInLevel);
}

// The argument is hero level minus enemy level. Any stronger enemy gives 1.2, however large the
// gap, and a hero seven or more levels above gets nothing.
float GameManager::LevelFactor(int d) {
  if (d < 0) return 1.2f;
  switch (d) {
    case 0: return 1.0f;
    case 1: return 0.8f;
    case 2: return 0.6f;
    case 3: return 0.3f;
    case 4: return 0.25f;
    case 5: return 0.2f;
    case 6: return 0.15f;
    default: return 0.0f;
  }
}

int GameManager::ExperienceForKill(bool isBoss, bool isElite, int enemyLevel, int heroLevel) {
  // Boss is tested before elite, so an enemy marked as both counts as a boss. A level 10 boss
  // killed at hero level 12 gives 50 * 0.6 = 30; an elite four levels below gives 20 * 0.25 = 5.
  int base = isBoss ? 50 : isElite ? 20 : EXPERIENCE_PER_KILL;
  float amount = static_cast<float>(base) * LevelFactor(heroLevel - enemyLevel);
  return std::max(0, engine::RoundToInt(amount));
}

void GameManager::AwardExperienceForKill(const MobController* defeatedMob) {
  CharacterControls* hero = playerControls.Get();
  // The stored hero is used first, which saves a tag search on each kill.
  if (!hero) hero = FindPlayerControls();
  if (!hero || !defeatedMob) return;
  int xp = ExperienceForKill(defeatedMob->isBoss, defeatedMob->isElite, defeatedMob->mobLevel,
                             CharacterControls::currentLevel);
  hero->AddExperience(static_cast<float>(xp));
}

void GameManager::AddExperienceToPlayer(float amount) {
  if (CharacterControls* hero = FindPlayerControls()) hero->AddExperience(amount);
}

// ---------------------------------------------------------------- ally ultimates

bool GameManager::ActivateDivineProtection() {
  // The first living healer decides the answer; if its activation is refused, no other healer is
  // tried.
  for (HealerCalledMob* healer : world().FindAll<HealerCalledMob>())
    if (!healer->IsDead() && healer->hp > 0) return healer->ActivateDivineProtection();
  return false;
}

bool GameManager::ActivateTitanChains() {
  // The first tank found decides the answer, and later ones are not tried.
  for (MeleeCalledMob* melee : world().FindAll<MeleeCalledMob>())
    if (melee->isTank) return melee->ActivateTitanChains();
  return false;
}

bool GameManager::ActivateBladeFlurry() {
  bool any = false;
  // No early exit: each living rogue gets its activation, and one success is enough for a true
  // answer.
  for (MeleeCalledMob* melee : world().FindAll<MeleeCalledMob>())
    if (melee->isRogue && !melee->IsDead() && melee->ActivateBladeFlurry()) any = true;
  return any;
}

void GameManager::RegisterMob(BaseCalledMob* mob) {
  if (!mob) return;
  // Entries whose mob was destroyed without unregistering are dropped first, so the list does not
  // grow over a long run. The search below then keeps a mob from being listed twice.
  std::erase_if(calledMobs, [](const engine::Ref<BaseCalledMob>& r) { return !r; });
  if (std::ranges::find(calledMobs, engine::Ref<BaseCalledMob>(mob)) == calledMobs.end()) calledMobs.emplace_back(mob);
}

void GameManager::UnregisterMob(BaseCalledMob* mob) {
  if (!mob) return;
  std::erase_if(calledMobs, [mob](const engine::Ref<BaseCalledMob>& r) { return !r || r.Get() == mob; });
}

}  // namespace game
