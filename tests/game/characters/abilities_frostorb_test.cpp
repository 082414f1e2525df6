// Frost orb: launch and cooldown, flight and lifetime, the slow aura (entry, exit, release), the
// shard volleys (nearest targets, count, damage, walls), and missing or broken templates.
#include <gtest/gtest.h>

#include <cmath>

#include "game/characters/Abilities/FrostOrbController.hpp"
#include "game/characters/Abilities/FrostShardProjectile.hpp"
#include "tests/game/characters/BowFrostFixture.hpp"

namespace {

using bowtest::BowFrostTest;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::BowFrostTemplates;
using game::FrostOrbController;

// Helpers for orb tests. With the hero at the origin, the orb starts at (0.6, 0.8), and the
// distances in the tests below are measured from there.
class FrostOrbTest : public BowFrostTest {
 protected:
  // A wand hero whose orb keeps still, so the aura and volleys can be measured in place.
  FrostOrbController* LaunchStillOrb(Vector2 heroAt = {}) {
    // The order matters: the hero must exist and hold the wand before ability 14 is activated. The
    // orb is stopped before another step runs, so it never leaves its launch point. Returns null
    // if no orb appeared.
    MakeBowHero(heroAt);
    hero->currentWeaponType = game::WeaponType::Wand;
    Step();
    hero->GetAbility(14)->Activate(*hero);
    FrostOrbController* orb = Orb();
    if (orb) orb->speed = 0;
    return orb;
  }
  // Null when no orb is in the world, which the tests also use to check that one has expired.
  FrostOrbController* Orb() const { return world->FindFirst<FrostOrbController>(); }
  std::vector<game::FrostShardProjectile*> Shards() const { return world->FindAll<game::FrostShardProjectile>(); }
};

// The 7 s cooldown is shorter than the orb's 8 s life, so one hero can have two orbs out at once.
TEST_F(FrostOrbTest, LaunchesFromTheAttackPointAheadOfTheHeroAndCools) {
  MakeBowHero();
  hero->StartAnimAttack(14);
  hero->OnAttackAnimationEvent();
  FrostOrbController* orb = Orb();
  ASSERT_NE(orb, nullptr);
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(14), 7);
  EXPECT_FLOAT_EQ(orb->transform().position().x, 0.6f);
  EXPECT_FLOAT_EQ(orb->transform().position().y, 0.8f);
  EXPECT_EQ(orb->playerController.Get(), hero);
  StepSeconds(1.0f);
  EXPECT_NEAR(orb->transform().position().x, 0.6f + 3, 0.1f) << "3 units a second, straight on";
  EXPECT_FLOAT_EQ(orb->transform().position().y, 0.8f);
  // Together with the second already stepped this makes 8.1 s, just past the orb's lifetime.
  StepSeconds(7.1f);
  EXPECT_EQ(Orb(), nullptr) << "gone after its 8 s";
}

TEST_F(FrostOrbTest, HeroFacingLeftSendsTheOrbLeft) {
  MakeBowHero();
  // The facing is read from the hero's sprite renderer, so the test assigns the body's renderer
  // and flips it. The flip mirrors both the launch point, from 0.6 to -0.6, and the direction of
  // flight.
  hero->spriteRenderer = hero->gameObject().transform().Find("Body")->gameObject().GetComponent<engine::SpriteRenderer>();
  hero->spriteRenderer->flipX = true;
  hero->GetAbility(14)->Activate(*hero);
  ASSERT_NE(Orb(), nullptr);
  EXPECT_FLOAT_EQ(Orb()->transform().position().x, -0.6f);
  StepSeconds(1.0f);
  EXPECT_NEAR(Orb()->transform().position().x, -0.6f - 3, 0.1f);
}

