// The tutorial's step engine: conditions, completion, the message window's group rule, the engine's
// own reward and the end of the chain, driven through small test scripts.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/world/LevelManager.hpp"
#include "game/world/UI/ModeSelectUI.hpp"
#include "game/world/UI/ModeSelectWindow.hpp"
#include "tests/game/quests/TutorialFixture.hpp"

namespace {

using T = game::TutorialConditionType;

class TutorialEngineTest : public TutorialFixture {
 protected:
  // The hero carries the "Player" tag, by which game code can look him up.
  game::CharacterMovement* MakeHero() {
    engine::GameObject* hero = world->CreateObject("Hero");
    hero->tag = "Player";
    return hero->AddComponent<game::CharacterMovement>();
  }
};

// One step "A" with one condition, then "B" waiting for nothing the test reports.
std::string OneCondition(const std::string& condition) {
  // B waits for an id that is not reported here, so completing A leads to a step that stays put
  // and not to the end of the tutorial.
  return R"([{"stepID":"A","nextStepID":"B","nextStepConditions":[)" + condition +
         R"(]},{"stepID":"B","nextStepConditions":[{"conditionType":3,"targetID":"never"}]}])";
}

// One condition for step A, the reports to send once A has started, and whether they should
// complete it.
struct ConditionCase {
  const char* name;
  std::string condition;
  std::function<void(game::TutorialManager&)> report;
  bool passes;
};

TEST_F(TutorialEngineTest, ConditionsPassOnlyAsTheirTypeSays) {
  using TM = game::TutorialManager;
  auto event = [](T type, std::string id) { return [=](TM& t) { t.HandleGameEvent(type, id); }; };
  // Reports each wave in turn within one arena session. Nothing ends the session, so only the wave
  // reports themselves are tested.
  auto waves = [](std::vector<int> w) {
    return [=](TM& t) {
      for (int x : w) t.OnArenaWaveCompleted(x);
    };
  };
  // Each number is one complete run: the arena state is reset, that wave is reported, and the
  // session ends. The target "2,5" asks for two runs and a best wave of 5, so {5, 1} passes. With
  // "2/5", {7} is one run short and {4, 3} has a best of only 4.
  auto runs = [](std::vector<int> bestWaves) {
    return [=](TM& t) {
      for (int w : bestWaves) {
        t.ResetArenaStateForNewSession();
        t.OnArenaWaveCompleted(w);
        t.OnArenaSessionCompleted();
      }
    };
  };
  // The numbers in the JSON are values of the condition type; 3 is a pressed button, 4 a game
  // event and 9 an opened panel. A wave condition takes its threshold from the first parameter,
  // then from the id, and otherwise uses 3. So "5" fails at wave 4 and passes at 5, "five" passes
  // at 3, and a parameter of 2 beats an id of "9".
  const std::vector<ConditionCase> cases = {
      {"button, same id", R"({"conditionType":3,"targetID":"X"})", event(T::ButtonPressed, "X"), true},
      {"button, other id", R"({"conditionType":3,"targetID":"X"})", event(T::ButtonPressed, "Y"), false},
      {"button, id case differs", R"({"conditionType":3,"targetID":"X"})", event(T::ButtonPressed, "x"), false},
      {"panel reported as a button", R"({"conditionType":9,"targetID":"P"})", event(T::ButtonPressed, "P"), false},
      {"panel", R"({"conditionType":9,"targetID":"P"})", event(T::PanelOpened, "P"), true},
      {"button tested by a None report", R"({"conditionType":3,"targetID":"X"})", event(T::None, "X"), false},
      {"any talent", R"({"conditionType":4,"targetID":"TALENT_UNLOCKED_ANY"})",
       event(T::GameEventTriggered, "TALENT_UNLOCKED_sword_a"), true},
      {"any talent, bare prefix", R"({"conditionType":4,"targetID":"TALENT_UNLOCKED_ANY"})",
       event(T::GameEventTriggered, "TALENT_UNLOCKED"), false},
      {"any talent as a button", R"({"conditionType":4,"targetID":"TALENT_UNLOCKED_ANY"})",
       event(T::ButtonPressed, "TALENT_UNLOCKED_a"), false},
      {"a game event without the inventory opened", R"({"conditionType":4,"targetID":"InventoryOpened"})",
       [](TM& t) {
         // Two near misses: an id that merely begins with the wanted one, and a different
         // inventory event.
         t.HandleTutorialGameEvent("InventoryOpenedElsewhere");
         t.HandleGameEvent(T::GameEventTriggered, "InventoryClosedEvent");
       },
       false},
      {"inventory opened flag with a closing report", R"({"conditionType":4,"targetID":"InventoryOpened"})",
       [](TM&) { game::InventoryManager::OnTutorialGameEvent("InventoryOpened"); }, true},
      {"item info panel", R"({"conditionType":11,"targetID":"Sword"})", event(T::SpecificItemInfoPanelOpened, "Sword"),
       true},
      {"item clicked never passes", R"({"conditionType":10,"targetID":"Sword"})",
       event(T::SpecificItemClicked, "Sword"), false},
      {"time elapsed never passes", R"({"conditionType":5,"targetID":"1"})", event(T::None, "1"), false},
      {"objective without a dot", R"({"conditionType":2,"targetID":"quest"})", event(T::None, ""), false},
      {"wave 2 of a default wave condition", R"({"conditionType":12})", waves({1, 2}), false},
      {"wave 3 of a default wave condition", R"({"conditionType":12})", waves({1, 2, 3}), true},
      {"wave threshold from the id", R"({"conditionType":12,"targetID":"5"})", waves({4}), false},
      {"wave threshold from the id, reached", R"({"conditionType":12,"targetID":"5"})", waves({5}), true},
      {"unreadable id means 3", R"({"conditionType":12,"targetID":"five"})", waves({3}), true},
      {"a parameter wins over the id", R"({"conditionType":12,"targetID":"9","conditionParameters":[2]})", waves({2}),
       true},
      {"runs S,W", R"({"conditionType":13,"targetID":"2,5"})", runs({5, 1}), true},
      {"runs S/W, too few runs", R"({"conditionType":13,"targetID":"2/5"})", runs({7}), false},
      {"runs S/W, waves too low", R"({"conditionType":13,"targetID":"2/5"})", runs({4, 3}), false},
      {"runs from parameters", R"({"conditionType":13,"targetID":"9,9","conditionParameters":[1,4]})", runs({4}), true},
      {"a completed run's report sees only the best of completed runs", R"({"conditionType":13,"targetID":"1,6"})",
       runs({5}), false},
      {"a wave report tests run conditions too", R"({"conditionType":13,"targetID":"1,3"})",
       [](TM& t) {
         t.OnArenaWaveCompleted(3);
         t.OnArenaSessionCompleted();  // S reached; the wave report below tests it again
         t.OnArenaWaveCompleted(1);
       },
       true},
      {"rift win needs its own report", R"({"conditionType":14})", event(T::GameEventTriggered, ""), false},
      {"rift win", R"({"conditionType":14})", event(T::KeyModeBattleCompletedAndReturnedToHub, ""), true},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The manager keeps static state, so it is reset for each case. Otherwise a step completed by
    // one case could count for the next.
    game::TutorialManager::Reset();
    MakeTutorial(OneCondition(c.condition), "A");
    tutorial->StartTutorial("A", false);
    c.report(*tutorial);
    // Read without running a frame: completion is recorded inside the report, and only the start
    // of the next step is delayed.
    EXPECT_EQ(tutorial->completedStepIDs.count("A") == 1, c.passes);
    // The root is destroyed, not just the manager's own object, so everything above and beside it
    // goes too before the next case builds its own.
    world->Destroy(&tutorial->transform().root()->gameObject());
    Step();
  }
}

TEST_F(TutorialEngineTest, CompletionRunsItsActionsReportsAndStartsTheNextStepATenthOfASecondLater) {
  // Action 4 unlocks the feature named in it, and the checks read it from the registry made here.
  Registry();
  MakeTutorial(R"([
    {"stepID":"A","nextStepID":"B","nextStepConditions":[{"conditionType":3,"targetID":"GO"}],
     "onStepCompleteActions":[{"actionType":4,"targetElementID":"F"}]},
    {"stepID":"B","nextStepConditions":[{"conditionType":3,"targetID":"never"}]}])",
               "A");
  tutorial->StartTutorial("A", false);
  tutorial->HandleGameEvent(T::ButtonPressed, "GO");
  EXPECT_TRUE(game::FeatureUnlockManager::Instance()->IsFeatureUnlocked("F"));
  EXPECT_EQ(tutorial->GetCurrentStepID(), "A") << "the completed step stays current for 0.1 s";
  // At 60 frames a second five frames are 0.083 s, still short of the 0.1 s gap. Two more make
  // 0.117 s, which is past it.
  Step(5);  // 0.083 s
  EXPECT_EQ(tutorial->GetCurrentStepID(), "A");
  Step(2);
  EXPECT_EQ(tutorial->GetCurrentStepID(), "B");
  // Guards the indexing below. The order counts: A starts, A completes, and only then B starts.
  ASSERT_GE(analytics->events.size(), 3u);
  EXPECT_EQ(analytics->events[0].name, "tutorial_step_started");
  EXPECT_EQ(analytics->events[0].json, R"({"step_id":"A","step_name":"S0"})");
  EXPECT_EQ(analytics->events[1].name, "tutorial_step_completed");
  EXPECT_EQ(analytics->events[1].json, R"({"step_id":"A","step_name":"S0"})");
  EXPECT_EQ(analytics->events[2].json, R"({"step_id":"B","step_name":"S1"})");
}

