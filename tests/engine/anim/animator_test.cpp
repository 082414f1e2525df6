/*
 * Drives an Animator by hand over a small JSON controller and checks which clip plays, which
 * sprite shows and which events reach the recorder. The fixture builds one hero with renderer,
 * sprite library, recorder and animator. Tests set bools or triggers and then call Update, because
 * a changed parameter shows its effect there and not in the setter. Update(0) applies a change
 * without spending clip time, while Advance moves the clock in fixed steps. The last test checks
 * the loader by itself: bad entries are logged, then dropped or repaired.
 */
#include "engine/core/Log.hpp"
#include "tests/engine/anim/AnimTestSupport.hpp"

namespace {

using animtest::EventRecorder;
using engine::Animator;
using engine::AnimatorController;
using engine::OrderedJson;

// A small controller in the data format of the game's character controller. Frames last 0.1 s
// (the death's last 0.3 s); the tests step 0.04 s so no step lands on a frame boundary.
const char* kController = R"({
  "bools": ["Idle", "Running", "Dead"],
  "triggerNames": ["Hit", "Slash", "Death"],
  "defaultState": "Idle",
  "states": [
    {"bool": "Idle", "clip": "Idle"},
    {"bool": "Running", "clip": "Run"},
    {"bool": "Dead", "clip": "Death"}
  ],
  "triggers": [
    {"trigger": "Hit", "clip": "Hit", "returns": true},
    {"trigger": "Slash", "clip": "Slash", "returns": true},
    {"trigger": "Death", "clip": "Death", "returns": false}
  ],
  "clips": [
    {"name": "Idle", "frames": [0, 1], "durations": [0.5, 0.5], "loop": true},
    {"name": "Run", "frames": [0, 1, 2, 3], "durations": [0.1, 0.1, 0.1, 0.1], "loop": true,
     "events": [{"frame": 0, "call": "PlayFootstepSound"}]},
    {"name": "Slash", "frames": [0, 1, 2, 3], "durations": [0.1, 0.1, 0.1, 0.1],
     "events": [{"frame": 2, "call": "OnAttackAnimationEvent"}]},
    {"name": "Hit", "row": "Death", "frames": [0], "durations": [0.1]},
    {"name": "Death", "frames": [0, 1, 2, 3], "durations": [0.1, 0.1, 0.1, 0.3], "endEvents": ["Death"]}
  ]
})";

class AnimatorTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    controller = AnimatorController::FromJson(OrderedJson::parse(kController), "test/Controller");
    go = world->CreateObject("Hero");
    renderer = go->AddComponent<engine::SpriteRenderer>();
    library = go->AddComponent<engine::SpriteLibraryComponent>();
    library->spriteLibraryAsset = animtest::SheetLibrary();
    recorder = go->AddComponent<EventRecorder>();
    animator = go->AddComponent<Animator>();
    animator->runtimeAnimatorController = controller;
  }

  // Advances by hand in steps of 0.04 s (the world is not stepped, so nothing else runs).
  void Advance(float seconds) {
    // Rounds to the nearest whole step, so 0.16 s gives 4 updates and 0.56 s gives 14. Plain
    // truncation could lose a step when the float quotient falls just under a whole number.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.04f)); i < n; ++i) animator->Update(0.04f);
  }
  // The placeholder keeps a missing sprite from being dereferenced and makes the failed comparison
  // readable.
  std::string SpriteName() const { return renderer->sprite ? renderer->sprite->name : "<none>"; }

  std::shared_ptr<AnimatorController> controller;
  engine::GameObject* go = nullptr;
  engine::SpriteRenderer* renderer = nullptr;
  engine::SpriteLibraryComponent* library = nullptr;
  EventRecorder* recorder = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerPlaysItsClipOnceFiresItsEventOnceAndReturnsToTheStateClip) {
  animator->Update(0);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_EQ(SpriteName(), "Idle_0");

  animator->SetTrigger("Slash");
  EXPECT_EQ(animator->currentStateName(), "Idle");  // takes effect at the next update
  animator->Update(0);
  EXPECT_EQ(animator->currentStateName(), "Slash");
  EXPECT_EQ(SpriteName(), "Slash_0");
  EXPECT_FALSE(animator->IsTriggerSet("Slash"));

  // Four steps reach 0.16 s, inside frame 1 (0.1 to 0.2 s). The event belongs to frame 2, so it
  // must not have fired yet.
  Advance(0.16f);
  EXPECT_EQ(SpriteName(), "Slash_1");
  EXPECT_EQ(recorder->Count("OnAttackAnimationEvent"), 0);
  Advance(0.08f);  // 0.24 s: frame 2, the hit frame
  EXPECT_EQ(SpriteName(), "Slash_2");
  EXPECT_EQ(recorder->Count("OnAttackAnimationEvent"), 1);
  // 0.24 s of a 0.4 s clip is 0.6.
  EXPECT_NEAR(animator->normalizedTime(), 0.6f, 1e-4f);

  Advance(0.20f);  // 0.44 s: the 0.4 s clip is over
  EXPECT_EQ(animator->currentStateName(), "Idle");
  // Idle's first frame lasts 0.5 s, so frame 0 shows even if the few hundredths left over from the
  // swing were carried into it.
  EXPECT_EQ(SpriteName(), "Idle_0");
  // Two seconds are two whole Idle loops, long enough for a wrongly repeated swing to show up as a
  // second event.
  Advance(2.0f);
  EXPECT_EQ(recorder->Count("OnAttackAnimationEvent"), 1);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, BoolsPickTheFirstTrueStateAndTheDefaultWhenNoneIs) {
  struct Case {
    bool idle, running, dead;
    const char* state;
  };
  // Priority follows the order of the controller's states: Idle, Running, Dead. The flag that lets
  // Death cut into a swing does not change this, so Run still wins over Death when both bools are
  // true.
  const Case cases[] = {
      {false, false, false, "Idle"},  // default
      {false, true, false, "Run"},
      {false, true, true, "Run"},     // earlier in the list wins
      {true, true, true, "Idle"},
      {false, false, true, "Death"},
  };
  for (const Case& c : cases) {
    // All three bools are written for each case because a bool keeps its value from the case
    // before.
    animator->SetBool("Idle", c.idle);
    animator->SetBool("Running", c.running);
    animator->SetBool("Dead", c.dead);
    animator->Update(0);
    EXPECT_EQ(animator->currentStateName(), c.state) << c.idle << c.running << c.dead;
    EXPECT_EQ(animator->GetBool("Running"), c.running);
  }
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventsEveryPassAndADyingStateOnlyOnce) {
  animator->SetBool("Running", true);
  animator->Update(0);
  EXPECT_EQ(recorder->Count("PlayFootstepSound"), 1);  // frame 0 on entry
  Advance(0.92f);                                       // passes begin at 0.4 and 0.8
  EXPECT_EQ(recorder->Count("PlayFootstepSound"), 3);
  // For a looping clip normalizedTime counts finished passes as well: 0.92 s over 0.4 s is 2.3,
  // two passes and 0.3 of the third.
  EXPECT_NEAR(animator->normalizedTime(), 2.3f, 1e-3f);

  animator->SetBool("Running", false);
  animator->SetBool("Dead", true);
  // Death's last frame covers 0.3 to 0.6 s, so it is already on show here. The end event waits for
  // the end of the clip, not for its last frame to appear.
  Advance(0.56f);
  EXPECT_EQ(recorder->Count("Death"), 0);
  Advance(0.08f);  // 0.64 s: the 0.6 s death has ended
  EXPECT_EQ(recorder->Count("Death"), 1);
  EXPECT_EQ(SpriteName(), "Death_3");
  // A clip that does not loop stops counting at 1; 0.64 s over 0.6 s would otherwise read about
  // 1.07.
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);

  // A flinch while lying dead plays, then the finished death is held without a second event.
  animator->SetTrigger("Hit");
  animator->Update(0);
  EXPECT_EQ(animator->currentStateName(), "Hit");
  // Hit lasts 0.1 s, so five steps play it out. Dead is still true, which makes Death the state to
  // return to.
  Advance(0.2f);
  EXPECT_EQ(animator->currentStateName(), "Death");
  EXPECT_EQ(SpriteName(), "Death_3");
  Advance(1.0f);
  EXPECT_EQ(recorder->Count("Death"), 1);
}

