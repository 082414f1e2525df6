// The tutorial's saves and its resume after a restart, on the real save file: what reaches storage
// at each step, the replay of earlier steps, the feature queue, and the arena record.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/core/Vault.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "tests/game/quests/TutorialFixture.hpp"

namespace {

using T = game::TutorialConditionType;

// Stands in for the quest manager and counts save requests instead of writing progress, so a test
// can tell which manager the tutorial called and how often.
class CountingQuests : public game::QuestManager {
 public:
  int saves = 0;
  // Takes over the shared instance without running the base Awake, so the manager added last is
  // the one the tutorial finds.
  void Awake() override { instance_ = this; }
  void SaveQuestProgress() override { ++saves; }
};

// W (checkpoint) -> P (plain) -> Q (plain) -> R; each waits for the press "GO".
const char* kChain = R"([
  {"stepID":"W","nextStepID":"P","isCheckpoint":true,"nextStepConditions":[{"conditionType":3,"targetID":"GO"}],
   "onStepStartActions":[{"actionType":4,"targetElementID":"FromW"}]},
  {"stepID":"P","nextStepID":"Q","nextStepConditions":[{"conditionType":3,"targetID":"GO"}],
   "onStepCompleteActions":[{"actionType":4,"targetElementID":"FromP"}]},
  {"stepID":"Q","nextStepID":"R","nextStepConditions":[{"conditionType":3,"targetID":"GO"}]},
  {"stepID":"R","nextStepConditions":[{"conditionType":3,"targetID":"GO"}]}])";

class TutorialSaveTest : public TutorialFixture {
 protected:
  // Every step of kChain waits for the same press, so one call completes one step. The seven
  // frames give the next step time to become current before a test reads its id.
  void Press() {
    tutorial->HandleGameEvent(T::ButtonPressed, "GO");
    Step(7);
  }
  // A new run of the game on the same user folder, started in the hub as the game manager does.
  void RelaunchInHub(const char* script = kChain) {
    // The order matters: the scenes must be registered before the hub can be loaded by name, and
    // the tutorial must exist before the game manager is made. Nothing here starts the tutorial by
    // hand; any resume happens in the three frames at the end.
    Relaunch();
    RecordAnalytics();
    for (const char* name : {"Hub", "Battle"}) engine::SceneManager::Register(name, [](engine::World&) {});
    LoaderFinished();
    world->scenes().LoadSceneImmediate("Hub");
    MakeTutorial(script, "W");
    MakeGameManager();
    Step(3);
  }
};

TEST_F(TutorialSaveTest, AKillAfterAPlainStepResumesAtTheStepAfterTheLastCheckpoint) {
  LoaderFinished();
  Registry();
  MakeTutorial(kChain, "W");
  tutorial->StartTutorial("W", false);
  Press();  // checkpoint: "P" reaches storage
  ASSERT_EQ(tutorial->GetCurrentStepID(), "P");
  Press();  // plain: "Q" is written but the gate keeps it in memory
  ASSERT_EQ(tutorial->GetCurrentStepID(), "Q");
  // This reads the value as the running game sees it, memory included. What survives the restart
  // is the checkpoint's "P", as the checks after the relaunch show.
  EXPECT_EQ(Stored("TutorialCurrentStepID"), "Q");

  RelaunchInHub();
  // The registry is made only after the resume, so W's replayed unlock has been waiting in the
  // queue and needs the frames below to be applied.
  Registry();
  Step(70);  // the deferred features apply within a second
  EXPECT_EQ(tutorial->GetCurrentStepID(), "P");
  EXPECT_TRUE(tutorial->isTutorialActive);
  // P was completed before the kill, but that was never flushed to storage, so it has to be played
  // again. Its completion action has not run in this session, which is why "FromP" stays locked.
  EXPECT_EQ(tutorial->completedStepIDs, (std::set<std::string>{"W"}));
  auto* features = game::FeatureUnlockManager::Instance();
  EXPECT_TRUE(features->IsFeatureUnlocked("FromW")) << "the replay runs W's start actions again";
  EXPECT_FALSE(features->IsFeatureUnlocked("FromP"));
}