// The enemies stand 2.9, 5.4 and 0.9 from the orb. The first is slowed from 2 to 2 * 0.3 = 0.6,
// the second is out of reach, and the nearest is skipped because it is dying.
TEST_F(FrostOrbTest, AuraSlowsLiveEnemiesInReachAndReleasesThemSoonAfterTheyLeave) {
  game::MobController* inside = MakeEnemy({3.5f, 0.8f}, 1000);
  game::MobController* outside = MakeEnemy({6.0f, 0.8f}, 1000);
  game::MobController* dying = MakeEnemy({1.5f, 0.8f}, 1000);
  dying->preDeath = true;
  FrostOrbController* orb = LaunchStillOrb();
  ASSERT_NE(orb, nullptr);
  Step();
  EXPECT_FLOAT_EQ(inside->moveSpeed, 2 * 0.3f);
  EXPECT_FLOAT_EQ(outside->moveSpeed, 2);
  EXPECT_FLOAT_EQ(dying->moveSpeed, 2);
  EXPECT_EQ(orb->slowedEnemies.size(), 1u);

  StepSeconds(2.0f);
  EXPECT_FLOAT_EQ(inside->moveSpeed, 0.6f) << "the refresh renews the same entry";
  // A refresh must renew this orb's entry rather than add another, or the list would grow for as
  // long as the enemy stayed inside.
  EXPECT_EQ(inside->activeSlows.size(), 1u);
  // Moving the enemy away changes nothing by itself: the orb notices who has left only at its next
  // refresh, which the 0.55 s below is long enough to include.
  inside->transform().SetPosition({20, 20, 0});
  Step();
  EXPECT_FLOAT_EQ(inside->moveSpeed, 0.6f) << "still slow until the next refresh";
  StepSeconds(0.55f);
  EXPECT_FLOAT_EQ(inside->moveSpeed, 2);
  EXPECT_TRUE(orb->slowedEnemies.empty());
}

// The enemies are 1.4 and 2.2 from the orb, both inside the aura. Removing the orb must free them
// itself, since no later refresh will run to notice them.
TEST_F(FrostOrbTest, RemovingTheOrbReleasesEverySlowItHolds) {
  game::MobController* a = MakeEnemy({2, 0.8f}, 1000);
  game::MobController* b = MakeEnemy({0.6f, 3}, 1000);
  FrostOrbController* orb = LaunchStillOrb();
  Step();
  EXPECT_FLOAT_EQ(a->moveSpeed, 0.6f);
  EXPECT_FLOAT_EQ(b->moveSpeed, 0.6f);
  world->Destroy(&orb->gameObject());
  Step();
  EXPECT_FLOAT_EQ(a->moveSpeed, 2);
  EXPECT_FLOAT_EQ(b->moveSpeed, 2);
  EXPECT_FALSE(a->isSlowed);
}

TEST_F(FrostOrbTest, TwoOrbsAreTwoSourcesAndTheFreezeAThird) {
  game::MobController* mob = MakeEnemy({2, 0.8f}, 1000);
  FrostOrbController* first = LaunchStillOrb();
  // Cleared so that the second launch does not depend on the cooldown left by the first.
  hero->cooldowns.Clear();
  hero->GetAbility(14)->Activate(*hero);
  auto orbs = world->FindAll<FrostOrbController>();
  ASSERT_EQ(orbs.size(), 2u);
  // Taking orbs[1] as the second orb relies on FindAll listing them in the order they were
  // created.
  orbs[1]->speed = 0;
  Step();
  // Slows are kept per source, so two orbs hold two entries on one enemy and removing one orb does
  // not end the slow of another.
  EXPECT_EQ(mob->activeSlows.size(), 2u);
  game::LeapShotAbility* leap = Leap();
  leap->FreezeStrike({2, 0.8f, 0});
  EXPECT_EQ(mob->activeSlows.size(), 3u);
  world->Destroy(&first->gameObject());
  world->Destroy(&orbs[1]->gameObject());
  Step();
  // The freeze halves the speed, 2 to 1. Its entry survives the removal of both orbs and runs out
  // on its own within the 3.5 s below.
  EXPECT_FLOAT_EQ(mob->moveSpeed, 1) << "the freeze alone now";
  StepSeconds(3.5f);
  EXPECT_FLOAT_EQ(mob->moveSpeed, 2);
}

