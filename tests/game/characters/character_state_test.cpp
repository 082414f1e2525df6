// The character's pose bools as the game's animator data defines them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AnimatorController.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/CharacterRig.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

using game::AnimationState;
using game::Character;

// These tests drive a character's pose through the animator beside it. The fixture builds a full
// rig with CharacterRig::Attach; SetState turns one pose bool on and the others off, and GetState
// works the pose out again from those bools in a fixed check order. Since the bools hold the pose,
// a test may also set them on the animator directly, or exchange the controller that defines them,
// and then see what GetState makes of it.
class CharacterStateTest : public testsupport::EngineTest {
 protected:
  game::CharacterRig::Parts MakeCharacter() {
    auto* go = world->CreateObject("Character");
    return game::CharacterRig::Attach(*go);
  }
  // GetBool adds 0 or 1 per name, so the sum is the number of poses switched on at once. After a
  // valid SetState it has to be 1.
  static int TrueCount(const engine::Animator& a) {
    int n = 0;
    for (const char* p : Character::kStateParameters) n += a.GetBool(p);
    return n;
  }
};

TEST_F(CharacterStateTest, EachStateSetsItsOwnBoolAloneAndReadsBack) {
  auto rig = MakeCharacter();
  ASSERT_TRUE(rig.animator->hasController());
  const std::pair<AnimationState, const char*> states[] = {
      {AnimationState::Idle, "Idle"},         {AnimationState::Ready, "Ready"},
      {AnimationState::Walking, "Walking"},   {AnimationState::Running, "Running"},
      {AnimationState::Jumping, "Jumping"},   {AnimationState::Blocking, "Blocking"},
      {AnimationState::Crawling, "Crawling"}, {AnimationState::Climbing, "Climbing"},
      {AnimationState::Dead, "Dead"},
  };
  // One character goes through all the poses, so each pass also proves that the pose before it was
  // cleared: going from Idle to Ready must give a count of 1, not 2.
  for (auto [state, bool_] : states) {
    rig.character->SetState(state);
    EXPECT_TRUE(rig.animator->GetBool(bool_)) << bool_;
    EXPECT_EQ(TrueCount(*rig.animator), 1) << bool_;
    EXPECT_EQ(rig.character->GetState(), state) << bool_;
  }
}

TEST_F(CharacterStateTest, ReadsReadyWhenNoBoolIsSetAndTheEarlierOneInCheckOrderWhenTwoAre) {
  auto rig = MakeCharacter();
  // Goes past SetState on purpose, because a valid SetState leaves one bool on and the case of
  // none could not be reached.
  for (const char* p : Character::kStateParameters) rig.animator->SetBool(p, false);
  // Ready is the fallback as well as a pose with its own bool, so reading Ready does not prove
  // that the "Ready" bool is set.
  EXPECT_EQ(rig.character->GetState(), AnimationState::Ready);
  // Crawling is checked before Jumping although its number is larger.
  rig.animator->SetBool("Jumping", true);
  rig.animator->SetBool("Crawling", true);
  EXPECT_EQ(rig.character->GetState(), AnimationState::Crawling);
  // Four bools are on from here to the next check, and Idle has to win over Crawling, Jumping and
  // Dead.
  rig.animator->SetBool("Idle", true);
  rig.animator->SetBool("Dead", true);
  EXPECT_EQ(rig.character->GetState(), AnimationState::Idle);
}

TEST_F(CharacterStateTest, WithoutAnAnimatorNothingHappensAndTheStateIsReady) {
  auto* go = world->CreateObject("Statue");
  auto* c = go->AddComponent<Character>();
  EXPECT_FALSE(c->Animator);
  c->SetState(AnimationState::Dead);
  c->SetTrigger("Hit");
  EXPECT_EQ(c->GetState(), AnimationState::Ready);
}

TEST_F(CharacterStateTest, AnUnknownStateIsRefusedAndLogged) {
  auto rig = MakeCharacter();
  // Blocking is set first so that a refusal can be told from a reset: had the bad value cleared
  // the bools, GetState would fall back to Ready.
  rig.character->SetState(AnimationState::Blocking);
  engine::LogCapture log;
  rig.character->SetState(static_cast<AnimationState>(9));
  EXPECT_TRUE(log.Contains("unsupported animation state 9", engine::LogLevel::Warning));
  EXPECT_EQ(rig.character->GetState(), AnimationState::Blocking);
}

