// Dash and teleport: travel, damage, radius, stun, cooldowns, the dash kill left to the enemy's own
// death, the ground-clamped teleport, and what both give back when the hero goes away mid-way.
#include <gtest/gtest.h>

#include "engine/core/Templates.hpp"
#include "engine/render/Renderer.hpp"
#include "game/characters/Abilities/DashAbility.hpp"
#include "game/characters/Abilities/TeleportAbility.hpp"
#include "tests/game/characters/AbilityTargetsFixture.hpp"

namespace {

using abilitytest::AbilityTargetsTest;
using engine::Vector2;
using game::DashAbility;
using game::TeleportAbility;

// Starts a dash or a teleport on a hero in a stepped world, then checks the state during the move
// and after it. A test sets up hero and enemies, steps a few frames, triggers the ability through
// Use or Activate, and steps on at 30 frames a second. During a move the hero's shared state is
// changed: the dashing flag and invulnerability for the dash, the hidden sprite and kinematic body
// for the teleport. The tests hold both abilities to restoring that state, whether the move
// finishes or is cut short.
class MobilityTest : public AbilityTargetsTest {
 protected:
  // A hero at the origin facing right, with the ability's slot record, its abilities built.
  void MakeReadyHero(int index, float cooldown = 5) {
    // Has to come first, since the next lines write through the hero it makes.
    MakeHero();
    hero->currentWeaponDamage = 10;
    hero->availableAbilities = {Ability(index, game::WeaponType::Sword, cooldown)};
  }
  // Null if the slot holds some other kind of ability, or none.
  DashAbility* Dash() const { return dynamic_cast<DashAbility*>(hero->GetAbility(DashAbility::Index)); }
  TeleportAbility* Teleport() const { return dynamic_cast<TeleportAbility*>(hero->GetAbility(TeleportAbility::Index)); }
  Vector2 HeroAt() const { return hero->transform().position().xy(); }
  engine::Rigidbody2D* Body() const { return hero->GetComponent<engine::Rigidbody2D>(); }
};

// ---------------------------------------------------------------- dash

TEST_F(MobilityTest, DashChargesIntoTheTargetStrikesAndStunsIt) {
  MakeReadyHero(DashAbility::Index, 5);
  game::MobController* enemy = MakeEnemy({4, 0});
  Step(2);
  Use(DashAbility::Index);

  // The cooldown starts as the dash begins; the hero is invulnerable and ignores its hit moments.
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(DashAbility::Index), 5);
  EXPECT_TRUE(hero->isAbilityDashing);
  EXPECT_TRUE(hero->IsInvulnerable());
  EXPECT_NEAR(hero->timerAttack, 0.04f, 1e-5f);
  EXPECT_EQ(Count("DashEffect"), 1);
  // As a child of the hero, the effect travels along with the dash.
  EXPECT_EQ(Named("DashEffect")->transform().parent(), &hero->transform());

  StepSeconds(0.5f);
  EXPECT_FALSE(Dash()->IsDashing());
  EXPECT_FALSE(hero->isAbilityDashing);
  EXPECT_FALSE(hero->IsInvulnerable());
  EXPECT_EQ(Count("DashEffect"), 0);
  // Measured between both current positions, so the hero has to stop within reach of the enemy and
  // not on its centre. The 1e-4 is slack for rounding.
  EXPECT_LE((enemy->transform().position().xy() - HeroAt()).Length(), DashAbility::ArriveDistance + 1e-4f);
  EXPECT_FLOAT_EQ(enemy->hp, 100 - 10 * 1.5f);  // weapon damage x chargeDamageMultipler
  EXPECT_TRUE(enemy->isStunned);
}

TEST_F(MobilityTest, DashReadsTheChargeMultiplierAtTheStrike) {
  MakeReadyHero(DashAbility::Index);
  game::MobController* enemy = MakeEnemy({3, 0});
  Step(2);
  hero->chargeDamageMultipler = 3;  // a talent learnt after the abilities were built
  Use(DashAbility::Index);
  StepSeconds(0.5f);
  // Leaves 70. A multiplier remembered from before the change would not give this; 1.5, for
  // instance, would leave 85.
  EXPECT_FLOAT_EQ(enemy->hp, 100 - 10 * 3);
}

TEST_F(MobilityTest, DashWithNoTargetDoesNothingAndStartsNoCooldown) {
  MakeReadyHero(DashAbility::Index);
  Step(2);
  Use(DashAbility::Index);
  // The refusal has to come before the cooldown starts, or a press with nobody around would cost
  // the player the ability.
  EXPECT_FALSE(hero->IsAbilityCoolingDown(DashAbility::Index));
  EXPECT_FALSE(Dash()->IsDashing());
  EXPECT_FALSE(hero->isAbilityDashing);
}