// The dying enemy is only about 1.4 away, so it would take a shard if it were counted. The three
// shards go to the enemies at 2.0, 2.6 and 3.0, leaving out the one at 4.4.
TEST_F(FrostOrbTest, VolleyFiresAtTheThreeNearestLiveEnemiesForOneAndAHalfTimesTheWeapon) {
  // Around the orb at (0.6, 0.8): four live enemies within 5 and a dying one nearest of all.
  game::MobController* e1 = MakeEnemy({0.6f, 2.8f}, 1000);   // 2.0 above
  game::MobController* e2 = MakeEnemy({-2.0f, 0.8f}, 1000);  // 2.6 left
  game::MobController* e3 = MakeEnemy({0.6f, -2.2f}, 1000);  // 3.0 below
  game::MobController* e4 = MakeEnemy({5.0f, 0.8f}, 1000);   // 4.4 right
  game::MobController* dying = MakeEnemy({1.6f, 1.8f}, 1000);
  dying->preDeath = true;
  FrostOrbController* orb = LaunchStillOrb();
  orb->slowRadius = 0.1f;  // the aura out of the way
  Step();
  EXPECT_EQ(Shards().size(), 3u);
  // Shards fly about 15 units a second, so 0.3 s covers 4.5 units, enough to reach the farthest
  // target at 3.0 before the next volley is due.
  StepSeconds(0.3f);
  const float shard = WeaponDamage * 1.5f;
  EXPECT_FLOAT_EQ(e1->hp, 1000 - shard);
  EXPECT_FLOAT_EQ(e2->hp, 1000 - shard);
  EXPECT_FLOAT_EQ(e3->hp, 1000 - shard);
  EXPECT_FLOAT_EQ(e4->hp, 1000);
  EXPECT_FLOAT_EQ(dying->hp, 1000);
  EXPECT_TRUE(Shards().empty()) << "each shard ends at its first enemy";
  // The next volley comes 1 / 1.5 s after the first.
  StepSeconds(0.4f);
  // About 0.7 s have passed since the first volley and the second was due at 0.67 s, so its shards
  // have only just left and none has hit yet.
  EXPECT_EQ(Shards().size(), 3u);
}

// A volley has no more shards than there are targets: a lone enemy gets one shard, not three.
TEST_F(FrostOrbTest, OneEnemyInRangeGetsOneShardAndTalentsChangeCountAndDamage) {
  game::MobController* only = MakeEnemy({3.6f, 0.8f}, 1000);
  FrostOrbController* orb = LaunchStillOrb();
  orb->slowRadius = 0.1f;
  Step();
  EXPECT_EQ(Shards().size(), 1u);
  // Long enough for the shard to cover 3.0 units but short of the 0.67 s interval, so exactly one
  // hit is counted.
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(only->hp, 1000 - WeaponDamage * 1.5f);

  // Both numbers are read at each volley.
  hero->frostOrbMaxSimultaneousTargets = 1;
  hero->frostOrbShardDamageMultiplier = 2;
  game::MobController* nearer = MakeEnemy({0.6f, 2.8f}, 1000);
  game::MobController* other = MakeEnemy({0.6f, -2.2f}, 1000);
  Step();
  // Makes the next volley due at once instead of at the end of the interval. With the target limit
  // at 1, it picks the new enemy at 2.0 over the two at 3.0.
  orb->nextShardFireTime = 0;
  Step();
  EXPECT_EQ(Shards().size(), 1u);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(nearer->hp, 1000 - WeaponDamage * 2);
  EXPECT_FLOAT_EQ(other->hp, 1000);
  EXPECT_FLOAT_EQ(only->hp, 1000 - WeaponDamage * 1.5f);
}