TEST_F(AnimatorTest, DyingCutsASwingShortAndSettingTheStateAgainDoesNotReplayTheDeath) {
  // The JSON above has no key for this flag. The loader sets it for Death and leaves it clear for
  // Run, and the rest of the test depends on that difference.
  EXPECT_TRUE(controller->states()[controller->FindState("Death")].interrupts);
  EXPECT_FALSE(controller->states()[controller->FindState("Run")].interrupts);
  animator->SetTrigger("Slash");
  animator->Update(0);
  // The swing stands at 0.08 s here and at 0.12 s after the next advance, short of its event at
  // 0.2 s. Cutting it off there is why no attack event may be counted at the end.
  Advance(0.08f);
  animator->SetBool("Running", true);  // other bools wait for the swing...
  Advance(0.04f);
  EXPECT_EQ(animator->currentStateName(), "Slash");
  animator->SetBool("Running", false);
  animator->SetBool("Dead", true);  // ...but dying does not
  animator->Update(0);
  EXPECT_EQ(animator->currentStateName(), "Death");
  Advance(1.0f);
  EXPECT_EQ(recorder->Count("OnAttackAnimationEvent"), 0);
  EXPECT_EQ(recorder->Count("Death"), 1);

  // A flinch on the body, while the game keeps setting the state (all bools off, then Dead on).
  animator->SetTrigger("Hit");
  animator->Update(0);
  // No update runs between the two calls, so the next one finds Dead true as before and must not
  // take it for a new death.
  animator->SetBool("Dead", false);
  animator->SetBool("Dead", true);
  Advance(0.4f);
  EXPECT_EQ(animator->currentStateName(), "Death");
  EXPECT_EQ(SpriteName(), "Death_3");
  EXPECT_EQ(recorder->Count("Death"), 1);
}

TEST_F(AnimatorTest, ATriggerWaitsWhileTheRunningClipStillHasItsHitToLand) {
  animator->SetTrigger("Slash");
  animator->Update(0);
  Advance(0.12f);
  animator->SetTrigger("Hit");
  Advance(0.04f);
  // At 0.16 s the event at 0.2 s is still ahead, so the trigger stays set instead of being used up
  // or lost.
  EXPECT_EQ(animator->currentStateName(), "Slash");
  EXPECT_TRUE(animator->IsTriggerSet("Hit"));
  Advance(0.12f);  // 0.28 s: the hit has landed; the slash's last frame has nothing left to fire
  EXPECT_EQ(recorder->Count("OnAttackAnimationEvent"), 1);
  EXPECT_EQ(animator->currentStateName(), "Hit");  // so the waiting flinch starts now
  // Hit lasts 0.1 s and has already begun, so three more steps are enough to end it whichever
  // update started it.
  Advance(0.12f);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ATriggerSetByAnEventHandlerPlaysAtTheNextUpdate) {
  // Makes the recorder set Hit from inside the attack event, that is, while the animator's own
  // Update is still running.
  recorder->onHitSetTrigger = animator;
  animator->SetTrigger("Slash");
  animator->Update(0);
  Advance(0.24f);
  EXPECT_EQ(recorder->Count("OnAttackAnimationEvent"), 1);
  // The event has to fall in the last of the six steps for Slash to be showing still: one further
  // update, even of zero time, starts Hit.
  EXPECT_EQ(animator->currentStateName(), "Slash");
  animator->Update(0);
  EXPECT_EQ(animator->currentStateName(), "Hit");
}