TEST_F(TutorialEngineTest, AStepThatCompletesItselfInItsCompletionActionsCompletesOnce) {
  // Action 24 completes the current step, so A has four chances to complete: the first report, its
  // two actions, and the second report. Repeated completions must neither be counted nor skip B.
  MakeTutorial(R"([
    {"stepID":"A","nextStepID":"B","nextStepConditions":[{"conditionType":3,"targetID":"GO"}],
     "onStepCompleteActions":[{"actionType":24},{"actionType":24}]},
    {"stepID":"B","nextStepConditions":[{"conditionType":3,"targetID":"never"}]}])",
               "A");
  tutorial->StartTutorial("A", false);
  tutorial->HandleGameEvent(T::ButtonPressed, "GO");
  tutorial->HandleGameEvent(T::ButtonPressed, "GO");  // again inside the 0.1 s gap
  Step(10);
  EXPECT_EQ(Count("tutorial_step_completed"), 1);
  EXPECT_EQ(tutorial->GetCurrentStepID(), "B");
}

TEST_F(TutorialEngineTest, TheExpeditionStartsTwoReportsOfOnePressCompleteTheStepOnce) {
  LoaderFinished();
  MakeGameManager();
  world->scenes().LoadSceneImmediate("Hub");
  Registry();
  // A and B wait for the same id. If the second report of one press reached B, the player would
  // lose a step without having acted on it.
  MakeTutorial(R"([
    {"stepID":"A","nextStepID":"B","nextStepConditions":[{"conditionType":3,"targetID":"START_EXPEDITION_BUTTON_PRESSED"}]},
    {"stepID":"B","nextStepID":"C","nextStepConditions":[{"conditionType":3,"targetID":"START_EXPEDITION_BUTTON_PRESSED"}]},
    {"stepID":"C"}])",
               "A");
  // The real mode window is built here, because the double report comes from its own listeners and
  // could not be shown by sending an event by hand.
  auto* levels = world->CreateObject("LevelManager")->AddComponent<game::LevelManager>();
  game::ModeSelectUI* ui = game::ModeSelectWindow::Build(*world, levels);
  Step();
  tutorial->StartTutorial("A", false);
  ui->ShowExpeditionModePanel();
  // A level is picked before the start button is pressed, as a player would do.
  ui->levelButtons[0].button->Press();
  ui->buttonStartExpedition->Press();
  // Ten frames are 0.167 s, enough for B to become current. A report wrongly carried over to it
  // would show in the checks below.
  Step(10);
  EXPECT_EQ(Count("tutorial_step_completed"), 1) << "both listeners of the one press report it";
  EXPECT_EQ(tutorial->GetCurrentStepID(), "B");
  EXPECT_EQ(tutorial->completedStepIDs.count("B"), 0u);
}