// The locked enemy is 3 away and the other 2, so plain nearest-first would choose the wrong one.
// Once the locked enemy is dying, the choice falls back to the other although the lock is still
// set.
TEST_F(MobilityTest, DashPrefersTheLiveLockedTargetAndSkipsADyingOne) {
  MakeReadyHero(DashAbility::Index);
  game::MobController* nearer = MakeEnemy({2, 0});
  game::MobController* locked = MakeEnemy({0, 3});
  Step(2);
  hero->lockedTarget = &locked->gameObject();
  Dash()->Activate(*hero);
  EXPECT_EQ(Dash()->DashTarget(), &locked->gameObject());
  StepSeconds(0.5f);

  // Clears what the first dash started, so that a running cooldown cannot be what decides the
  // second one.
  hero->cooldowns.Clear();
  // Marks the enemy as dying while its object still exists, which is the state the target choice
  // has to skip.
  locked->preDeath = true;
  Dash()->Activate(*hero);
  EXPECT_EQ(Dash()->DashTarget(), &nearer->gameObject());
}

// At speed 1 the hero cannot cover the 5 units in time. The checks at 1.4 s and 1.7 s bracket the
// time limit, and an end near x = 1.5 puts it at about 1.5 s.
TEST_F(MobilityTest, ADashThatTimesOutFarFromItsTargetDealsNothingButSpentItsCooldown) {
  MakeHero();
  hero->dashSpeed = 1;  // copied when the abilities are built
  hero->currentWeaponDamage = 10;
  hero->availableAbilities = {Ability(DashAbility::Index)};
  game::MobController* enemy = MakeEnemy({5, 0});
  Step(2);
  Dash()->Activate(*hero);
  StepSeconds(1.4f);
  EXPECT_TRUE(Dash()->IsDashing());
  StepSeconds(0.3f);
  EXPECT_FALSE(Dash()->IsDashing());
  EXPECT_NEAR(HeroAt().x, 1.5f, 0.05f);
  EXPECT_FLOAT_EQ(enemy->hp, 100);
  EXPECT_FALSE(enemy->isStunned);
  // The cooldown belongs to the start of the dash, so a miss does not refund it.
  EXPECT_TRUE(hero->IsAbilityCoolingDown(DashAbility::Index));
}

TEST_F(MobilityTest, ADashKillLeavesTheEnemyToItsOwnDeathStep) {
  abilitytest::KillLog* kills = MakeKillLog();
  MakeReadyHero(DashAbility::Index);
  // With 10 health the enemy cannot survive the strike of 10 * 1.5 = 15.
  game::MobController* enemy = MakeEnemy({3, 0}, 10);
  // Turns false once the object is destroyed. The plain enemy pointer cannot tell, and must not be
  // read after that.
  engine::Ref<engine::GameObject> body(&enemy->gameObject());
  Step(2);
  Dash()->Activate(*hero);
  StepSeconds(0.3f);
  // The strike has landed by now, but the body must still be there: the dash may only bring the
  // enemy to its dying state.
  ASSERT_TRUE(body);
  EXPECT_TRUE(enemy->preDeath);
  EXPECT_FALSE(enemy->isStunned) << "a killed enemy takes no stun";

  // The enemy's death step (loot, experience, quest and zone counts) removes it, never the dash.
  StepSeconds(3);
  EXPECT_FALSE(body);
  // Exactly one kill is logged, so the death is neither lost nor counted twice.
  EXPECT_EQ(kills->kills, 1);
}

TEST_F(MobilityTest, ADashCutShortByTheHerosDeactivationGivesBackWhatItChanged) {
  MakeHero();
  // At speed 2 the 6 units would take about 3 s, so after five frames, a sixth of a second, the
  // dash is still under way.
  hero->dashSpeed = 2;
  hero->availableAbilities = {Ability(DashAbility::Index)};
  MakeEnemy({6, 0});
  Step(2);
  Dash()->Activate(*hero);
  Step(5);
  // Makes sure there is something to give back; without a running dash the checks below would pass
  // for nothing.
  ASSERT_TRUE(hero->IsInvulnerable());
  hero->gameObject().SetActive(false);
  // Checked with no step in between: the deactivation itself must end the dash, as a test that
  // stepped first would not notice a late clean-up. The effect object is counted one step later.
  EXPECT_FALSE(Dash()->IsDashing());
  EXPECT_FALSE(hero->isAbilityDashing) << "the hero would ignore its hit moments for good";
  EXPECT_FALSE(hero->IsInvulnerable());
  Step();
  EXPECT_EQ(Count("DashEffect"), 0);

  hero->gameObject().SetActive(true);
  hero->cooldowns.Clear();
  Dash()->Activate(*hero);
  EXPECT_TRUE(Dash()->IsDashing()) << "a new dash can start";
}