TEST_F(AnimatorTest, AFinalTriggerHoldsItsLastFrameUntilRebind) {
  animator->SetBool("Running", true);
  // Bool and trigger are both set before the first update, and the trigger's clip wins over the
  // Run state.
  animator->SetTrigger("Death");
  animator->Update(0);
  EXPECT_EQ(animator->currentStateName(), "Death");
  Advance(1.0f);
  EXPECT_EQ(recorder->Count("Death"), 1);
  EXPECT_EQ(SpriteName(), "Death_3");
  // Death is declared with "returns": false, so neither this trigger nor the changed bools may
  // move the animator off its last frame.
  animator->SetTrigger("Hit");
  animator->SetBool("Running", false);
  animator->SetBool("Idle", true);
  Advance(0.4f);
  EXPECT_EQ(animator->currentStateName(), "Death");

  // Rebind drops the bools and the waiting trigger along with the held clip. Idle then plays as
  // the default state, not because of the bool set above, which now reads false.
  animator->Rebind();
  EXPECT_FALSE(animator->GetBool("Idle"));
  EXPECT_FALSE(animator->IsTriggerSet("Hit"));
  animator->Update(0);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_EQ(SpriteName(), "Idle_0");
}

TEST_F(AnimatorTest, PlayJumpsIntoAStateWithoutRaisingSkippedEventsAndSpeedScalesTime) {
  // Half of the 0.4 s clip is 0.2 s, the start of frame 2. The footstep belongs to frame 0, which
  // was jumped over, so it stays silent.
  animator->Play("Run", 0.5f);
  animator->Update(0);
  EXPECT_EQ(animator->currentStateName(), "Run");
  EXPECT_EQ(animator->currentFrame(), 2);
  EXPECT_EQ(SpriteName(), "Run_2");
  EXPECT_EQ(recorder->Count("PlayFootstepSound"), 0);
  // One full pass takes the time from 0.5 to 1.5 and crosses the loop start once, hence one
  // footstep. No bool is true, so without the hold the default Idle would have taken over.
  Advance(0.4f);
  EXPECT_EQ(animator->currentStateName(), "Run");  // held until the bools change
  EXPECT_EQ(recorder->Count("PlayFootstepSound"), 1);

  animator->speed = 2;
  // At speed 2 a step of 0.04 s counts as 0.08 s, a fifth of the clip: 1.5 + 0.2 = 1.7.
  animator->Update(0.04f);
  EXPECT_NEAR(animator->normalizedTime(), 1.7f, 1e-3f);
  animator->SetBool("Idle", true);
  animator->Update(0);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, FramesGoToTheNamedChildAndFollowALibrarySwap) {
  auto* body = world->CreateObject("Body", &go->transform());
  auto* bodyRenderer = body->AddComponent<engine::SpriteRenderer>();
  animator->spriteRendererPath = "Body";
  animator->Rebind();
  // Set after Rebind, because Rebind clears the bools.
  animator->SetBool("Running", true);
  animator->Update(0);
  ASSERT_TRUE(bodyRenderer->sprite);
  EXPECT_EQ(bodyRenderer->sprite->name, "Run_0");
  // The hero's own renderer must stay empty, or the character would be drawn twice.
  EXPECT_FALSE(renderer->sprite);

  // A rebuilt look hands the character a new library; the next update shows its frames.
  auto other = animtest::SheetLibrary();
  other->name = "Other";
  library->spriteLibraryAsset = other;
  animator->Update(0);
  // Both libraries use the same sprite names, so the textures are compared: each SheetLibrary call
  // creates its own.
  EXPECT_EQ(bodyRenderer->sprite->texture, other->GetSprite("Run", "0")->texture);
}

TEST_F(AnimatorTest, MissingPartsAreReportedOnceAndChangeNothing) {
  engine::LogCapture log;
  animator->SetBool("Nope", true);
  animator->SetBool("Nope", true);
  animator->SetTrigger("Idle");  // a bool, not a trigger
  EXPECT_FALSE(animator->GetBool("Nope"));
  // Three bad calls give two warnings: the repeated 'Nope' counts once, and the bool used as a
  // trigger counts once.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("unknown bool parameter 'Nope'"));
  EXPECT_TRUE(animator->HasParameter("Hit", engine::AnimatorControllerParameterType::Trigger));
  EXPECT_FALSE(animator->HasParameter("Idle", engine::AnimatorControllerParameterType::Trigger));
  EXPECT_FALSE(animator->HasParameter("Cast"));

  world->Destroy(recorder);
  Step();  // the recorder is gone: the footstep has no receiver
  log.Clear();
  animator->SetBool("Running", true);
  animator->Update(0);
  // Run starts on frame 0 and comes back to it within the 0.8 s, so the unanswered event is raised
  // more than once but reported a single time.
  Advance(0.8f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("no component answers animation event 'PlayFootstepSound'"));

  // Frames the library lacks keep the last sprite.
  library->spriteLibraryAsset = std::make_shared<engine::SpriteLibrary>("Empty");
  log.Clear();
  animator->Update(0);
  EXPECT_TRUE(log.Contains("has no sprite 'Run'"));
}