TEST_F(TutorialEngineTest, AStepWithoutMessagesOrConditionsRunsItsStartActionsAndCompletesAtOnce) {
  Registry();
  MakeTutorial(R"([
    {"stepID":"A","nextStepID":"B","onStepStartActions":[{"actionType":4,"targetElementID":"F"}]},
    {"stepID":"B","nextStepConditions":[{"conditionType":3,"targetID":"never"}]}])",
               "A");
  tutorial->StartTutorial("A", false);
  EXPECT_TRUE(game::FeatureUnlockManager::Instance()->IsFeatureUnlocked("F"));
  // Checked before any frame runs, so A completed inside the call that started it, after its start
  // actions had unlocked F.
  EXPECT_EQ(tutorial->completedStepIDs.count("A"), 1u);
  Step(7);
  EXPECT_EQ(tutorial->GetCurrentStepID(), "B");
}

TEST_F(TutorialEngineTest, NoneInAnyCaseEndsTheTutorialAndAStartAfterTheEndOnlyHidesItsWindows) {
  // An empty id ends the chain just as the word does, whatever its case.
  for (const char* none : {"", "none", "None", "NONE"}) {
    SCOPED_TRACE(none);
    game::TutorialManager::Reset();
    // Each pass counts its own events, and the start count below is expected to be 1.
    analytics->events.clear();
    MakeTutorial(std::string(R"([{"stepID":"A","nextStepID":")") + none +
                     R"(","nextStepConditions":[{"conditionType":3,"targetID":"GO"}]}])",
                 "A");
    tutorial->StartTutorial("A", false);
    tutorial->HandleGameEvent(T::ButtonPressed, "GO");
    EXPECT_TRUE(tutorial->IsTutorialCompleted);
    EXPECT_FALSE(tutorial->isTutorialActive);
    // The 0.1 s gap applies only between two steps. At the end the current step is cleared within
    // the report itself.
    EXPECT_EQ(tutorial->currentTutorialStep, nullptr);
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events.back().name, "tutorial_finished");
    EXPECT_EQ(analytics->events.back().json, R"({"last_step_id":"A"})");
    // The tutorial is over, so this call must not start A again, and the number of started events
    // stays at 1.
    tutorial->StartTutorial("A", false);
    EXPECT_EQ(Count("tutorial_step_started"), 1);
    world->Destroy(&tutorial->transform().root()->gameObject());
    Step();
  }
}