TEST_F(MobilityTest, WithoutItsEffectTemplateTheDashStillCharges) {
  // Comes before the hero is made, so its abilities never see the template.
  engine::Templates::Reset();  // a scene without the dash streaks
  MakeReadyHero(DashAbility::Index);
  game::MobController* enemy = MakeEnemy({3, 0});
  Step(2);
  Use(DashAbility::Index);
  EXPECT_TRUE(hero->IsAbilityCoolingDown(DashAbility::Index));
  StepSeconds(0.5f);
  EXPECT_EQ(Count("DashEffect"), 0);
  EXPECT_FLOAT_EQ(enemy->hp, 100 - 10 * 1.5f);
}

// ---------------------------------------------------------------- teleport

TEST_F(MobilityTest, TeleportBlinksSixForwardHiddenAndExplodesOnArrival) {
  // Opened before the audio is used, because the sounds are counted from this log at the end.
  engine::LogCapture log;
  UseAudio();
  MakeReadyHero(TeleportAbility::Index, 8);
  game::MobController* atLanding = MakeEnemy({7.5f, 0.5f});  // 1.6 from the landing point
  game::MobController* onTheWay = MakeEnemy({2.5f, 1.5f});   // 3.8 from it, off the flight line
  Step(2);
  Use(TeleportAbility::Index);

  // The full 8 s right after the press shows that the cooldown runs from departure, not from
  // landing.
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(TeleportAbility::Index), 8);
  EXPECT_TRUE(Teleport()->IsTeleporting());
  EXPECT_FALSE(hero->spriteRenderer->enabled());
  EXPECT_TRUE(Body()->isKinematic());
  engine::GameObject* energy = Named("TeleportEnergy");
  ASSERT_NE(energy, nullptr);
  EXPECT_EQ(energy->transform().parent(), &hero->transform());
  for (engine::Renderer* r : energy->GetComponentsInChildren<engine::Renderer>(true))
    EXPECT_EQ(r->sortingOrder, TeleportAbility::EffectSortingOrder);

  Step(6);  // 6 / 30 = 0.2 s of flight
  EXPECT_TRUE(Teleport()->IsTeleporting());
  // Past x = 1 but still in flight: the hero really travels and is not simply set down at the end.
  EXPECT_GT(HeroAt().x, 1);
  StepSeconds(0.2f);
  EXPECT_FALSE(Teleport()->IsTeleporting());
  EXPECT_NEAR(HeroAt().x, 6, 0.05f);
  EXPECT_NEAR(HeroAt().y, 0, 0.05f);
  EXPECT_TRUE(hero->spriteRenderer->enabled());
  EXPECT_FALSE(Body()->isKinematic());
  EXPECT_EQ(Count("TeleportEnergy"), 0);
  EXPECT_FLOAT_EQ(atLanding->hp, 100 - 10 * 0.75f);
  // The flight passes this enemy without harm; damage is dealt around the landing point alone.
  EXPECT_FLOAT_EQ(onTheWay->hp, 100);
  EXPECT_FALSE(hero->IsInvulnerable()) << "the hero stays vulnerable throughout";

  engine::GameObject* blast = Named("TeleportExplosion");
  ASSERT_NE(blast, nullptr);
  EXPECT_FLOAT_EQ(blast->transform().position().z, TeleportAbility::EffectZOffset);
  for (engine::Renderer* r : blast->GetComponentsInChildren<engine::Renderer>(true))
    EXPECT_EQ(r->sortingOrder, TeleportAbility::EffectSortingOrder);
  StepSeconds(1.6f);
  EXPECT_EQ(Count("TeleportExplosion"), 0);
  EXPECT_EQ(SoundsPlayed(log, "Staff"), 1);
  EXPECT_EQ(SoundsPlayed(log, "FireExplosion"), 1);
}

TEST_F(MobilityTest, TeleportFollowsTheFacingAndIgnoresASecondPressInFlight) {
  MakeReadyHero(TeleportAbility::Index);
  hero->spriteRenderer->flipX = true;
  Step(2);
  Teleport()->Activate(*hero);
  // With the cooldown gone, only the flight in progress can refuse the second press. An accepted
  // press would start the cooldown again, which the next check would see.
  hero->cooldowns.Clear();
  Teleport()->Activate(*hero);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(TeleportAbility::Index)) << "the second press did nothing";
  StepSeconds(0.5f);
  // One full teleport to the left, since flipX turns the hero's facing.
  EXPECT_NEAR(HeroAt().x, -6, 0.05f);
}