TEST_F(AnimatorTest, AnAnimatorWithoutControllerOrRendererDoesNothingHarmful) {
  auto* bare = world->CreateObject("Bare")->AddComponent<Animator>();
  bare->SetBool("Idle", true);
  bare->SetTrigger("Hit");
  // Without a controller there are no parameters to hold the values set above, so the bool reads
  // false and the state name is empty.
  bare->Update(0.1f);
  EXPECT_FALSE(bare->GetBool("Idle"));
  EXPECT_EQ(bare->currentStateName(), "");
  bare->runtimeAnimatorController = controller;
  bare->SetTrigger("Slash");
  bare->Update(0);
  EXPECT_EQ(bare->currentStateName(), "Slash");  // plays without anything to show
  // Here the world drives the animator instead of Advance. Thirty frames are 0.5 s, longer than
  // the 0.4 s swing.
  Step(30);
  EXPECT_EQ(bare->currentStateName(), "Idle");
}

TEST(AnimatorControllerData, BadEntriesAreLoggedWithTheirPlaceAndLeftOut) {
  // A plain TEST has no fixture to reset shared state, so it does so itself at both ends.
  testsupport::ResetStatics();
  engine::LogCapture log;
  auto c = AnimatorController::FromJson(OrderedJson::parse(R"({
    "bools": ["Idle"],
    "triggerNames": ["Hit"],
    "defaultState": "Nowhere",
    "states": [{"bool": "Idle", "clip": "Idle"}, {"bool": "Idle", "clip": "Ghost"}, {"bool": "Hit", "clip": "Idle"}],
    "triggers": [{"trigger": "Hit", "clip": "Hit"}],
    "clips": [
      {"name": "Idle", "frames": [0, 1], "durations": [0.2, -1], "loop": true},
      {"frames": [0]},
      {"name": "Hit", "frames": [0, 1, 2], "durations": [0.1],
       "events": [{"frame": 7, "call": "Far"}, {"frame": 1}], "endEvents": ["Done"]}
    ]
  })"), "animations/Broken");
  EXPECT_TRUE(log.Contains("Data 'animations/Broken', entry 'clip 'Idle'', field 'durations'"));
  EXPECT_TRUE(log.Contains("entry 'clip 1', field 'name'"));
  EXPECT_TRUE(log.Contains("field 'frame': 7 is outside the clip's 3 frames"));
  EXPECT_TRUE(log.Contains("field 'call': missing"));
  EXPECT_TRUE(log.Contains("unknown clip 'Ghost'"));
  EXPECT_TRUE(log.Contains("'Hit' is declared as the other kind"));
  EXPECT_TRUE(log.Contains("unknown state 'Nowhere'"));
  // The clip without a name is dropped, which moves Hit from place 2 in the JSON to index 1 here.
  ASSERT_EQ(c->clips().size(), 2u);
  // The refused duration of -1 is replaced by 0.1 s; the frame itself stays.
  EXPECT_FLOAT_EQ(c->clips()[0].frames[1].duration, 0.1f);
  EXPECT_EQ(c->clips()[1].frames.size(), 3u);  // the one duration fills in
  EXPECT_FLOAT_EQ(c->clips()[1].length(), 0.3f);
  // Triggers become states too: the good Idle entry and the Hit trigger remain, while the entries
  // with the unknown clip and the wrong kind of parameter are left out.
  EXPECT_EQ(c->states().size(), 2u);
  EXPECT_EQ(c->states()[c->defaultState()].name, "Idle");
  testsupport::ResetStatics();
}

}  // namespace