TEST_F(CharacterStateTest, AControllerSwappedInBetweenPosesIsFollowedAndBoolsItLacksAreLoggedOnce) {
  auto rig = MakeCharacter();
  rig.character->SetState(AnimationState::Idle);
  const auto original = rig.animator->runtimeAnimatorController;
  // The pose bools in the other order, "Climbing" missing and "Jumping" a trigger.
  auto other = std::make_shared<engine::AnimatorController>();
  other->name = "Other";
  // Counting down moves the parameters to other places, so an index remembered from the first
  // controller would reach the wrong one.
  for (int i = 8; i >= 0; --i) {
    const std::string name = Character::kStateParameters[i];
    if (name == "Climbing") continue;
    // "Jumping" keeps its name but changes type, so finding a parameter by name alone is not
    // enough to treat it as a bool.
    other->AddParameter(name, name == "Jumping" ? engine::AnimatorControllerParameterType::Trigger
                                                : engine::AnimatorControllerParameterType::Bool);
  }
  engine::LogCapture log;
  rig.animator->runtimeAnimatorController = other;
  rig.character->SetState(AnimationState::Walking);
  EXPECT_TRUE(rig.animator->GetBool("Walking"));
  EXPECT_EQ(TrueCount(*rig.animator), 1);
  EXPECT_EQ(rig.character->GetState(), AnimationState::Walking);
  EXPECT_TRUE(log.Contains("unknown bool parameter 'Climbing'", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("unknown bool parameter 'Jumping'", engine::LogLevel::Warning));
  // The baseline is taken after the first SetState on this controller, which has already reported
  // both names.
  const int warnings = log.Count(engine::LogLevel::Warning);
  // A pose the controller lacks leaves every bool off; nothing is logged twice.
  rig.character->SetState(AnimationState::Climbing);
  // Walking is switched off although Climbing cannot be switched on, hence 0 and the Ready
  // fallback.
  EXPECT_EQ(TrueCount(*rig.animator), 0);
  EXPECT_EQ(rig.character->GetState(), AnimationState::Ready);
  rig.character->SetState(AnimationState::Dead);
  EXPECT_EQ(rig.character->GetState(), AnimationState::Dead);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), warnings);
  // And back: the first controller's places again.
  rig.animator->runtimeAnimatorController = original;
  rig.character->SetState(AnimationState::Running);
  EXPECT_TRUE(rig.animator->GetBool("Running"));
  EXPECT_EQ(TrueCount(*rig.animator), 1);
  EXPECT_EQ(rig.character->GetState(), AnimationState::Running);
}

TEST_F(CharacterStateTest, TheAnimatorIsFoundOnTheObjectWhenTheTemplateLeavesItUnset) {
  auto* go = world->CreateObject("Template");
  auto* animator = go->AddComponent<engine::Animator>();
  auto* c = go->AddComponent<Character>();
  // No frame has run yet, so the lookup must happen while the component is being added; the
  // animator therefore has to be on the object first.
  EXPECT_EQ(c->Animator.Get(), animator);
}

TEST_F(CharacterStateTest, TheRigPutsTheSpriteOnTheBodyAndTheAnimatorPlaysTheStateClip) {
  auto rig = MakeCharacter();
  auto* body = rig.character->transform().Find("Body");
  ASSERT_TRUE(body);
  EXPECT_EQ(&rig.renderer->gameObject(), &body->gameObject());
  EXPECT_EQ(rig.builder->SpriteLibrary.Get(), rig.library);

  // Reusing an object that already has a body and some components adds nothing twice.
  auto again = game::CharacterRig::Attach(rig.character->gameObject());
  EXPECT_EQ(again.renderer, rig.renderer);
  EXPECT_EQ(again.builder, rig.builder);
  // A second body would make this 2.
  EXPECT_EQ(rig.character->transform().children().size(), 1u);

  rig.builder->SetMob("Skeleton");
  ASSERT_EQ(rig.builder->Sprites().size(), 56u);
  rig.character->SetState(AnimationState::Running);
  // SetState changes only the bools; the animator needs a frame to put a sprite of the clip on the
  // renderer.
  Step();
  ASSERT_TRUE(rig.renderer->sprite);
  // rfind with position 0 can match only at the start, so this asks whether the name begins with
  // "Run_".
  EXPECT_EQ(rig.renderer->sprite->name.rfind("Run_", 0), 0u) << rig.renderer->sprite->name;
  EXPECT_EQ(rig.renderer->sprite->texture, rig.builder->Texture());
  rig.character->SetState(AnimationState::Dead);
  // Thirty frames leave time to get out of the run clip, and the sprite must still be a death
  // frame at the end.
  Step(30);
  EXPECT_EQ(rig.renderer->sprite->name.rfind("Death_", 0), 0u) << rig.renderer->sprite->name;
}

}  // namespace
