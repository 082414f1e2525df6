// Leap shot with its freeze arrow and freeze strike, and the ricochet shot: damage, radius, slow,
// duration and cooldowns against enemies, and the mended faults (overlapping freezes, a leap cut
// short, a scene unload under a flying arrow, missing templates, kills left to the enemy).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneManager.hpp"
#include "game/characters/ProjectileController.hpp"
#include "tests/game/characters/BowFrostFixture.hpp"

namespace {

using bowtest::BowFrostTest;
using engine::Vector2;
using engine::Vector3;
using game::LeapShotAbility;

class LeapShotTest : public BowFrostTest {
 protected:
  // Marks whose object is already destroyed are skipped, because such an object may still hang
  // under the enemy until the frame ends.
  int FreezeVisuals(game::MobController* mob) const {
    int n = 0;
    for (auto* mark : mob->gameObject().GetComponentsInChildren<LeapShotAbility::FreezeMark>(true))
      if (!mark->gameObject().IsDestroyed()) ++n;
    return n;
  }
  engine::Rigidbody2D* Body() const { return hero->GetComponent<engine::Rigidbody2D>(); }
};

TEST_F(LeapShotTest, OnlyWithTheBowAndNotDuringALeap) {
  MakeBowHero();
  hero->currentWeaponType = game::WeaponType::Sword;
  // Activate is called directly, so the refusal with a sword comes from the ability itself, and it
  // leaves no leap, no cooldown and no arrow.
  Leap()->Activate(*hero);
  EXPECT_FALSE(Leap()->IsLeaping());
  EXPECT_FALSE(hero->IsAbilityCoolingDown(9));
  EXPECT_TRUE(world->FindAll<game::ProjectileController>().empty());

  hero->currentWeaponType = game::WeaponType::Bow;
  Leap()->Activate(*hero);
  EXPECT_TRUE(Leap()->IsLeaping());
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(9), 5);
  // Clearing the cooldown means that a cooldown found after the next call could only come from
  // that call.
  hero->cooldowns.Clear();
  Leap()->Activate(*hero);  // refused mid-leap: no second arrow, no cooldown
  EXPECT_FALSE(hero->IsAbilityCoolingDown(9));
  EXPECT_EQ(world->FindAll<game::ProjectileController>().size(), 1u);
}

TEST_F(LeapShotTest, LeapsUpAndAwayFromTheLastMovementInvulnerableAndLandsAsBefore) {
  MakeBowHero();
  // Never moved: the last movement direction starts as right, so the leap goes up and left.
  hero->StartAnimAttack(9);
  ASSERT_TRUE(Leap()->IsLeaping());
  EXPECT_TRUE(hero->IsInvulnerable());
  EXPECT_TRUE(Body()->isKinematic());
  // The leap covers 3 units along a direction whose upward part is 0.447, so the straight line
  // ends 1.34 up. Being more than half of that up after 0.1 s shows the arc.
  StepSeconds(0.1f);
  EXPECT_GT(hero->transform().position().y, 3 * 0.447f * 0.5f) << "the arc rises above the straight line";
  StepSeconds(0.3f);
  EXPECT_FALSE(Leap()->IsLeaping());
  // Normalizing (-1, 0.5) gives about (-0.894, 0.447), so the landing point is near (-2.68, 1.34).
  const Vector2 d = Vector2{-1, 0.5f}.Normalized();
  EXPECT_NEAR(hero->transform().position().x, d.x * 3, 0.05f);
  EXPECT_NEAR(hero->transform().position().y, d.y * 3, 0.05f);
  EXPECT_FALSE(hero->IsInvulnerable());
  EXPECT_FALSE(Body()->isKinematic());

  // After walking left and stopping, it leaps up and to the right, whichever way it faces.
  movement->lastMovementDirection = {-1, 0};
  // The hero is no longer at the origin, so the second leap is measured from where the first one
  // ended.
  const Vector3 before = hero->transform().position();
  // The first leap's 5 s cooldown is still running after 0.4 s, so this second leap relies on
  // Activate not checking the cooldown itself.
  Leap()->Activate(*hero);
  StepSeconds(0.4f);
  EXPECT_NEAR(hero->transform().position().x - before.x, -d.x * 3, 0.05f);
  EXPECT_NEAR(hero->transform().position().y - before.y, d.y * 3, 0.05f);
}