// Three calls give two starts. The second names the step that is already current and is ignored;
// the empty id asks for the first loaded step and starts it afresh, although it is the same one.
TEST_F(TutorialEngineTest, AStartOfTheCurrentStepDoesNotRestartIt) {
  MakeTutorial(R"([{"stepID":"A","nextStepConditions":[{"conditionType":3,"targetID":"GO"}]}])", "A");
  tutorial->StartTutorial("A", false);
  tutorial->StartTutorial("A", false);
  tutorial->StartTutorial("", false);  // the first loaded step: a new start of the same step
  EXPECT_EQ(Count("tutorial_step_started"), 2);
}

TEST_F(TutorialEngineTest, DelayedStartActionsWaitForTheLastMessage) {
  Registry();
  MakeTutorial(R"([{"stepID":"A","tutorialMessages":["One.","Two."],"delayStartActionsUntilAfterMessages":true,
    "autoAdvanceAfterMessages":true,"nextStepID":"NONE",
    "onStepStartActions":[{"actionType":4,"targetElementID":"F"}]}])",
               "A");
  tutorial->StartTutorial("A", false);
  auto* features = game::FeatureUnlockManager::Instance();
  // Leaves the first of two messages. F must stay locked, since the start actions wait for the
  // last message to be closed.
  ASSERT_TRUE(Continue());
  EXPECT_FALSE(features->IsFeatureUnlocked("F"));
  EXPECT_FALSE(tutorial->IsTutorialCompleted);
  // Closing the last message runs the delayed actions first and then completes the step. With no
  // step to follow, that ends the tutorial in the same call.
  ASSERT_TRUE(Continue());
  EXPECT_TRUE(features->IsFeatureUnlocked("F"));
  EXPECT_TRUE(tutorial->IsTutorialCompleted) << "the last message completes an auto-advancing step";
}

TEST_F(TutorialEngineTest, StepsOfOneGroupKeepTheMessageWindowOpen) {
  MakeTutorial(R"([
    {"stepID":"A","tutorialMessages":["First."],"groupID":"intro","autoAdvanceAfterMessages":true,"nextStepID":"B"},
    {"stepID":"B","tutorialMessages":["Second."],"groupID":"intro","autoAdvanceAfterMessages":true,"nextStepID":"C"},
    {"stepID":"C","tutorialMessages":["Third."],"groupID":"","autoAdvanceAfterMessages":true,"nextStepID":"NONE"}])",
               "A");
  tutorial->StartTutorial("A", false);
  ASSERT_TRUE(Continue());
  // This holds during the 0.1 s gap, before B has started, so the window does not flicker between
  // two steps of a group.
  EXPECT_TRUE(tutorial->IsMessageWindowShown()) << "the next step is of the same group";
  Step(7);
  ASSERT_EQ(tutorial->GetCurrentStepID(), "B");
  EXPECT_TRUE(tutorial->IsMessageWindowShown());
  ASSERT_TRUE(Continue());
  // The window closes as soon as B completes, without waiting for C to start. An empty group id
  // matches no group.
  EXPECT_FALSE(tutorial->IsMessageWindowShown()) << "C belongs to no group";
}