TEST_F(TutorialSaveTest, ACheckpointStoresTheNextStepOrItselfWhenTheNextIsNotLoaded) {
  struct Case {
    const char* next;
    const char* stored;
  };
  // With a loaded next step B, the checkpoint stores "B". When the next id has no step, it stores
  // "A", so that a resume finds a step that exists.
  for (Case c : {Case{"B", "B"}, Case{"Missing", "A"}}) {
    SCOPED_TRACE(c.next);
    Relaunch();
    LoaderFinished();
    MakeTutorial(std::string(R"([{"stepID":"A","isCheckpoint":true,"nextStepID":")") + c.next +
                     R"(","nextStepConditions":[{"conditionType":3,"targetID":"GO"}]},{"stepID":"B"}])",
                 "A");
    tutorial->StartTutorial("A", false);
    tutorial->HandleGameEvent(T::ButtonPressed, "GO");
    // The restart follows the press with no frame between them, so the save must happen inside the
    // event itself. The values are then read back from the file and not from memory.
    Restart();
    StartLocal();
    EXPECT_EQ(Stored("TutorialCurrentStepID"), c.stored);
    EXPECT_EQ(Stored("TutorialCompletedStepsIDs"), "A");
    EXPECT_EQ(Stored("TutorialIsActive"), "1");
  }
}

TEST_F(TutorialSaveTest, TheCompletedListLoadsWithoutEmptyEntries) {
  LoaderFinished();
  // Splitting at the commas gives five pieces, three of them empty. An empty id left in the set
  // would count as a completed step.
  game::VoziDAZ::SetString("TutorialCompletedStepsIDs", ",A,,B,");
  game::VoziDAZ::SetString("TutorialCurrentStepID", "C");
  game::VoziDAZ::SetBool("TutorialIsActive", true);
  MakeTutorial(kChain, "W");
  tutorial->LoadTutorialState();
  EXPECT_EQ(tutorial->completedStepIDs, (std::set<std::string>{"A", "B"}));
  EXPECT_EQ(tutorial->LoadedStepID, "C");
  EXPECT_TRUE(tutorial->isTutorialActive);
  EXPECT_FALSE(tutorial->IsTutorialCompleted);
  EXPECT_EQ(tutorial->currentTutorialStep, nullptr) << "loading starts nothing";
}

TEST_F(TutorialSaveTest, AStartInTheWrongSceneResumesNothingAndOnlyForcedSavesLand) {
  LoaderFinished();
  game::VoziDAZ::SetString("TutorialCurrentStepID", "BATTLE_FIGHT");
  game::VoziDAZ::SetBool("TutorialIsActive", true);
  // Forced, so that the values written above are in the file before the relaunch drops what is in
  // memory.
  game::VoziDAZ::Save(true);
  RelaunchInHub(R"([{"stepID":"W","nextStepID":"BATTLE_FIGHT"},{"stepID":"BATTLE_FIGHT"}])");
  EXPECT_TRUE(tutorial->isTutorialActive);
  // The stored step belongs to the battle, so nothing starts in the hub. The tutorial stays
  // active, and ordinary saves are refused while forced ones go through.
  EXPECT_EQ(tutorial->currentTutorialStep, nullptr);
  EXPECT_EQ(Count("tutorial_step_started"), 0);
  EXPECT_FALSE(game::VoziDAZ::Save(false));
  EXPECT_TRUE(game::VoziDAZ::Save(true));
}

TEST_F(TutorialSaveTest, TheArenaRecordIsNeverLowered) {
  struct Case {
    int stored, best, expected;
  };
  // The larger value wins: 40 stays over a best of 12, and 12 replaces 5.
  for (Case c : {Case{40, 12, 40}, Case{5, 12, 12}}) {
    SCOPED_TRACE(c.stored);
    Relaunch();
    LoaderFinished();
    game::VoziDAZ::SetInt("ArenaHighestWave", c.stored);
    MakeTutorial(kChain, "W");
    tutorial->OnArenaWaveCompleted(c.best);
    tutorial->OnArenaSessionCompleted();
    Restart();
    StartLocal();
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(game::VoziDAZ::GetInt("ArenaHighestWave", -1), c.expected);
    EXPECT_EQ(game::VoziDAZ::GetInt("ArenaSessionsCompleted", -1), 1);
  }
}

