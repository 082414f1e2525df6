/*
 * Checks how GameManager chooses a game mode, runs its first start and moves between scenes. The
 * start waits for the loader to finish, then loads the quests, reads the records, resumes or
 * starts the tutorial and hides the first loading screen. Fakes note the calls they receive, so
 * tests compare ordered call lists while stepping the world by frames or seconds. Mode, level and
 * first-load flags are static and shared by all these tests, so each case needs the fixture's
 * fresh start. LoaderFinished is the signal that lets the start go on.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/Utils/DevelopmentBuild.hpp"
#include "game/core/Vault.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/world/ArenaManager.hpp"
#include "tests/game/core/GameManagerFixture.hpp"

using game::GameManager;
using game::GameMode;
using game::NegativeKeyAffix;
using game::PositiveKeyAffix;

namespace {

class GameManagerTest : public GameManagerFixture {};

TEST_F(GameManagerTest, KeyModeAndEffectiveLevel) {
  // Set beforehand to show that choosing key mode also cancels a pending arena level.
  GameManager::IsNextLevelArena = true;
  GameManager::SetKeyMode(0, std::nullopt, std::nullopt);
  EXPECT_EQ(GameManager::CurrentGameMode, GameMode::Key);
  // Level 0 is raised to 1, and the affix lists that were left out become empty lists, so after
  // SetKeyMode both are present.
  EXPECT_EQ(GameManager::CurrentKeyLevel, 1);
  ASSERT_TRUE(GameManager::CurrentPositiveKeyAffixes && GameManager::CurrentNegativeKeyAffixes);
  EXPECT_TRUE(GameManager::CurrentPositiveKeyAffixes->empty());
  EXPECT_TRUE(GameManager::CurrentNegativeKeyAffixes->empty());
  EXPECT_FALSE(GameManager::IsNextLevelArena);
  EXPECT_EQ(GameManager::GetCurrentEffectiveLevel(), 1);

  engine::PreferencesStore::SetInt("LocationLevel", 4);
  GameManager::SetKeyMode(7, std::vector{PositiveKeyAffix::ExtraGoldDrop}, std::nullopt);
  EXPECT_EQ(GameManager::GetCurrentEffectiveLevel(), 7);  // a rift leaves LocationLevel alone
  // Written directly, past the limit in SetKeyMode, to show that the getter applies the minimum of
  // 1 on its own.
  GameManager::CurrentKeyLevel = 0;
  EXPECT_EQ(GameManager::GetCurrentEffectiveLevel(), 1);

  GameManager::SetExpeditionMode();
  EXPECT_EQ(GameManager::GetCurrentEffectiveLevel(), 4);
  // With the preference gone, the expedition level falls back to 1.
  engine::PreferencesStore::DeleteKey("LocationLevel");
  EXPECT_EQ(GameManager::GetCurrentEffectiveLevel(), 1);
  GameManager::SetArenaMode();
  EXPECT_EQ(GameManager::CurrentGameMode, GameMode::Arena);
}

// The speed affixes multiply: 1.2 for the bonus and 0.8 for the penalty, so both together give
// 0.96 and not 1. Affixes that have nothing to do with player speed leave the factor at 1.
TEST_F(GameManagerTest, KeyAffixSpeedMultiplier) {
  GameManager* gm = MakeGameManager(false);
  // No rift started yet: the lists are missing.
  GameManager::CurrentGameMode = GameMode::Key;
  EXPECT_FLOAT_EQ(gm->GetKeyAffixSpeedMultiplier(), 1.0f);

  using P = std::vector<PositiveKeyAffix>;
  using N = std::vector<NegativeKeyAffix>;
  struct Case {
    P positive;
    N negative;
    float expected;
  };
  const Case cases[] = {
      {{PositiveKeyAffix::IncreasedPlayerSpeed}, {NegativeKeyAffix::ReducedPlayerSpeed}, 0.96f},
      {{PositiveKeyAffix::IncreasedPlayerSpeed}, {}, 1.2f},
      {{}, {NegativeKeyAffix::ReducedPlayerSpeed, NegativeKeyAffix::IncreasedEnemyHealth}, 0.8f},
      {{PositiveKeyAffix::ExtraGoldDrop}, {NegativeKeyAffix::PoisonPoolsOnHit}, 1.0f},
  };
  for (const Case& c : cases) {
    GameManager::SetKeyMode(3, c.positive, c.negative);
    EXPECT_FLOAT_EQ(gm->GetKeyAffixSpeedMultiplier(), c.expected);
  }
  GameManager::SetExpeditionMode();  // the lists still hold both speed affixes
  EXPECT_FLOAT_EQ(gm->GetKeyAffixSpeedMultiplier(), 1.0f);
}

TEST_F(GameManagerTest, StartWaitsInRealTimeAndHidesTheFirstScreenAtOnce) {
  auto* quests = MakePersistent<fakes::Quests>("Quests");
  GameManager* gm = MakeGameManager();
  EXPECT_TRUE(gm->IsLoadingScreenShowing());
  engine::Time::SetTimeScale(0);  // a stopped game clock must not hold the start
  Step(10);
  EXPECT_EQ(quests->loads, 0);
  EXPECT_TRUE(gm->IsLoadingScreenShowing());

  LoaderFinished();
  // Stored before the next step, because the start sequence reads both records on the frame in
  // which it finds the loader done.
  game::VoziDAZ::SetInt("maxLevelNormalMode", 6);
  game::VoziDAZ::SetInt("ArenaHighestWave", 12);
  Step(1);
  EXPECT_EQ(quests->loads, 1);
  EXPECT_EQ(GameManager::maxLevelNormalMode, 6);
  EXPECT_EQ(game::ArenaManager::highestWaveRecord, 12);
  // Same frame: the first-load screen finds the loader done and hides.
  EXPECT_FALSE(gm->IsLoadingScreenShowing());
  EXPECT_TRUE(GameManager::firstLoadSequenceComplete);
}

TEST_F(GameManagerTest, StartGivesUpAfterThirtySecondsAndLeavesTheScreenUp) {
  auto* quests = MakePersistent<fakes::Quests>("Quests");
  GameManager* gm = MakeGameManager();
  engine::Time::SetTimeScale(0);
  // 122 steps of 0.25 s pass the 30 s limit. The game clock is stopped, so the limit has to be
  // counted in real time.
  StepSeconds(30.5f, 0.25f);
  // The loader finishes after the wait has ended, and this late finish must not revive the
  // sequence.
  LoaderFinished();
  Step(3);
  EXPECT_EQ(quests->loads, 0);
  EXPECT_TRUE(gm->IsLoadingScreenShowing());
  EXPECT_FALSE(GameManager::firstLoadSequenceComplete);
}

TEST_F(GameManagerTest, SecondManagerGoesWithItsOwnScreen) {
  GameManager* first = MakeGameManager();
  engine::GameObject* firstObject = &first->gameObject();
  GameManager* second = MakeGameManager();
  // A Ref turns empty once its object is destroyed, so the check after the step can ask whether
  // the second screen is gone without touching a dead object.
  engine::Ref<engine::GameObject> secondScreen = second->loadingScreenCanvas;
  EXPECT_TRUE(secondScreen->activeSelf());
  Step();
  EXPECT_EQ(GameManager::instance(), first);
  EXPECT_FALSE(secondScreen);
  EXPECT_TRUE(firstObject->persistent());
}

// One start-up situation: the scene, what the fake tutorial claims to have loaded, and the
// complete list of calls expected in order. An empty loadedStep means there is no step to go back
// to.
struct TutorialCase {
  const char* name;
  const char* scene;
  bool active;
  const char* loadedStep;
  bool completed;
  bool tutorialCompletedPref;
  std::vector<std::string> expected;  // calls after 6 s
};

class TutorialStartTest : public GameManagerFixture, public ::testing::WithParamInterface<TutorialCase> {};

// A saved step is resumed only where it belongs: BATTLE_ steps in the battle scene, other steps
// outside it. On a mismatch the list ends after "Load". Without a saved step, a new player gets
// the welcome in the hub or the battle tutorial in battle, unless the tutorial is already marked
// as completed.
TEST_P(TutorialStartTest, StartSequenceResumesOrStartsTheTutorial) {
  const TutorialCase& c = GetParam();
  // The scene is loaded before the manager exists, so the calls that follow come from its start
  // sequence and not from its reaction to a scene load.
  world->scenes().LoadSceneImmediate(c.scene);
  if (c.tutorialCompletedPref) engine::PreferencesStore::SetInt("TutorialCompleted", 1);
  auto* tutorial = world->CreateObject("Tutorial")->AddComponent<fakes::Tutorial>();
  tutorial->isTutorialActive = c.active;
  tutorial->LoadedStepID = c.loadedStep;
  tutorial->IsTutorialCompleted = c.completed;
  MakeGameManager();
  LoaderFinished();
  // Long enough to outlast the delay of one second before the welcome step.
  StepSeconds(6);
  EXPECT_EQ(tutorial->calls, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialStartTest,
    ::testing::Values(
        TutorialCase{"battle step in the hub", "Hub", true, "BATTLE_TUTORIAL_START", false, false, {"Load"}},
        TutorialCase{"hub step in the hub", "Hub", true, "STEP_3", false, false, {"Load", "Resume STEP_3"}},
        TutorialCase{"hub step in the menu", "MainMenu", true, "STEP_3", false, false, {"Load", "Resume STEP_3"}},
        TutorialCase{"battle step in battle", "Battle", true, "BATTLE_X", false, false, {"Load", "Resume BATTLE_X"}},
        TutorialCase{"hub step in battle", "Battle", true, "STEP_3", false, false, {"Load"}},
        TutorialCase{"completed", "Hub", false, "", true, false, {"Load", "Cleanup"}},
        TutorialCase{"new player", "Hub", false, "", false, false, {"Load", "Start TUTORIAL_STEP_01_WELCOME"}},
        TutorialCase{"completed flag in preferences", "Hub", false, "", false, true, {"Load"}},
        TutorialCase{"new player in battle", "Battle", false, "", false, false,
                     {"Load", "Block", "Start BATTLE_TUTORIAL_START"}}),
    [](const auto& info) {
      // gtest does not accept spaces in parameter names, so "hub step in battle" becomes
      // "hub_step_in_battle". Names must stay distinct after this replacement.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(GameManagerTest, WelcomeStepWaitsOneSecond) {
  world->scenes().LoadSceneImmediate("Hub");
  auto* tutorial = world->CreateObject("Tutorial")->AddComponent<fakes::Tutorial>();
  MakeGameManager();
  LoaderFinished();
  // The two waits add up to 1.1 s and bracket the delay: at 0.9 s only the load has happened.
  StepSeconds(0.9f);
  EXPECT_EQ(tutorial->calls, (std::vector<std::string>{"Load"}));
  StepSeconds(0.2f);
  EXPECT_EQ(tutorial->calls.back(), "Start TUTORIAL_STEP_01_WELCOME");
}

// The tutorial-step option is a development tool: a player build starts at the welcome whatever
// the option holds.
TEST_F(GameManagerTest, TheTutorialStepOptionNeedsTheDevelopmentTools) {
  struct Case {
    bool tools;
    bool option;
    const char* expected;
  };
  for (const Case& c : {Case{false, true, "Start TUTORIAL_STEP_01_WELCOME"},
                        Case{true, false, "Start TUTORIAL_STEP_01_WELCOME"}, Case{true, true, "Resume STEP_5"}}) {
    SCOPED_TRACE(std::string(c.tools ? "tools on" : "player build") + (c.option ? ", option set" : ""));
    // Every case needs a start sequence that has not run yet, so the fixture is taken down and set
    // up again within the test.
    TearDown();
    SetUp();
    game::DevelopmentBuild::enabled = c.tools;
    world->scenes().LoadSceneImmediate("Hub");
    auto* tutorial = world->CreateObject("Tutorial")->AddComponent<fakes::Tutorial>();
    GameManager* gm = MakeGameManager();
    // There is still time to set the options after creating the manager, because the sequence
    // waits for LoaderFinished before it looks at the tutorial.
    gm->debugStartTutorialAtSpecificStep = c.option;
    gm->debugTutorialStepID = "STEP_5";
    LoaderFinished();
    StepSeconds(1.5f);
    EXPECT_EQ(tutorial->calls.back(), c.expected);
  }
}

TEST_F(GameManagerTest, PendingHubEventIsReportedOnce) {
  auto* tutorial = MakePersistent<fakes::Tutorial>("Tutorial");
  GameManager* gm = MakeGameManager();
  gm->eventToTriggerOnHubLoad = "HubLoadedAfterExp1Quest";
  gm->eventToTriggerOnHubLoad = "HubLoadedAfterWave3";  // a later writer replaces the first
  // Passing through another scene must leave the event waiting; only the hub uses it up.
  world->scenes().LoadSceneImmediate("Battle");
  EXPECT_EQ(gm->eventToTriggerOnHubLoad, "HubLoadedAfterWave3");
  // The battle load makes tutorial calls of its own, so the list is emptied to leave just those of
  // the hub load.
  tutorial->calls.clear();
  world->scenes().LoadSceneImmediate("Hub");
  EXPECT_EQ(tutorial->calls, (std::vector<std::string>{"Event 4 HubLoadedAfterWave3"}));
  EXPECT_TRUE(gm->eventToTriggerOnHubLoad.empty());
  world->scenes().LoadSceneImmediate("Hub");
  EXPECT_EQ(tutorial->calls.size(), 1u);
}

// The event is dropped even when nobody can receive it, so a tutorial that appears later does not
// get an outdated one.
TEST_F(GameManagerTest, PendingHubEventIsClearedWithoutATutorial) {
  GameManager* gm = MakeGameManager();
  gm->eventToTriggerOnHubLoad = "HubLoadedAfterWave8";
  world->scenes().LoadSceneImmediate("Hub");
  EXPECT_TRUE(gm->eventToTriggerOnHubLoad.empty());
}

TEST_F(GameManagerTest, ProgressBarShowsOnlyInANonArenaBattle) {
  auto* hud = MakePersistent<fakes::Hud>("Hud");
  MakeGameManager();
  struct Case {
    const char* scene;
    bool arena;
    bool shown;
  };
  for (const Case& c : {Case{"Battle", false, true}, Case{"Battle", true, false}, Case{"Hub", false, false}}) {
    hud->sliderActive.clear();
    GameManager::IsNextLevelArena = c.arena;
    world->scenes().LoadSceneImmediate(c.scene);
    // The switch comes 0.1 s after the load: at 0.05 s nothing may have happened, and at 0.15 s
    // exactly one call is expected.
    StepSeconds(0.05f);
    EXPECT_TRUE(hud->sliderActive.empty()) << "switched before 0.1 s";
    StepSeconds(0.1f);
    EXPECT_EQ(hud->sliderActive, std::vector<bool>{c.shown}) << c.scene << " arena " << c.arena;
  }
}

TEST_F(GameManagerTest, BattleTutorialStartsOncePerRun) {
  auto* tutorial = MakePersistent<fakes::Tutorial>("Tutorial");
  MakeGameManager();
  world->scenes().LoadSceneImmediate("Battle");
  // Blocking happens during the load itself and the step follows about a second later, so the
  // player is held in between.
  EXPECT_EQ(tutorial->calls, (std::vector<std::string>{"Block"}));
  StepSeconds(1.1f);
  EXPECT_EQ(tutorial->calls.back(), "Start STEP_7");
  tutorial->calls.clear();
  // The second load is silent, without even a "Block", because the battle tutorial has already
  // begun in this run.
  world->scenes().LoadSceneImmediate("Battle");
  StepSeconds(1.1f);
  EXPECT_TRUE(tutorial->calls.empty());
}

TEST_F(GameManagerTest, BattleTutorialSkippedWhenDoneOrAlreadyOnItsStep) {
  auto* tutorial = MakePersistent<fakes::Tutorial>("Tutorial");
  GameManager* gm = MakeGameManager();
  tutorial->isTutorialActive = true;
  tutorial->step.stepID = "STEP_7";
  tutorial->currentTutorialStep = &tutorial->step;
  world->scenes().LoadSceneImmediate("Battle");
  StepSeconds(1.1f);
  EXPECT_TRUE(tutorial->calls.empty());
  // Being on STEP_7 already counts as started, so the manager sets its flag instead of starting
  // the step again.
  EXPECT_TRUE(gm->isTutorialAlreadyStartedByEvent);

  auto* features = MakePersistent<game::FeatureUnlockManager>("Features");
  features->UnlockedFeatures.insert("BATTLE_TUTORIAL_COMPLETED");
  // Both conditions from the first half are undone, so that only the unlocked feature can keep the
  // tutorial from starting.
  gm->isTutorialAlreadyStartedByEvent = false;
  tutorial->isTutorialActive = false;
  world->scenes().LoadSceneImmediate("Battle");
  StepSeconds(1.1f);
  EXPECT_TRUE(tutorial->calls.empty());
  EXPECT_FALSE(gm->isBattleTutorialStarted);
}

TEST_F(GameManagerTest, BattleLoadShowsProgressThenHidesTheScreen) {
  LoaderFinished();
  // The hero is made by the scene itself, so the manager has to find him after the load and cannot
  // hold him beforehand.
  sceneContent["Battle"] = [](engine::World& w) { fakes::MakeHero(w); };
  GameManager* gm = MakeGameManager();
  // Lets the first-load screen finish and hide, so that a visible screen later on can only come
  // from the battle load.
  Step();
  ASSERT_FALSE(gm->IsLoadingScreenShowing());
  int hidInBattle = 0;
  GameManager::OnLoadingScreenHidInBattle.Add([&] { ++hidInBattle; });
  game::Vault::sessionGold = 40;
  game::MobSpawner::bossAlreadySpawnedOnLevel = true;

  gm->LoadBattleScene();
  // The session values are cleared in the call itself, before a single frame of loading has
  // passed.
  EXPECT_EQ(game::Vault::sessionGold, 0);
  EXPECT_FALSE(game::MobSpawner::bossAlreadySpawnedOnLevel);
  EXPECT_TRUE(gm->isPerformingSceneTransition);
  EXPECT_TRUE(gm->IsLoadingScreenShowing());

  std::vector<std::string> texts;
  // The limit of 60 frames makes a load that never ends fail the checks below instead of hanging
  // the test.
  for (int i = 0; i < 60 && gm->isPerformingSceneTransition; ++i) {
    Step();
    // A text is stored only when it differs from the last one, so frames that repeat the same
    // percentage do not affect the expected list.
    if (texts.empty() || texts.back() != gm->loadingText->text) texts.push_back(gm->loadingText->text);
    if (gm->isPerformingSceneTransition) {
      EXPECT_TRUE(gm->IsLoadingScreenShowing());
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Loading... 33%", "Loading... 67%", "Loading... 100%"}));
  EXPECT_FALSE(gm->isPerformingSceneTransition);
  EXPECT_FALSE(gm->IsLoadingScreenShowing());
  EXPECT_FLOAT_EQ(gm->loadingSlider->value(), 1.0f);
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Battle");
  EXPECT_EQ(hidInBattle, 1);
  // Reaching the hero through playerControls shows that the manager picked up the one from the new
  // scene, and loads == 1 that it had him load his data once.
  auto* hero = dynamic_cast<fakes::Hero*>(gm->playerControls.Get());
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->loads, 1);
}

TEST_F(GameManagerTest, HubLoadSavesTheHeroFirstAndFinishesWithTheClockStopped) {
  LoaderFinished();
  world->scenes().LoadSceneImmediate("Battle");
  fakes::Hero* hero = fakes::MakeHero(*world);
  GameManager* gm = MakeGameManager();
  Step();
  game::Vault::sessionGold = 9;
  // With the clock at zero, any wait on game time would never end, so finishing the load shows
  // that it runs on real time.
  engine::Time::SetTimeScale(0);
  gm->LoadHubScene();
  // The save happens inside LoadHubScene, while the old scene still stands. The hero pointer is
  // not used after the steps below, since the battle scene is replaced.
  EXPECT_EQ(hero->saves, 1);
  EXPECT_EQ(game::Vault::sessionGold, 0);
  StepSeconds(1);
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Hub");
  EXPECT_FALSE(gm->isPerformingSceneTransition);
  EXPECT_FALSE(gm->IsLoadingScreenShowing());
}

TEST_F(GameManagerTest, LaterLoadWaitsForAnUnfinishedLoader) {
  GameManager* gm = MakeGameManager();
  gm->LoadSceneAsync("Hub");
  // The scene itself may change, but the screen and the transition flag stay up until the loader
  // is done, so the player does not see a hub without its data.
  StepSeconds(3);
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Hub");
  EXPECT_TRUE(gm->IsLoadingScreenShowing());
  EXPECT_TRUE(gm->isPerformingSceneTransition);
  LoaderFinished();
  Step(2);
  EXPECT_FALSE(gm->IsLoadingScreenShowing());
  EXPECT_FALSE(gm->isPerformingSceneTransition);
}

TEST_F(GameManagerTest, UnknownSceneLeavesNoTransitionBehind) {
  LoaderFinished();
  GameManager* gm = MakeGameManager();
  Step();
  engine::LogCapture log;
  gm->LoadSceneAsync("Nowhere");
  // There is no step between the call and this check: a scene that cannot be found has to clear
  // the flag at once, as no later routine would do it.
  EXPECT_FALSE(gm->isPerformingSceneTransition);
  EXPECT_TRUE(log.Contains("Nowhere", engine::LogLevel::Error));
}

TEST_F(GameManagerTest, StoppedLoadClearsTheTransitionFlag) {
  LoaderFinished();
  GameManager* gm = MakeGameManager();
  Step();
  gm->LoadSceneAsync("Hub");
  Step();
  ASSERT_TRUE(gm->isPerformingSceneTransition);
  gm->StopAllRoutines();
  // Stopping the routine midway must clear the flag as part of the stop. A flag left set would
  // keep the first loading screen up, as the next test makes use of.
  EXPECT_FALSE(gm->isPerformingSceneTransition);
}

TEST_F(GameManagerTest, FirstScreenAnimatesItsTextWhileItStaysUp) {
  GameManager* gm = MakeGameManager();
  gm->isPerformingSceneTransition = true;  // a load running keeps the first screen up
  LoaderFinished();
  Step();
  ASSERT_TRUE(gm->IsLoadingScreenShowing());
  // The list starts with the text already on show. Each half second adds a dot, and after three
  // dots it goes back to one.
  std::vector<std::string> texts{gm->loadingText->text};
  for (int i = 0; i < 3; ++i) {
    StepSeconds(0.5f);
    texts.push_back(gm->loadingText->text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading."}));
  // Switching the canvas off ends the animation and completes the first-load sequence, even though
  // the transition flag is still set.
  gm->loadingScreenCanvas->SetActive(false);
  StepSeconds(0.6f);
  EXPECT_FALSE(gm->loadingTextAnimationCoroutine.IsRunning());
  EXPECT_TRUE(GameManager::firstLoadSequenceComplete);
}

}  // namespace