TEST_F(LeapShotTest, GroundRightBehindTheHeroLeavesItInPlaceButStillShootsAndCools) {
  MakeBowHero();
  hero->groundLayerMask = engine::LayerMask::GetMask({"Obstacles"});
  // The wall spans x -1.05 to -0.45 and y -1.7 to 2.3, across the hero's path up and to the left.
  MakeWall({-0.75f, 0.3f}, {0.6f, 4});
  Step();
  // The ability copied the mask when it was built; a fresh one reads the new value.
  hero->SetAbility(9, std::make_shared<LeapShotAbility>(*hero));
  Leap()->Activate(*hero);
  EXPECT_FALSE(Leap()->IsLeaping()) << "a leap of distance 0 ends at once";
  EXPECT_NEAR(hero->transform().position().x, 0, 0.01f);
  EXPECT_NEAR(hero->transform().position().y, 0, 0.01f);
  EXPECT_EQ(world->FindAll<game::ProjectileController>().size(), 1u);
  EXPECT_TRUE(hero->IsAbilityCoolingDown(9));
}

TEST_F(LeapShotTest, LandingInsideTheGroundRisesInSmallStepsUpToAQuarter) {
  // Ground whose top edge is at `top`, under a hero standing at the origin (landing circle 0.27).
  struct Case {
    float top;
    float landsAt;
  };
  float x = 0;
  // The circle of radius 0.27 has to clear the top edge. For -0.2 that needs a rise of 0.07 and
  // the hero lands at 0.1; for -0.1 it needs 0.17 and lands at 0.2; for 0.1 it would need 0.37, so
  // the rise stops at its limit of 0.25.
  for (Case c : {Case{-0.2f, 0.1f}, Case{-0.1f, 0.2f}, Case{0.1f, 0.25f}}) {
    SCOPED_TRACE(c.top);
    x += 10;  // each case has its own hero and ground, far from the others
    MakeBowHero({x, 0});
    hero->groundLayerMask = engine::LayerMask::GetMask({"Obstacles"});
    hero->SetAbility(9, std::make_shared<LeapShotAbility>(*hero));
    // The box is 2 high and centred 1 below the wanted edge, which puts its top exactly there.
    MakeWall({x, c.top - 1}, {2, 2});
    Leap()->Activate(*hero);  // starting inside the ground: the leap has no length
    EXPECT_FALSE(Leap()->IsLeaping());
    EXPECT_NEAR(hero->transform().position().x, x, 1e-4f);
    EXPECT_NEAR(hero->transform().position().y, c.landsAt, 1e-4f);
  }
}

TEST_F(LeapShotTest, ArrowMeetingAnEnemyAtOnceHitsForNothingThenTheStrikeHurtsAndFreezes) {
  MakeBowHero();
  game::MobController* first = MakeEnemy({1.0f, 0.8f});   // in the arrow's path
  game::MobController* nearby = MakeEnemy({1.0f, 3.3f});  // 2.5 from the strike
  // This enemy is about 3.7 from the strike, outside its radius, and must keep both health and
  // speed.
  game::MobController* far = MakeEnemy({1.0f, 4.5f});
  // The counter counts bursts, so the single one expected below means one per strike and not one
  // per frozen enemy.
  int* bursts = CountSpawns(LeapShotAbility::DefaultFreezeEffectPath);
  Step();
  Leap()->Activate(*hero);
  Step(3);
  EXPECT_FLOAT_EQ(first->hp, 100 - WeaponDamage * 0.3f) << "0 from the arrow, 0.3 x from the strike";
  EXPECT_FLOAT_EQ(nearby->hp, 100 - WeaponDamage * 0.3f);
  EXPECT_FLOAT_EQ(far->hp, 100);
  EXPECT_EQ(*bursts, 1);
  // The slow amount is the share taken away: a base speed of 2 with 0.5 leaves 1.
  EXPECT_FLOAT_EQ(first->moveSpeed, 2 * (1 - 0.5f));
  EXPECT_FLOAT_EQ(nearby->moveSpeed, 1);
  EXPECT_FLOAT_EQ(far->moveSpeed, 2);
  EXPECT_EQ(FreezeVisuals(first), 1);
  ASSERT_NE(first->transform().Find("FreezeEffect_Enemy"), nullptr);

  // Long enough for the freeze to run out, after which the speed is back and the mark is gone.
  StepSeconds(3.6f);
  EXPECT_FLOAT_EQ(first->moveSpeed, 2);
  EXPECT_FLOAT_EQ(nearby->moveSpeed, 2);
  EXPECT_EQ(FreezeVisuals(first), 0);
}

