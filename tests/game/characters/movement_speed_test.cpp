// Hero movement: the speed formula by input kind, walking to a locked target, the attack slow, the
// running state and dust, and switching movement off.
#include <gtest/gtest.h>

#include "tests/game/characters/MovementFixture.hpp"

namespace {

using namespace engine;
using movetest::MovementTest;

// These tests let the hero walk for a known number of frames at 60 per second and compare the
// distance covered with the speed formula: base speed plus item bonus, times stick strength,
// potion factor and attack slow. Input comes from the stick, the keyboard or MoveToTarget, and
// manual input ends a walk to a target. Arrival is seen through the controls' attack timer, and
// the running state through IsMoving and the dust. Most distances are measured after a first
// frame, so that the input has already taken effect.
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(MovementTest, HalfStickMovesAtHalfSpeedWithBonusesOnTop) {
  UseHud();
  MakeHero();
  Step();
  PressStick({stick->handleRange * 0.5f, 0});
  EXPECT_FLOAT_EQ(movement->joystickSpeedFactor, 0.5f);
  // The base speed is 5, so half strength gives 5 x 0.5 = 2.5.
  EXPECT_FLOAT_EQ(movement->CurrentMoveSpeed(), 2.5f);
  const float x0 = HeroXY().x;
  Step(60);
  EXPECT_NEAR(HeroXY().x - x0, 2.5f, 1e-3f);

  movement->SetItemMoveSpeedBonus(1);
  movement->SetPotionSpeedMultiplier(1.2f);
  // The item bonus is added before the factors apply: (5 + 1) x 0.5 x 1.2 = 3.6. Over 30 frames,
  // half a second, that makes 1.8 units.
  EXPECT_FLOAT_EQ(movement->CurrentMoveSpeed(), 3.6f);
  const float x1 = HeroXY().x;
  Step(30);
  EXPECT_NEAR(HeroXY().x - x1, 1.8f, 1e-3f);

  ReleaseStick();
  // The position is taken right after the release, so even a single frame of coasting would fail
  // the comparison.
  const Vector2 stopped = HeroXY();
  Step(10);
  EXPECT_EQ(HeroXY(), stopped);
  EXPECT_FALSE(movement->IsMoving());
}

// The keyboard never sets the stick's strength; it moves at the full factor of 1.
TEST_F(MovementTest, KeyboardMovesAtFullSpeed) {
  MakeHero();
  Key("d", true);
  Step();
  const Vector2 start = HeroXY();
  Step(60);
  EXPECT_NEAR(HeroXY().x - start.x, 5.0f, 1e-3f);
  EXPECT_EQ(movement->LastDirection(), Vector2(1, 0));

  Key("w", true);  // diagonal: normalised, still 5 units per second
  Step();
  const Vector2 before = HeroXY();
  Step(60);
  EXPECT_NEAR(Vector2::Distance(before, HeroXY()), 5.0f, 1e-3f);
  Key("d", false);
  Key("w", false);
  Step(2);
  EXPECT_FALSE(movement->IsMoving());
}

TEST_F(MovementTest, WalkToTargetMovesAtFullSpeedAndStopsAtTheStoppingDistance) {
  MakeHero();
  GameObject* dummy = MakeDummy("Dummy", {6, 0});
  movement->MoveToTarget(dummy, 1.5f);
  Step(30);  // half a second at 5 units per second
  EXPECT_NEAR(HeroXY().x, 2.5f, 1e-3f);
  EXPECT_TRUE(movement->isMovingToTarget);
  // The walk ends at x = 6 - 1.5 = 4.5, which takes 0.9 s at speed 5. Half a second has passed, so
  // one more second is ample.
  StepSeconds(1.0f);
  EXPECT_FALSE(movement->isMovingToTarget) << "arrived";
  EXPECT_GT(controls->timerAttack, 0) << "arrival asks for the basic attack";
  EXPECT_LE(Vector2::Distance(HeroXY(), {6, 0}), 1.5f);
  // One frame covers 5 / 60 = 0.083 units, so the hero may stop at most that far inside the
  // stopping distance.
  EXPECT_GT(Vector2::Distance(HeroXY(), {6, 0}), 1.5f - 5 * kFrame);
  EXPECT_EQ(movement->LastDirection(), Vector2(1, 0));
}

TEST_F(MovementTest, StoppingDistanceHasAFloor) {
  MakeHero();
  GameObject* dummy = MakeDummy("Dummy", {3, 0});
  // A stopping distance of 0 is raised to 0.1, while leaving the argument out selects
  // stopAutoMoveDistance.
  movement->MoveToTarget(dummy, 0);
  EXPECT_FLOAT_EQ(movement->currentStoppingDistance, 0.1f);
  movement->MoveToTarget(dummy);
  EXPECT_FLOAT_EQ(movement->currentStoppingDistance, movement->stopAutoMoveDistance);
  movement->MoveToTarget(nullptr, 3);
  EXPECT_EQ(movement->currentTarget.Get(), dummy) << "no target changes nothing";
}

TEST_F(MovementTest, TargetAlreadyInReachIsNotApproached) {
  MakeHero();
  GameObject* dummy = MakeDummy("Dummy", {1, 0});
  // The target is 1 unit away and the reach is 1.5, so the first frame already counts as arrival:
  // the attack is asked for without a step being taken.
  movement->MoveToTarget(dummy, 1.5f);
  Step();
  EXPECT_FALSE(movement->isMovingToTarget);
  EXPECT_EQ(HeroXY(), Vector2(0, 0));
  EXPECT_GT(controls->timerAttack, 0) << "attacks at once";
}

// A target that disappears mid-approach ends the move: no running on the spot.
TEST_F(MovementTest, DestroyedTargetEndsTheApproach) {
  MakeHero();
  GameObject* dummy = MakeDummy("Dummy", {8, 0});
  movement->MoveToTarget(dummy, 1.5f);
  Step(20);
  // The dust must be seen playing first; otherwise its absence after the target is gone would
  // prove nothing.
  ASSERT_TRUE(DustPlaying());
  world->Destroy(dummy);
  Step(2);
  EXPECT_FALSE(movement->isMovingToTarget);
  EXPECT_FALSE(movement->IsMoving());
  EXPECT_FALSE(DustPlaying());
  EXPECT_LE(controls->timerAttack, 0) << "no attack follows";
  const Vector2 stopped = HeroXY();
  Step(10);
  EXPECT_EQ(HeroXY(), stopped);
}

TEST_F(MovementTest, StickOrKeyboardTakesOverFromAWalkToTarget) {
  MakeHero();
  GameObject* dummy = MakeDummy("Dummy", {8, 0});
  movement->MoveToTarget(dummy, 1.5f);
  Step(5);
  Key("s", true);
  Step();
  EXPECT_FALSE(movement->isMovingToTarget);
  // Manual input forgets the target altogether, so the walk does not resume when the key is
  // released.
  EXPECT_EQ(movement->currentTarget.Get(), nullptr);
  EXPECT_TRUE(movement->isManualMovement);
  const float y0 = HeroXY().y;
  Step(30);
  EXPECT_NEAR(HeroXY().y - y0, -2.5f, 1e-3f);
}

TEST_F(MovementTest, AttackSlowLastsItsTimeAndRestartsOnANewShot) {
  MakeHero();
  // The first slow alone would end at 0.6 s. The second, applied at 0.3 s, restarts the time, so
  // the end moves to 0.9 s: still slowed at 0.8 s, back to 1 at 0.95 s.
  movement->ApplyAttackSpeedPenalty(0.4f, 0.6f);
  EXPECT_FLOAT_EQ(movement->attackMoveSpeedMultiplier, 0.4f);
  StepSeconds(0.3f);
  movement->ApplyAttackSpeedPenalty(0.4f, 0.6f);  // a second shot 0.3 s later
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(movement->attackMoveSpeedMultiplier, 0.4f) << "0.8 s after the first shot";
  StepSeconds(0.15f);
  EXPECT_FLOAT_EQ(movement->attackMoveSpeedMultiplier, 1);
  EXPECT_FALSE(movement->resetPenaltyCoroutine.IsRunning());

  Key("d", true);
  Step();
  // The slow lasts 0.6 s and the measured walk 0.5 s, so the whole distance is covered at the
  // reduced speed.
  movement->ApplyAttackSpeedPenalty(0.4f, 0.6f);
  const float x0 = HeroXY().x;
  Step(30);
  EXPECT_NEAR(HeroXY().x - x0, 1.0f, 1e-3f) << "5 x 0.4 for half a second";
}

TEST_F(MovementTest, DisabledMovementHoldsTheHeroButShowsTheHeldStick) {
  UseHud();
  MakeHero();
  Step();
  movement->DisableMovement();
  PressStick({stick->handleRange, 0});
  Step(20);
  EXPECT_EQ(HeroXY(), Vector2(0, 0));
  // The stick still sets the manual flag each frame, so the running look shows in place.
  EXPECT_TRUE(movement->IsMoving());
  EXPECT_TRUE(DustPlaying());

  ReleaseStick();
  movement->EnableMovement();
  GameObject* dummy = MakeDummy("Dummy", {8, 0});
  movement->MoveToTarget(dummy, 1.5f);
  // The walk flag has to drop inside this call, since no frame runs before the check.
  movement->DisableMovement();
  EXPECT_FALSE(movement->isMovingToTarget) << "switching off ends a walk to a target";
  EXPECT_FALSE(movement->isMovementEnabled);
}

TEST_F(MovementTest, DirectionIsNormalisedAndSettersKeepTheirBounds) {
  MakeHero();
  // The vector (3, 4) has length 5 and becomes (0.6, 0.8); its length does not act as strength,
  // which has its own setter.
  movement->SetMoveDirection({3, 4});
  EXPECT_FLOAT_EQ(movement->currentInputDirection.x, 0.6f);
  EXPECT_FLOAT_EQ(movement->currentInputDirection.y, 0.8f);
  EXPECT_TRUE(movement->isManualMovement);
  // An input this small counts as none. Normalising it would turn noise into a full-speed move to
  // the right.
  movement->SetMoveDirection({1e-6f, 0});
  EXPECT_EQ(movement->currentInputDirection, Vector2(0, 0));
  EXPECT_FALSE(movement->isManualMovement);

  // The potion factor has a floor of 0.1, so it cannot bring the hero to a halt; the stick factor
  // is clamped to 0 to 1.
  movement->SetPotionSpeedMultiplier(0.01f);
  EXPECT_FLOAT_EQ(movement->potionSpeedMultiplier, 0.1f);
  movement->SetJoystickMagnitudeFactor(3);
  EXPECT_FLOAT_EQ(movement->joystickSpeedFactor, 1);
  movement->SetJoystickMagnitudeFactor(-1);
  EXPECT_FLOAT_EQ(movement->joystickSpeedFactor, 0);
  EXPECT_FLOAT_EQ(movement->startMoveSpeed, movement->moveSpeed);
}

TEST_F(MovementTest, DyingHeroStopsWhereItIs) {
  MakeHero();
  Key("d", true);
  Step(10);
  // The key stays held to the end, so it is the dying that stops the hero and not a release. One
  // frame passes before the resting position is taken.
  controls->PreDeath();
  Step();
  const Vector2 at = HeroXY();
  Step(20);
  EXPECT_EQ(HeroXY(), at);
  EXPECT_FALSE(movement->IsMoving());
  EXPECT_FALSE(DustPlaying());
}

}  // namespace