TEST_F(TutorialSaveTest, FeatureChangesBeforeTheRegistryWaitAndApplyOnce) {
  MakeTutorial(R"([
    {"stepID":"A","nextStepID":"B","onStepStartActions":[{"actionType":4,"targetElementID":"InventoryButtonFeature"},
                                                        {"actionType":4,"targetElementID":"InventoryButtonFeature"},
                                                        {"actionType":5,"targetElementID":"Later"}]},
    {"stepID":"B","nextStepConditions":[{"conditionType":3,"targetID":"never"}]}])",
               "A");
  tutorial->StartTutorial("A", false);
  // Three actions leave two entries, one for "InventoryButtonFeature" and one for "Later". The
  // frames run next without a registry must not lose them.
  ASSERT_EQ(tutorial->deferredFeatureActions.size(), 2u) << "the repeated unlock is queued once";
  Step(3);
  auto* registry = MakePersistent<game::FeatureUnlockManager>("FeatureUnlockManager");
  int changes = 0;
  // The listener is attached before the next step, so it sees every change the queue makes. The
  // single change counted is the unlock; the action on "Later" raises none.
  registry->OnFeatureLockStateChanged.Add([&](const std::string&, bool) { ++changes; });
  EXPECT_FALSE(registry->IsFeatureUnlocked("InventoryButtonFeature"));
  Step();
  EXPECT_TRUE(registry->IsFeatureUnlocked("InventoryButtonFeature")) << "the first frame after the registry exists";
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(tutorial->hasDeferredActions);
  EXPECT_TRUE(tutorial->deferredFeatureActions.empty());
}

TEST_F(TutorialSaveTest, AReplayWithoutUiRestoresFeaturesButShowsNothing) {
  Registry();
  MakeTutorial(R"([
    {"stepID":"A","nextStepID":"B","onStepStartActions":[
      {"actionType":4,"targetElementID":"F"},
      {"actionType":6,"targetElementID":"PortalButton"},
      {"actionType":13,"targetElementID":"PortalButton"},
      {"actionType":16,"targetElementID":"PortalButton","bubbleMessage":"Here"},
      {"actionType":100,"targetElementID":"Sword"},
      {"actionType":9,"targetElementID":"tank"}]},
    {"stepID":"B","nextStepConditions":[{"conditionType":3,"targetID":"never"}]}])",
               "A");
  std::vector<int> requested;
  // Listens to what the tutorial reports, which is not the same as what it carries out: action 100
  // is reported in both replays but locks the inventory only in the second.
  tutorial->OnTutorialActionRequested.Add(
      [&](game::TutorialActionType type, const std::string&) { requested.push_back(static_cast<int>(type)); });
  // With true as the second argument, step A is replayed without its visuals: of its six actions
  // only 4 and 100 are reported. Action 9 is missing from the list in both replays.
  tutorial->StartTutorialAtStepPreservingHistory("B", true);
  Step(3);
  EXPECT_TRUE(game::FeatureUnlockManager::Instance()->IsFeatureUnlocked("F"));
  EXPECT_EQ(requested, (std::vector<int>{4, 100})) << "the inventory lock reports but is not laid";
  EXPECT_FALSE(game::TutorialManager::IsInventoryPartiallyLocked);
  EXPECT_FALSE(tutorial->tutorialDimmerOverlay->activeSelf());
  EXPECT_FALSE(tutorial->PointerObject()->activeSelf());
  EXPECT_FALSE(tutorial->IsBubbleShown());
  EXPECT_EQ(tutorial->GetCurrentStepID(), "B");
  EXPECT_EQ(Count("tutorial_step_started"), 1) << "only the resumed step reports";

  // The replay of a button bound in a scene shows the pointer and the lock, and only reports the bubble.
  requested.clear();
  tutorial->StartTutorialAtStepPreservingHistory("B", false);
  EXPECT_EQ(requested, (std::vector<int>{4, 6, 13, 16, 100}));
  EXPECT_TRUE(game::TutorialManager::IsInventoryPartiallyLocked);
}