TEST_F(LeapShotTest, ArrowWithNothingToHitStrikesAtItsTargetPoint) {
  MakeBowHero();
  // It stands off the arrow's path, so only the strike can hurt it, and the target point is
  // therefore (2.1, 0.8).
  game::MobController* above = MakeEnemy({2.1f, 3.3f});  // 2.5 above the arrow's target point
  Step();
  Leap()->Activate(*hero);
  // After one frame the arrow is still flying, so an unhurt enemy here shows that the strike waits
  // for the arrival.
  Step();
  EXPECT_FLOAT_EQ(above->hp, 100);
  StepSeconds(0.35f);
  EXPECT_FLOAT_EQ(above->hp, 100 - WeaponDamage * 0.3f);
  EXPECT_TRUE(world->FindAll<game::ProjectileController>().empty());
}

TEST_F(LeapShotTest, OverlappingFreezesLeaveTheSpeedWhereItStarted) {
  MakeBowHero();
  hero->freezeDuration = 1;
  // The ability is rebuilt so that it works with the shortened duration.
  hero->SetAbility(9, std::make_shared<LeapShotAbility>(*hero));
  game::MobController* mob = MakeEnemy({5, 5}, 1000);
  Step();
  Leap()->FreezeStrike({5, 5, 0});
  StepSeconds(0.5f);
  // No rebuild this time: the speed of 2 x 0.2 = 0.4 below shows that the slow amount is read from
  // the hero at each strike.
  hero->freezeSlowAmount = 0.8f;  // a talent changed it meanwhile: the stronger freeze takes over
  Leap()->FreezeStrike({5, 5, 0});
  EXPECT_NEAR(mob->moveSpeed, 2 * 0.2f, 1e-5f);
  EXPECT_EQ(FreezeVisuals(mob), 1);
  // Now 1.2 s after the first strike, which would have ended at 1 s; the second one, made at 0.5
  // s, lasts until 1.5 s.
  StepSeconds(0.7f);
  EXPECT_LT(mob->moveSpeed, 2) << "the second freeze still holds after the first would have ended";
  // At 2 s both are over. The speed must be exactly the base value, which it would not be had the
  // second freeze saved the already slowed speed as its starting point.
  StepSeconds(0.8f);
  EXPECT_FLOAT_EQ(mob->moveSpeed, 2);
  EXPECT_FALSE(mob->isSlowed);
  EXPECT_EQ(FreezeVisuals(mob), 0);
}

TEST_F(LeapShotTest, FreezeBesideAnotherSlowEndsBackAtTheBaseSpeed) {
  MakeBowHero();
  hero->freezeDuration = 1;
  hero->SetAbility(9, std::make_shared<LeapShotAbility>(*hero));
  game::MobController* mob = MakeEnemy({5, 5}, 1000);
  Step();
  // Only the address matters: it names a source other than the freeze, so the enemy keeps the two
  // slows apart.
  static const int otherSource = 0;
  // Here 0.8 is the factor that remains, giving 2 x 0.8 = 1.6, unlike the hero's freeze amount,
  // which is the share removed.
  mob->ApplySlow(0.8f, 2, std::string(), &otherSource);
  Leap()->FreezeStrike({5, 5, 0});
  // Slows do not multiply: the result is the freeze's 1 and not 0.8.
  EXPECT_FLOAT_EQ(mob->moveSpeed, 1);  // the strongest slow applies
  // The freeze of 1 s is over and the other slow of 2 s still runs, so the speed goes to 1.6 and
  // not straight to the base.
  StepSeconds(1.4f);
  EXPECT_FLOAT_EQ(mob->moveSpeed, 1.6f);
  StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(mob->moveSpeed, 2);
}