// From the orb upwards stand the prop, the wall and then the enemy. The orb still fires at the
// enemy 3.7 away, so choosing a target does not take walls into account; the shard is stopped in
// flight.
TEST_F(FrostOrbTest, ShardBreaksOnAWallAndPassesOtherThings) {
  FrostOrbController* orb = LaunchStillOrb();
  orb->slowRadius = 0.1f;
  MakeWall({0.6f, 3.0f}, {4, 0.4f});
  game::MobController* behind = MakeEnemy({0.6f, 4.5f}, 1000);
  GameObject* prop = world->CreateObject("Prop");  // untagged: passed through
  prop->transform().SetPosition({0.6f, 2.0f, 0});
  prop->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
  // The counter has to be in place before the shard hits, or the impact would be missed.
  int* impacts = CountSpawns(BowFrostTemplates::FrostShardImpact);
  Step(2);
  ASSERT_EQ(Shards().size(), 1u);
  // In 0.4 s a shard could fly 6 units, so without the wall it would have reached the enemy. The
  // time also ends before a second volley could leave another shard in the air.
  StepSeconds(0.4f);
  EXPECT_TRUE(Shards().empty());
  EXPECT_EQ(*impacts, 1);
  EXPECT_FLOAT_EQ(behind->hp, 1000) << "the wall stopped it";
}

TEST_F(FrostOrbTest, ShardIsArmedPointingAlongItsFlight) {
  MakeBowHero();
  GameObject* shard = world->Instantiate(BowFrostTemplates::FrostShard, {0, 0, 0});
  auto* projectile = shard->GetComponent<game::FrostShardProjectile>();
  ASSERT_NE(projectile, nullptr);
  EXPECT_TRUE(shard->GetComponent<engine::CircleCollider2D>()->isTrigger());
  // The direction is normalised, so (0, -4) becomes (0, -1) and its length does not change the
  // speed.
  projectile->Initialize({0, -4}, 7, &hero->gameObject());
  EXPECT_TRUE(projectile->initialized);
  EXPECT_FLOAT_EQ(projectile->moveDirection.y, -1);
  // Half a turn may be stored as 180 or -180, so only its size is compared.
  EXPECT_NEAR(std::abs(shard->transform().rotation()), 180, 1e-3f) << "drawn pointing up, turned to point down";
  StepSeconds(0.5f);
  // 15 units a second for 0.5 s gives 7.5 units downwards. The 2.6 s that follow bring the total
  // to 3.1 s, past the shard's life.
  EXPECT_NEAR(shard->transform().position().y, -7.5f, 0.3f);
  StepSeconds(2.6f);
  EXPECT_TRUE(Shards().empty()) << "gone after its 3 s";
}

TEST_F(FrostOrbTest, MissingOrBrokenTemplatesStartNoCooldownAndMissingShardsOnlyStopVolleys) {
  MakeBowHero();
  // Replaces the orb template with one that creates an object without a FrostOrbController. The
  // launch must count as failed: no cooldown, and the stray object is cleaned up.
  engine::Templates::Register(BowFrostTemplates::FrostOrb, [](engine::World& w) { return w.CreateObject("NotAnOrb"); });
  hero->GetAbility(14)->Activate(*hero);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(14));
  Step();
  EXPECT_EQ(world->Find("NotAnOrb"), nullptr) << "an orb without its component is removed";

  // With the templates gone there is nothing to create at all, and the cooldown must still not
  // start.
  engine::Templates::Reset();
  hero->GetAbility(14)->Activate(*hero);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(14));

  // An orb whose shard template is missing still slows.
  game::MobController* mob = MakeEnemy({2, 0.8f}, 1000);
  // The ability cannot launch an orb without its template, so this one is put together by hand.
  // The enemy is 1.4 away, in reach of both aura and volley, so its lower speed and unchanged hit
  // points show that only the volley fails.
  GameObject* go = world->CreateObject("Orb");
  go->transform().SetPosition({0.6f, 0.8f, 0});
  auto* orb = go->AddComponent<FrostOrbController>();
  orb->speed = 0;
  orb->shardPrefab = BowFrostTemplates::FrostShard;
  orb->playerController = hero;
  Step(2);
  EXPECT_FLOAT_EQ(mob->moveSpeed, 0.6f);
  EXPECT_FLOAT_EQ(mob->hp, 1000);
  EXPECT_TRUE(Shards().empty());
}

}  // namespace