TEST_F(MobilityTest, TeleportDistanceIsClampedByTheGroundAhead) {
  struct Case {
    float wallLeft;  // beyond the teleport's reach: no wall in the way
    float expected;
  };
  // Hero collider radius 0.3: cast radius r = 0.27, and the travel ends 1.1 r short of the hit.
  const float r = 0.9f * 0.3f;
  // No wall in reach gives the full 6. A wall at 3 gives 3 - 0.27 - 0.297 = 2.433. A wall at 0.35
  // would give -0.217, which is held at 0 so the hero never moves backwards.
  const Case cases[] = {{100, 6}, {3, 3 - r - 1.1f * r}, {0.35f, 0}};
  // One lane per case, far enough apart that no explosion reaches another lane.
  std::vector<game::CharacterControls*> heroes;
  std::vector<game::MobController*> besideHero;
  for (int i = 0; i < 3; ++i) {
    const float y = 20.0f * i;
    MakeHero({0, y});
    hero->groundLayerMask = engine::LayerMask::GetMask({"Obstacles"});
    hero->currentWeaponDamage = 10;
    hero->availableAbilities = {Ability(TeleportAbility::Index)};
    heroes.push_back(hero);
    MakeWall(cases[i].wallLeft, y);
    besideHero.push_back(MakeEnemy({-1, y}));
  }
  Step(3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].wallLeft);
    // HeroAt and Teleport read the fixture's hero, which still points at the last one made, so it
    // is switched for each lane.
    hero = heroes[i];
    // Asked before the teleport starts, while the hero is still at its starting point; the second
    // loop compares the real landing with the same number.
    const float distance = TeleportAbility::GroundClampedDistance(
        HeroAt(), {1, 0}, TeleportAbility::TeleportDistance, hero->GetComponent<engine::Collider2D>(),
        hero->groundLayerMask);
    EXPECT_NEAR(distance, cases[i].expected, 0.02f);
    Teleport()->Activate(*hero);
  }
  StepSeconds(0.5f);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].wallLeft);
    hero = heroes[i];
    EXPECT_NEAR(HeroAt().x, cases[i].expected, 0.05f);
    // Ground right in front: the explosion goes off around the hero's own position.
    EXPECT_EQ(besideHero[i]->hp < 100, cases[i].expected < 2);
  }
}

TEST_F(MobilityTest, TeleportCutShortByDeactivationShowsTheHeroAndFreesItsBody) {
  MakeReadyHero(TeleportAbility::Index);
  Step(2);
  Teleport()->Activate(*hero);
  // Three frames are 0.1 s, which is still in mid-flight.
  Step(3);
  ASSERT_TRUE(Teleport()->IsTeleporting());
  hero->gameObject().SetActive(false);
  EXPECT_FALSE(Teleport()->IsTeleporting());
  EXPECT_TRUE(hero->spriteRenderer->enabled());
  EXPECT_FALSE(Body()->isKinematic());
  Step();
  EXPECT_EQ(Count("TeleportEnergy"), 0);
  EXPECT_EQ(Count("TeleportExplosion"), 0) << "no landing, no explosion";

  hero->gameObject().SetActive(true);
  hero->cooldowns.Clear();
  Teleport()->Activate(*hero);
  EXPECT_TRUE(Teleport()->IsTeleporting()) << "a new teleport can start";
}

TEST_F(MobilityTest, TeleportCutShortByTheHerosRemovalLeavesNothingBehind) {
  MakeReadyHero(TeleportAbility::Index);
  MakeEnemy({6, 0});
  Step(2);
  Teleport()->Activate(*hero);
  Step(3);
  // The hero pointer must not be used from here on, so the checks count objects in the world
  // instead.
  world->Destroy(&hero->gameObject());
  // A full second, well past the time the landing would have taken place, so a late explosion
  // would show up.
  Step(30);
  EXPECT_EQ(Count("TeleportEnergy"), 0);
  EXPECT_EQ(Count("TeleportExplosion"), 0);
}

TEST_F(MobilityTest, WithoutItsEnergyTemplateTheTeleportIsDisabled) {
  engine::Templates::Reset();  // a scene without the teleport's templates
  MakeReadyHero(TeleportAbility::Index);
  Step(2);
  Use(TeleportAbility::Index);
  EXPECT_FALSE(Teleport()->IsTeleporting());
  // Unlike the dash, which charges without its effect, the teleport refuses outright and must
  // leave cooldown, sprite, body and position untouched.
  EXPECT_FALSE(hero->IsAbilityCoolingDown(TeleportAbility::Index));
  EXPECT_TRUE(hero->spriteRenderer->enabled());
  EXPECT_FALSE(Body()->isKinematic());
  EXPECT_NEAR(HeroAt().x, 0, 1e-4f);
}

}  // namespace