TEST_F(LeapShotTest, KillingStrikeLeavesTheEnemyToItsOwnDeath) {
  MakeBowHero();
  // With 3 health the strike's 0.3 x weapon damage is enough to kill.
  game::MobController* mob = MakeEnemy({5, 5}, 3);
  Step();
  Leap()->FreezeStrike({5, 5, 0});
  // Checked without a frame, so the dying mark is set within the strike itself, before any freeze
  // could be applied.
  EXPECT_TRUE(mob->preDeath);
  EXPECT_FALSE(mob->gameObject().IsDestroyed()) << "the enemy dies through its own death road";
  EXPECT_TRUE(mob->activeSlows.empty()) << "a dying enemy takes no freeze";
  EXPECT_EQ(FreezeVisuals(mob), 0);
}

TEST_F(LeapShotTest, MissingTemplatesSpawnNothingAndTheStrikeUsesAPlainMarker) {
  MakeBowHero();
  game::MobController* mob = MakeEnemy({5, 5});
  Step();
  // Reset only after the hero and the enemy exist, so that just the later spawns lack their
  // templates.
  engine::Templates::Reset();  // no arrow, no freeze burst
  Leap()->Activate(*hero);
  EXPECT_TRUE(hero->IsAbilityCoolingDown(9)) << "the leap still happens and cools";
  EXPECT_TRUE(world->FindAll<game::ProjectileController>().empty());
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(mob->hp, 100) << "no arrow, no strike";

  // Calling the strike directly shows that damage does not depend on the burst template; only the
  // visual falls back to the marker.
  Leap()->FreezeStrike({5, 5, 0});
  EXPECT_FLOAT_EQ(mob->hp, 100 - WeaponDamage * 0.3f);
  Step();
  EXPECT_NE(world->Find("SimpleFreezeEffect"), nullptr);
  // The marker removes itself, and within these 2.1 s it has to be gone.
  StepSeconds(2.1f);
  EXPECT_EQ(world->Find("SimpleFreezeEffect"), nullptr);
}

TEST_F(LeapShotTest, LeapCutShortByDeactivationGivesBackWhatItChanged) {
  MakeBowHero();
  Leap()->Activate(*hero);
  // A few frames in, the hero is invulnerable and kinematic, so there is something to give back.
  Step(3);
  ASSERT_TRUE(Leap()->IsLeaping());
  hero->gameObject().SetActive(false);
  // These checks run before any further frame, so the state has to be restored within the
  // deactivation itself.
  EXPECT_FALSE(Leap()->IsLeaping());
  EXPECT_FALSE(hero->IsInvulnerable());
  EXPECT_FALSE(Body()->isKinematic());
  hero->gameObject().SetActive(true);
  Step();
  EXPECT_FALSE(hero->IsInvulnerable());
  hero->cooldowns.Clear();
  Leap()->Activate(*hero);
  EXPECT_TRUE(Leap()->IsLeaping()) << "a new leap may start";
}

TEST_F(LeapShotTest, HeroRemovedMidLeapAndMidArrowLeavesNothingBehind) {
  MakeBowHero();
  // It stands 1.2 above the arrow's target point, well inside the strike's reach, so full health
  // at the end proves that no strike happened.
  game::MobController* mob = MakeEnemy({2.1f, 2.0f});
  int* bursts = CountSpawns(LeapShotAbility::DefaultFreezeEffectPath);
  Step();
  hero->StartAnimAttack(9);
  Step();
  world->Destroy(&hero->gameObject());
  // The fixture's pointer is cleared so that nothing later reaches through it to the removed hero.
  hero = nullptr;
  StepSeconds(0.5f);
  EXPECT_TRUE(world->FindAll<game::ProjectileController>().empty());
  EXPECT_EQ(*bursts, 0) << "with the hero gone there is no one to strike for";
  EXPECT_FLOAT_EQ(mob->hp, 100);
}

TEST_F(LeapShotTest, SceneUnloadUnderAFlyingFreezeArrowSpawnsNoStrike) {
  // The scene's builder is empty, so anything found after the load was left by the old scene or
  // spawned during its unload.
  engine::SceneManager::Register("Next", [](engine::World&) {});
  MakeBowHero();
  // The hero outlives the load, so only the unload itself can keep the strike from happening.
  world->DontDestroyOnLoad(&hero->gameObject());
  int* bursts = CountSpawns(LeapShotAbility::DefaultFreezeEffectPath);
  Leap()->Activate(*hero);
  Step();
  // The arrow has to be still in flight here, or the unload would have nothing to interrupt.
  ASSERT_EQ(world->FindAll<game::ProjectileController>().size(), 1u);
  world->scenes().LoadScene("Next");
  Step();
  EXPECT_TRUE(world->FindAll<game::ProjectileController>(true).empty());
  EXPECT_EQ(*bursts, 0);
  // The burst counter sees only the template, so the plain marker and the freeze visual are looked
  // up by name as well.
  EXPECT_EQ(world->Find("SimpleFreezeEffect"), nullptr);
  EXPECT_EQ(world->Find("FreezeEffect"), nullptr);
}