TEST_F(TutorialEngineTest, TheArenaTicketStepGivesOneTicketOnlyToAPlayerWithoutTickets) {
  for (int tickets : {0, 2}) {
    SCOPED_TRACE(tickets);
    game::TutorialManager::Reset();
    game::Vault::arenaTickets = tickets;
    // The script names no action that gives a ticket, so the ticket comes from the engine's own
    // rule for this step id. A player with 0 gets 1, and one with 2 keeps 2.
    MakeTutorial(R"([{"stepID":"STEP_31","nextStepConditions":[{"conditionType":3,"targetID":"never"}]}])", "STEP_31");
    tutorial->StartTutorial("STEP_31", false);
    EXPECT_EQ(game::Vault::arenaTickets, tickets == 0 ? 1 : 2);
    world->Destroy(&tutorial->transform().root()->gameObject());
    Step();
  }
}

TEST_F(TutorialEngineTest, TheEndUnlocksEveryFeatureAnyStepNamesAndSavesTheFinishedState) {
  LoaderFinished();
  Registry();
  // Action 5 locks a feature where action 4 unlocks it. OnlyLocked is named by no unlocking
  // action, so only the sweep over all steps at the end can open it.
  MakeTutorial(R"([
    {"stepID":"A","nextStepID":"B","onStepStartActions":[{"actionType":5,"targetElementID":"OnlyLocked"}],
     "nextStepConditions":[{"conditionType":3,"targetID":"GO"}]},
    {"stepID":"B","nextStepID":"NONE","onStepCompleteActions":[{"actionType":4,"targetElementID":"Unlocked"}],
     "nextStepConditions":[{"conditionType":3,"targetID":"GO"}]}])",
               "A");
  tutorial->StartTutorial("A", false);
  tutorial->HandleGameEvent(T::ButtonPressed, "GO");
  // Seven frames take the tutorial past the gap. Without them the next report would find A still
  // current and B would not complete.
  Step(7);
  tutorial->HandleGameEvent(T::ButtonPressed, "GO");
  auto* features = game::FeatureUnlockManager::Instance();
  EXPECT_TRUE(features->IsFeatureUnlocked("OnlyLocked"));
  EXPECT_TRUE(features->IsFeatureUnlocked("Unlocked"));
  // The game is started again before storage is read, so the checks see what was saved and not
  // what the old manager still held in memory.
  Restart();
  StartLocal();
  EXPECT_EQ(Stored("TutorialIsCompleted"), "1");
  EXPECT_EQ(Stored("TutorialIsActive"), "0");
  EXPECT_EQ(Stored("TutorialCurrentStepID"), "");
  EXPECT_EQ(Stored("TutorialCompletedStepsIDs"), "A,B");
  EXPECT_EQ(Stored("TutorialManager_readyForSave"), "1");
  // Only the presence of the feature is checked, so the rest of the stored list and its order stay
  // free.
  EXPECT_NE(Stored("UnlockedFeaturesList_v1").find("OnlyLocked"), std::string::npos);
}

TEST_F(TutorialEngineTest, MovementTheTutorialTookComesBackWhenNothingIsShown) {
  MakeTutorial(
      R"([{"stepID":"A","tutorialMessages":["Hello."],"nextStepConditions":[{"conditionType":3,"targetID":"GO"}]},
                  {"stepID":"Quiet","nextStepConditions":[{"conditionType":3,"targetID":"GO"}]}])",
      "A");
  // The hero exists before movement is blocked, because the block acts on him.
  game::CharacterMovement* hero = MakeHero();
  Step();
  // A start naming no step, a step showing nothing, a clean-up: each gives the hero back.
  tutorial->BlockPlayerMovementBeforeTutorial();
  EXPECT_FALSE(hero->isMovementEnabled);
  // No step has this id, so nothing will be shown that could release the hero later. The failed
  // start must do it itself.
  tutorial->StartTutorial("Missing", false);
  EXPECT_TRUE(hero->isMovementEnabled);
  // The start before this gave movement back, so it is taken again to test the quiet step on its
  // own.
  tutorial->BlockPlayerMovementBeforeTutorial();
  tutorial->StartTutorial("Quiet", false);
  EXPECT_TRUE(hero->isMovementEnabled);
  tutorial->StartTutorial("A", false);
  StepSeconds(1.6f);
  EXPECT_TRUE(tutorial->IsMessageWindowShown());
  EXPECT_FALSE(hero->isMovementEnabled) << "the message holds the hero";
  tutorial->CleanupUI();
  EXPECT_TRUE(hero->isMovementEnabled);
  // Another window's hold is not the tutorial's to give back.
  hero->DisableMovement();
  // The clean-up above has already returned the tutorial's own hold, so this one has another
  // owner. A clean-up that simply enabled movement would let the hero walk while that window is
  // open.
  tutorial->CleanupUI();
  EXPECT_FALSE(hero->isMovementEnabled);
}

}  // namespace