TEST_F(TutorialSaveTest, AResumeAtTheTicketStepGivesATicketAgainToAPlayerWithNone) {
  // The count is static and outlives a test, so it is set here. Starting from none, the resume
  // must bring it to exactly one.
  game::Vault::arenaTickets = 0;
  MakeTutorial(R"([{"stepID":"A","nextStepID":"STEP_31"},
                  {"stepID":"STEP_31","nextStepConditions":[{"conditionType":3,"targetID":"never"}]}])",
               "A");
  tutorial->StartTutorialAtStepPreservingHistory("STEP_31", true);
  EXPECT_EQ(game::Vault::arenaTickets, 1);
}

TEST_F(TutorialSaveTest, ALoopingOrBrokenChainStopsTheResume) {
  // The replay follows the next ids from the starting step "A" towards the target "C". The first
  // script circles between A and B and would never end without a check; the second breaks off at
  // an id with no step. In both, C is loaded but cannot be reached.
  for (const char* script : {R"([{"stepID":"A","nextStepID":"B"},{"stepID":"B","nextStepID":"A"},{"stepID":"C"}])",
                             R"([{"stepID":"A","nextStepID":"Gone"},{"stepID":"C"}])"}) {
    SCOPED_TRACE(script);
    // The manager keeps static state, which would otherwise carry over from the first script to
    // the second.
    game::TutorialManager::Reset();
    MakeTutorial(script, "A");
    std::vector<std::string> logged;
    engine::Log::SetSink([&](const engine::LogEntry& e) { logged.push_back(e.message); });
    tutorial->StartTutorialAtStepPreservingHistory("C", true);
    // The sink holds a reference to `logged`, which lives for one pass of the loop only, so it has
    // to be removed before the pass ends.
    engine::Log::SetSink(nullptr);
    EXPECT_EQ(tutorial->currentTutorialStep, nullptr);
    EXPECT_TRUE(tutorial->isTutorialActive);
    EXPECT_EQ(logged.size(), 1u);
    // The old tutorial is destroyed and a frame is run, so that the second script does not start
    // with two of them in the world.
    world->Destroy(&tutorial->transform().root()->gameObject());
    Step();
  }
}

TEST_F(TutorialSaveTest, AResumeGivesTheHeroBack) {
  MakeTutorial(kChain, "W");
  engine::GameObject* hero = world->CreateObject("Hero");
  hero->tag = "Player";
  auto* movement = hero->AddComponent<game::CharacterMovement>();
  // Movement is blocked as it is ahead of a tutorial start. A resume takes another route into the
  // tutorial and must lift the block as well.
  tutorial->BlockPlayerMovementBeforeTutorial();
  tutorial->StartTutorialAtStepPreservingHistory("Q", true);
  EXPECT_TRUE(movement->isMovementEnabled);
}

TEST_F(TutorialSaveTest, EachSaveUsesTheQuestManagerOfTheMoment) {
  LoaderFinished();
  auto* first = world->CreateObject("Quests")->AddComponent<CountingQuests>();
  MakeTutorial(kChain, "W");
  tutorial->StartTutorial("W", false);
  Press();
  // Counted from before the start of W, so starting a step adds no save of its own.
  EXPECT_EQ(first->saves, 2) << "the checkpoint's save and the completion's";
  world->Destroy(&first->gameObject());
  Step();
  auto* second = world->CreateObject("Quests")->AddComponent<CountingQuests>();
  Press();
  // P is a plain step, so only its completion saves. The first manager was destroyed in between,
  // so the tutorial has to look the manager up for each save.
  EXPECT_EQ(second->saves, 1);
}

}  // namespace