// ---------------------------------------------------------------- ricochet shot

class RicochetShotTest : public BowFrostTest {};

TEST_F(RicochetShotTest, ChainsOverThreeEnemiesWithFallingDamage) {
  MakeBowHero();
  game::MobController* a = MakeEnemy({3, 0});
  game::MobController* b = MakeEnemy({6, 0});
  game::MobController* c = MakeEnemy({9, 0});
  game::MobController* d = MakeEnemy({12, 0});
  Step();
  hero->StartAnimAttack(10);
  // Unlike the leap, this shot waits for the attack animation's event, which the test raises by
  // hand.
  hero->OnAttackAnimationEvent();
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(10), 6);
  StepSeconds(2.5f);
  // Each further hit loses 0.2 of the weapon damage: factors 1.0, 0.8 and 0.6. The fourth enemy is
  // no farther from the third than the others are from each other, so the hit limit spares it and
  // not the distance.
  EXPECT_FLOAT_EQ(a->hp, 100 - WeaponDamage * 1.0f);
  EXPECT_FLOAT_EQ(b->hp, 100 - WeaponDamage * 0.8f);
  EXPECT_FLOAT_EQ(c->hp, 100 - WeaponDamage * 0.6f);
  EXPECT_FLOAT_EQ(d->hp, 100) << "three hits with maxRicochets 3";
  EXPECT_TRUE(world->FindAll<game::ProjectileController>().empty());
}

TEST_F(RicochetShotTest, NoRicochetsLeftStillHitsTheFirstTargetOnce) {
  MakeBowHero();
  hero->maxRicochets = 0;
  game::MobController* a = MakeEnemy({3, 0});
  // Only 2 units from the first enemy, closer than the 3 units a ricochet crosses in the chain
  // test, so the limit of 0 is what spares it.
  game::MobController* b = MakeEnemy({5, 0});
  Step();
  hero->GetAbility(10)->Activate(*hero);
  StepSeconds(1.5f);
  EXPECT_FLOAT_EQ(a->hp, 100 - WeaponDamage);
  EXPECT_FLOAT_EQ(b->hp, 100);
}

TEST_F(RicochetShotTest, RefusedWithoutBowTargetOrTemplate) {
  MakeBowHero();
  hero->GetAbility(10)->Activate(*hero);  // nothing in range
  EXPECT_FALSE(hero->IsAbilityCoolingDown(10));
  // From here on a target is in range, so the next refusals can only come from the weapon and then
  // from the template.
  MakeEnemy({3, 0});
  Step();
  hero->currentWeaponType = game::WeaponType::Wand;
  hero->GetAbility(10)->Activate(*hero);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(10));
  hero->currentWeaponType = game::WeaponType::Bow;
  // This case comes last because the reset removes the templates for the rest of the test.
  engine::Templates::Reset();
  hero->GetAbility(10)->Activate(*hero);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(10));
  EXPECT_TRUE(world->FindAll<game::ProjectileController>().empty());
}

TEST_F(RicochetShotTest, DyingLockedTargetGivesWayToTheClosestLiveOne) {
  MakeBowHero();
  game::MobController* locked = MakeEnemy({-3, 0});
  game::MobController* live = MakeEnemy({4, 0});
  Step();
  hero->lockedTarget = &locked->gameObject();
  // The locked enemy is also the nearer one, 3 units against 4, so it must be passed over both as
  // the lock and in the search for the closest.
  locked->preDeath = true;
  hero->GetAbility(10)->Activate(*hero);
  // No frame is stepped after Activate, so the target is already set when the arrow is created.
  auto shots = world->FindAll<game::ProjectileController>();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->currentRicochetTarget.Get(), &live->gameObject());
  EXPECT_TRUE(shots[0]->isRicochet);
  EXPECT_FLOAT_EQ(shots[0]->baseDamage, WeaponDamage);
}

}  // namespace
