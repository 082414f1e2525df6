// Enemy status effects: slows by source, roots, stuns, damage-taken amplification, the Armored
// affix in the damage intake, and the knockback pause.
#include <gtest/gtest.h>

#include "tests/game/enemies/EnemyFixture.hpp"

namespace enemytest {
namespace {

using game::MobController;

// Applies timed effects to one enemy and reads its fields back as the world clock advances. The
// enemy stands far from the hero, with a base speed of 2 and 1000 health, so a slow factor shows
// directly in moveSpeed (0.5 gives 1) and damage can be measured as a drop in hp. Slows and
// amplifications are kept as records with a source and an end time, while stuns and roots appear
// as flags that can affect each other.
class MobStatusTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    MakeField(20, 20);
    MakeHero({18, 18});
    mob = MakeEnemy({5, 5});
    mob->moveSpeed = 2;
    mob->maxHP = mob->hp = 1000;
    Step();
  }
  double Now() const { return world->time().time; }
  MobController* mob = nullptr;
  // Effects identify their source by address, so the value stored here plays no part.
  const int orbA = 0, orbB = 0;
};

TEST_F(MobStatusTest, SlowsMergeBySourceAndTheStrongestApplies) {
  // The same orb twice: one record, the second call only renews the end.
  mob->ApplySlow(0.5f, 2, "", &orbA);
  StepSeconds(1);
  mob->ApplySlow(0.5f, 2, "", &orbA);
  ASSERT_EQ(mob->activeSlows.size(), 1u);
  EXPECT_NEAR(mob->activeSlows[0].EndTime, Now() + 2, 1e-4);
  EXPECT_FLOAT_EQ(mob->moveSpeed, 1);
  // A stronger one replaces factor and end (even an earlier end); a weaker one only extends.
  mob->ApplySlow(0.3f, 1, "", &orbA);
  EXPECT_FLOAT_EQ(mob->activeSlows[0].Factor, 0.3f);
  EXPECT_NEAR(mob->activeSlows[0].EndTime, Now() + 1, 1e-4);
  // The weaker slow does not add a record or soften the factor, yet its 4 s prolong the 0.3 slow,
  // so the speed stays at 2 * 0.3 = 0.6.
  mob->ApplySlow(0.8f, 4, "", &orbA);
  EXPECT_FLOAT_EQ(mob->activeSlows[0].Factor, 0.3f);
  EXPECT_NEAR(mob->activeSlows[0].EndTime, Now() + 4, 1e-4);
  EXPECT_FLOAT_EQ(mob->moveSpeed, 0.6f);
  mob->RemoveSlowBySource(&orbA);
  EXPECT_TRUE(mob->activeSlows.empty());
  EXPECT_FLOAT_EQ(mob->moveSpeed, 2);
  EXPECT_FALSE(mob->isSlowed);
}

TEST_F(MobStatusTest, SlowsWithoutASourceStackAndExpireOneByOne) {
  // This overload takes no source, so the calls cannot merge. The records stack but their factors
  // do not: the speed is 2 * 0.5 = 1, not 2 * 0.7 * 0.5 = 0.7.
  mob->ApplySlow(0.7f, "", 3.0f);
  mob->ApplySlow(0.5f, "", 1.0f);
  EXPECT_EQ(mob->activeSlows.size(), 2u);
  EXPECT_FLOAT_EQ(mob->moveSpeed, 1);
  StepSeconds(1.3f);
  EXPECT_FLOAT_EQ(mob->moveSpeed, 1.4f) << "the 0.5 one has gone";
  StepSeconds(2.2f);
  EXPECT_FLOAT_EQ(mob->moveSpeed, 2);
  // Once the last slow has expired, the managing coroutine must end rather than keep running on an
  // empty list.
  EXPECT_FALSE(mob->slowManagementCoroutine.IsRunning());
}

TEST_F(MobStatusTest, ASecondStunReplacesTheFirstAndItsEndLiftsTheRootToo) {
  mob->ApplyStun(2);
  EXPECT_TRUE(mob->isStunned);
  EXPECT_TRUE(mob->isImmobilized);
  StepSeconds(1);
  // The new stun replaces the end even though it is earlier: 1 + 0.5 = 1.5 s instead of 2 s. The
  // checks at 1.45 s and 1.55 s sit on either side of it.
  mob->ApplyStun(0.5f);
  mob->ApplyImmobilize();   // a root during the stun
  mob->RemoveImmobilize();  // refused while stunned
  EXPECT_TRUE(mob->isImmobilized);
  StepSeconds(0.45f);
  EXPECT_TRUE(mob->isStunned);
  StepSeconds(0.1f);
  EXPECT_FALSE(mob->isStunned) << "1.5 s after the first stun";
  EXPECT_FALSE(mob->isImmobilized) << "the stun's end lifts the root as well (kept behaviour)";
}

