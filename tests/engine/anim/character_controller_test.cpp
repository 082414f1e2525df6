// The game's character controller as authored in assets/data/animations/Character.json.
#include "engine/core/Log.hpp"
#include "tests/engine/anim/AnimTestSupport.hpp"

namespace {

using animtest::EventRecorder;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorControllerParameterType;

// Loads the game's controller afresh for each test and keeps the number of errors logged on the
// way. MakeCharacter puts it on an object with the test sheet library and an event recorder.
class CharacterControllerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AnimatorController::Reset();
    // The capture ends with SetUp, so the error count is copied into a field for the tests to
    // read.
    engine::LogCapture log;
    controller = AnimatorController::Load("animations/Character");
    errors = log.Count(engine::LogLevel::Error);
  }
  void TearDown() override {
    AnimatorController::Reset();
    EngineTest::TearDown();
  }

  // Also points recorder at the new character; a second call in one test would lose the first
  // one's recorder.
  Animator* MakeCharacter() {
    auto* go = world->CreateObject("Character");
    go->AddComponent<engine::SpriteRenderer>();
    go->AddComponent<engine::SpriteLibraryComponent>()->spriteLibraryAsset = animtest::SheetLibrary();
    recorder = go->AddComponent<EventRecorder>();
    auto* a = go->AddComponent<Animator>();
    a->runtimeAnimatorController = controller;
    return a;
  }

  std::shared_ptr<const AnimatorController> controller;
  int errors = 0;
  EventRecorder* recorder = nullptr;
};

TEST_F(CharacterControllerTest, LoadsCleanlyWithEveryParameterTheGameSets) {
  ASSERT_TRUE(controller) << "assets/data/animations/Character.json is missing";
  EXPECT_EQ(errors, 0);
  for (const char* b : {"Idle", "Ready", "Walking", "Running", "Crawling", "Jumping", "Climbing", "Blocking", "Dead"})
    EXPECT_GE(controller->FindParameter(b), 0) << b;
  for (const char* t : {"Hit", "Heal", "Slash", "Jab", "Shot", "Push", "Cast", "Death"}) {
    int i = controller->FindParameter(t);
    // An absent name gives a negative index, so this must be an ASSERT: the next line indexes with
    // it.
    ASSERT_GE(i, 0) << t;
    EXPECT_EQ(controller->parameters()[i].type, AnimatorControllerParameterType::Trigger) << t;
  }
  EXPECT_EQ(controller->states()[controller->defaultState()].name, "Ready");
}

TEST_F(CharacterControllerTest, EverySheetRowHasAClipAndEveryFrameIsInTheLibrary) {
  ASSERT_TRUE(controller);
  auto library = animtest::SheetLibrary();
  for (const std::string& row : animtest::SheetRows()) {
    bool found = false;
    // Matched by category and not by name, because a clip can show a row with another name.
    for (const auto& clip : controller->clips()) found = found || clip.category == row;
    EXPECT_TRUE(found) << "no clip shows row " << row;
  }
  // The other direction: a frame that the library lacks would leave the previous sprite on screen.
  for (const auto& clip : controller->clips())
    for (const auto& frame : clip.frames)
      EXPECT_TRUE(library->Has(clip.category, frame.label)) << clip.name << " " << clip.category << "/" << frame.label;
}

TEST_F(CharacterControllerTest, AnAttackLandsOnceAndTheCharacterGoesBackToItsState) {
  ASSERT_TRUE(controller);
  Animator* a = MakeCharacter();
  Step();
  // No bool has been set, so this is the controller's default state.
  EXPECT_EQ(a->currentStateName(), "Ready");
  a->SetBool("Running", true);
  Step();
  EXPECT_EQ(a->currentStateName(), "Run");
  for (const char* attack : {"Slash", "Jab", "Shot", "Push"}) {
    // The recorder's count runs on through all four attacks, so each is measured against the count
    // just before it.
    int before = recorder->Count("OnAttackAnimationEvent");
    a->SetTrigger(attack);
    Step();
    EXPECT_TRUE(a->IsInState(attack));
    // One second has to cover the whole attack and the way back. Running stays true throughout, so
    // Run is the state to return to.
    StepSeconds(1.0f);
    EXPECT_EQ(recorder->Count("OnAttackAnimationEvent"), before + 1) << attack;
    EXPECT_EQ(a->currentStateName(), "Run") << attack;
  }
  EXPECT_GT(recorder->Count("PlayFootstepSound"), 0);
}

TEST_F(CharacterControllerTest, TheDyingAnimationCallsDeathOnceWhenItHasPlayed) {
  ASSERT_TRUE(controller);
  Animator* a = MakeCharacter();
  a->SetBool("Dead", true);
  // Enters the clip without spending time, so the half second below is measured from its start.
  a->Update(0);
  EXPECT_EQ(a->currentStateName(), "Death");
  // The two checks together require the death to end later than 0.5 s and no later than 1.5 s
  // after it began.
  StepSeconds(0.5f);
  EXPECT_EQ(recorder->Count("Death"), 0);
  StepSeconds(1.0f);
  EXPECT_EQ(recorder->Count("Death"), 1);
  EXPECT_EQ(a->spriteRenderer()->sprite->name, "Death_3");
  // The Dead bool is still true, so this shows that holding the last frame does not raise the
  // event again.
  StepSeconds(2.0f);
  EXPECT_EQ(recorder->Count("Death"), 1);
}

}  // namespace

namespace {

TEST(AnimationData, EveryControllerInTheDataFolderLoadsCleanlyAndHasItsTriggers) {
  testsupport::ResetStatics();
  AnimatorController::Reset();
  engine::LogCapture log;
  auto assets = engine::DataAssets::LoadFolder("animations");
  EXPECT_GE(assets.size(), 3u);
  for (const auto& asset : assets) {
    auto c = AnimatorController::FromJson(asset.json, asset.name);
    EXPECT_GE(c->defaultState(), 0) << asset.name;
    // state.clip is an index into the same controller's clips, and a state whose clip has no
    // frames would have nothing to show.
    for (const auto& state : c->states()) EXPECT_FALSE(c->clips()[state.clip].frames.empty()) << asset.name;
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // The turret shoots on "play" and the trap springs on "Trap", each calling its operation.
  auto ballista = AnimatorController::Load("animations/Ballista");
  auto trap = AnimatorController::Load("animations/PoisonTrap");
  ASSERT_TRUE(ballista && trap);
  // Joins the event functions of the clips that a trigger starts. The triggered check comes first
  // and leaves out the states chosen by a bool. Comparing the result with one name also proves
  // that there is a single event, since a second would lengthen the string.
  auto calls = [](const AnimatorController& c, const char* trigger) {
    std::string out;
    for (const auto& s : c.states())
      if (s.triggered && c.parameters()[s.parameter].name == trigger)
        for (const auto& e : c.clips()[s.clip].events) out += e.function;
    return out;
  };
  EXPECT_EQ(calls(*ballista, "play"), "FireProjectile");
  EXPECT_EQ(calls(*trap, "Trap"), "ActivateEffectAndDestroy");
  AnimatorController::Reset();
  testsupport::ResetStatics();
}

}  // namespace