TEST_F(MobStatusTest, AStunOnAnInactiveEnemyStillEnds) {
  mob->gameObject().SetActive(false);
  mob->ApplyStun(1);
  EXPECT_TRUE(mob->isStunned);
  StepSeconds(0.5f);
  mob->gameObject().SetActive(true);
  // The enemy has been active for only 0.6 s of the 1 s stun, so the 0.5 s spent inactive must
  // count as well.
  StepSeconds(0.6f);
  EXPECT_FALSE(mob->isStunned);
  EXPECT_FALSE(mob->isImmobilized);
}

TEST_F(MobStatusTest, AStunThatWasRunningWhenTheEnemyWasSwitchedOffEndsAfterItComesBack) {
  mob->ApplyStun(1);
  StepSeconds(0.3f);
  mob->gameObject().SetActive(false);
  StepSeconds(2);
  mob->gameObject().SetActive(true);
  // The end passed while the enemy was off. Two steps must be enough to lift the stun, so the
  // remaining 0.7 s are not served after its return.
  Step(2);
  EXPECT_FALSE(mob->isStunned);
}

TEST_F(MobStatusTest, AmplificationsMultiplyBySource) {
  // Both hold 0, but their addresses differ, so they count as two sources and multiply: 1.5 * 1.2
  // = 1.8.
  const int hunter = 0, storm = 0;
  mob->ApplyDamageAmplification(0.9f, 5, &storm);
  mob->ApplyDamageAmplification(1.0f, 5, &storm);
  EXPECT_TRUE(mob->activeDamageAmps.empty()) << "1 or less does nothing";
  mob->ApplyHunterMark(5, 1.5f, &hunter);
  mob->ApplyDamageAmplification(1.2f, 5, &storm);
  EXPECT_FLOAT_EQ(mob->GetDamageAmplificationMultiplier(), 1.8f);
  // Unlike a slow, a weaker amplification from the same source does replace the factor: 1.1 * 1.2
  // = 1.32. The end still moves only to a later time, so the 1 s given here does not shorten the 5
  // s.
  mob->ApplyDamageAmplification(1.1f, 1, &hunter);
  EXPECT_NEAR(mob->GetDamageAmplificationMultiplier(), 1.32f, 1e-5) << "the same source drops to 1.1";
  EXPECT_NEAR(mob->activeDamageAmps[0].EndTime, Now() + 5, 1e-4) << "the later end is kept";
  const float before = mob->hp;
  mob->TakeDamage(10, nullptr, false);
  EXPECT_NEAR(before - mob->hp, 13.2f, 1e-3);
}

TEST_F(MobStatusTest, AmplificationRecordsLiveUntilTheManagersPassAfterTheirEnd) {
  mob->ApplyDamageAmplification(2, 0.5f, nullptr);
  StepSeconds(0.45f);
  EXPECT_FLOAT_EQ(mob->GetDamageAmplificationMultiplier(), 2);
  // The record ends at 0.5 s, but removal waits for the next periodic pass. The wait therefore
  // covers one 0.25 s interval plus a small margin.
  StepSeconds(0.05f + 0.25f + 0.02f);
  EXPECT_TRUE(mob->activeDamageAmps.empty()) << "gone within a check interval of its end";
  EXPECT_FLOAT_EQ(mob->GetDamageAmplificationMultiplier(), 1);
}

TEST_F(MobStatusTest, AnArmoredEliteKeepsAtLeastOneThenTheAmplificationApplies) {
  mob->isElite = true;
  mob->activeAffixes = {game::EliteAffix::Armored};
  mob->ApplyDamageAmplification(2, 5, nullptr);
  const float before = mob->hp;
  // The order of the steps matters: doubling first would give 2.4 * 0.7 = 1.68, above the minimum
  // of 1, and the loss would not be 2.
  mob->TakeDamage(1.2f, nullptr, false);
  EXPECT_FLOAT_EQ(before - mob->hp, 2) << "1.2 - 30% = 0.84, raised to 1, then x2";
}

TEST_F(MobStatusTest, ADyingEnemyIgnoresSlowsAndStuns) {
  // Health is still full, so this flag alone must make both calls return without leaving a record
  // or a stun.
  mob->preDeath = true;
  mob->ApplySlow(0.5f, 3, "", nullptr);
  mob->ApplyStun(1);
  EXPECT_TRUE(mob->activeSlows.empty());
  EXPECT_FALSE(mob->isStunned);
}

TEST_F(MobStatusTest, KnockbackRecoveryPausesTheEnemyThenStopsItsBody) {
  mob->currentPath = {{6, 5}, {7, 5}};
  mob->StartKnockbackRecovery(0.5f);
  EXPECT_TRUE(mob->isRecoveringFromKnockback);
  EXPECT_TRUE(mob->currentPath.empty());
  auto* body = mob->GetComponent<engine::Rigidbody2D>();
  // The speed is set after the recovery has begun, so the zero below must come from its end and
  // not from its start.
  body->SetVelocity({3, 0});
  StepSeconds(0.6f);
  EXPECT_FALSE(mob->isRecoveringFromKnockback);
  EXPECT_FLOAT_EQ(body->velocity().x, 0);
}

}  // namespace
}  // namespace enemytest
