// Elites, bosses and demons: each affix and boss ability acting through the enemy hazards, and the
// demon's own blast leaving the live lists.
#include "game/characters/ProjectileController.hpp"
#include "game/enemies/DelayedExplosionController.hpp"
#include "game/enemies/FieryProjectile.hpp"
#include "game/enemies/FieryTrailController.hpp"
#include "game/enemies/PoisonCloudController.hpp"
#include "engine/ui/Text.hpp"
#include "game/enemies/SmokeCloudController.hpp"
#include "tests/game/enemies/EnemyFixture.hpp"

namespace enemytest {
namespace {

using game::BossAbilityType;
using game::EliteAffix;

// Drives elites, bosses and a summoned demon by hand: a test creates a mob, sets its affix or
// ability and its damage, steps simulated time and then reads the hits an ally recorded or looks
// up the hazard that was left behind. The hero stands far off at (18, 18) with 100000 hp, so it
// outlives the long runs. Base set-up has to come first, because the field and the hero are built
// in its world. Expected damages are fixed shares of the mob's damage, so changing that number in
// a test changes the expected values too.
class ElitesBossesTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    MakeField(20, 20);
    MakeHero({18, 18});
    hero->maxHP = hero->hp = 100000;
  }

  // A boss that stands still and picks no target, so only its ability acts.
  game::MobController* StillBoss(Vector2 at, BossAbilityType ability) {
    game::MobController* mob = MakeEnemy(at);
    mob->isBoss = true;
    mob->moveSpeed = 0;
    mob->detectionRange = 0;
    mob->damage = 10;
    mob->InitializeBossAbility(ability);
    return mob;
  }

  // Seconds until the first object named `name` appears, or a negative value.
  float SecondsUntil(const char* name, float limit) {
    // The look-up comes before the step, so an object already there gives 0, and a new one is seen
    // up to one poll late: one that appears at 4.43 s is reported as about 4.5. The callers'
    // bounds need slack for that.
    for (float t = 0; t < limit; t += 0.1f) {
      if (world->Find(name)) return t;
      StepSeconds(0.1f);
    }
    // A negative time fails the callers' lower bounds, so an object that never came cannot pass as
    // an early one.
    return -1;
  }
};

TEST_F(ElitesBossesTest, PoisonCloudBossDropsItsFirstCloudInTimeNearItself) {
  game::MobController* boss = StillBoss({5, 5}, BossAbilityType::PoisonCloud);
  // The limit of 12 lies beyond the upper bound of 9.1, so a cloud that comes at 10 s fails with
  // its real time and not with -1.
  const float first = SecondsUntil("PoisonCloudBoss", 12);
  EXPECT_GE(first, 4.4f);
  EXPECT_LE(first, 9.1f);
  GameObject* cloud = world->Find("PoisonCloudBoss");
  ASSERT_NE(cloud, nullptr);
  EXPECT_LE(Distance(boss, cloud->transform().position().xy()), 1.01f);
  EXPECT_FLOAT_EQ(cloud->transform().position().z, -5);
  auto* controller = cloud->GetComponent<game::PoisonCloudController>();
  // Half of the 10 damage that StillBoss sets.
  EXPECT_FLOAT_EQ(controller->damagePerTick, 5);
  EXPECT_FLOAT_EQ(controller->duration, 10);
}

TEST_F(ElitesBossesTest, SmokeBombBossBombsBetweenItsBoundsAndTheBombBursts) {
  StillBoss({5, 5}, BossAbilityType::SmokeBomb);
  TestAlly* ally = MakeAlly({5, 5.5f});
  const float first = SecondsUntil("SmokeCloudBoss", 14);
  EXPECT_GE(first, 7.1f);
  EXPECT_LE(first, 12.7f);
  // The ally stands half a unit from the boss, yet the bomb's appearance alone must not hurt it;
  // the damage belongs to the burst.
  EXPECT_TRUE(ally->hits.empty());
  StepSeconds(4.2f);
  EXPECT_EQ(world->Find("SmokeCloudBoss"), nullptr);
  ASSERT_FALSE(ally->hits.empty());
  // One and a half times the boss's damage of 10. Only the first hit is compared, so later ones do
  // not matter.
  EXPECT_FLOAT_EQ(ally->hits.front(), 15);
}

TEST_F(ElitesBossesTest, LightningStormStrikesAlliesNearTheBossAndNotWhileStunned) {
  game::MobController* boss = StillBoss({5, 5}, BossAbilityType::LightningStorm);
  TestAlly* ally = MakeAlly({5, 5.2f});
  Step(1);  // its start step draws the first storm's delay
  // Set after the start step, which would otherwise overwrite it with the drawn delay. Half a
  // second is shorter than the one-second waits below, so a timer that ran on during the stun
  // would strike and be noticed.
  boss->lightningStormTimer = 0.5f;
  boss->bossLightningStormRadius = 0.1f;
  boss->isStunned = true;
  StepSeconds(1.0f);
  EXPECT_TRUE(ally->hits.empty()) << "a stunned boss holds its timer";
  boss->isStunned = false;
  StepSeconds(1.0f);
  ASSERT_FALSE(ally->hits.empty());
  // The boss's damage of 10 times 0.55.
  EXPECT_FLOAT_EQ(ally->hits.front(), 5.5f);
  EXPECT_NE(world->Find("LightningBoss"), nullptr);
}

TEST_F(ElitesBossesTest, LightningStormsStartEveryCooldownAndEachLastsItsDuration) {
  game::MobController* boss = StillBoss({5, 5}, BossAbilityType::LightningStorm);
  constexpr float kFrame = 1.0f / 60.0f;
  std::vector<double> starts, ends;
  bool running = false;
  // 70 seconds of frames. Even if the first storm waits the full 16 s, the next ones start near 36
  // and 56, so three starts and two ends always fit.
  for (int frame = 0; frame < 70 * 60; ++frame) {
    Step(1, kFrame);
    // Only changes of the running state are recorded. As the state begins as not running, each end
    // has the same index as its start.
    const bool now = boss->lightningStormCoroutine.IsRunning();
    if (now && !running) starts.push_back(world->time().time);
    if (!now && running) ends.push_back(world->time().time);
    running = now;
  }
  ASSERT_GE(starts.size(), 3u);
  EXPECT_GE(starts[0], 10 - kFrame);
  EXPECT_LE(starts[0], 16 + 2 * kFrame);
  for (size_t i = 1; i < starts.size(); ++i)
    // A countdown that reaches 0 fires on the frame after, so a cycle may run two frames long.
    EXPECT_NEAR(starts[i] - starts[i - 1], 20, 3 * kFrame) << "storm " << i << ": the cooldown counts from the start";
  ASSERT_GE(ends.size(), 2u);
  // Runs over the ends and not the starts, since the last storm may still be going when the frames
  // run out.
  for (size_t i = 0; i < ends.size(); ++i) {
    EXPECT_GE(ends[i] - starts[i], 6 - kFrame) << "storm " << i;
    EXPECT_LE(ends[i] - starts[i], 6 + 0.3 + 2 * kFrame) << "storm " << i << ": at most one strike interval over";
  }
}

TEST_F(ElitesBossesTest, ExplosiveEliteLeavesADelayedBlast) {
  game::MobController* elite = MakeEnemy({5, 5});
  elite->isElite = true;
  elite->activeAffixes = {EliteAffix::Explosive};
  elite->explosivePrefab = game::EnemyTemplates::DemonExplosion;
  elite->detectionRange = 0;
  elite->moveSpeed = 0;
  elite->damage = 10;
  TestAlly* ally = MakeAlly({5.5f, 5});
  Step(2);
  elite->TakeDamage(1e6f, nullptr, false);
  // The two waits bracket the delay: the warning still stands 1.5 s after the death and is gone by
  // 4 s.
  StepSeconds(1.5f);
  GameObject* warning = world->Find("DelayedExplosionWarning");
  ASSERT_NE(warning, nullptr);
  EXPECT_NE(warning->GetComponent<game::DelayedExplosionController>(), nullptr);
  StepSeconds(2.5f);
  EXPECT_EQ(world->Find("DelayedExplosionWarning"), nullptr);
  // Exactly one hit is allowed, so the blast may not strike again; 25 is 2.5 times the elite's
  // damage of 10.
  ASSERT_EQ(ally->hits.size(), 1u);
  EXPECT_FLOAT_EQ(ally->hits[0], 25);
}

TEST_F(ElitesBossesTest, FieryEliteLeavesFirePatchesWhileRunning) {
  game::MobController* elite = MakeEnemy({5, 5}, true);  // the running pose needs the body
  elite->isElite = true;
  elite->activeAffixes = {EliteAffix::Fiery};
  // The hero is about 18.4 units away, so a range of 30 makes it the target, and the short attack
  // distance keeps the elite running for the whole wait.
  elite->detectionRange = 30;
  elite->distanceAttack = 1;
  elite->damage = 10;
  StepSeconds(1.5f);
  std::vector<GameObject*> patches;
  for (auto* trail : world->FindAll<game::FieryTrailController>()) patches.push_back(&trail->gameObject());
  ASSERT_GE(patches.size(), 2u);
  auto* trail = patches.front()->GetComponent<game::FieryTrailController>();
  // 7 percent of the elite's damage of 10.
  EXPECT_FLOAT_EQ(trail->damagePerTick, 0.7f);
  EXPECT_FLOAT_EQ(trail->tickInterval, 0.4f);
}

TEST_F(ElitesBossesTest, FieryRangedEliteShotsCarryABurn) {
  // The template carries a plain projectile and no burn, so the FieryProjectile found below can
  // only have been added when the elite fired.
  engine::Templates::Register("Test/Shot", [](engine::World& w) {
    GameObject* go = w.CreateObject("Shot");
    go->AddComponent<game::ProjectileController>();
    return go;
  });
  TestAlly* ally = MakeAlly({5, 5});
  game::MobController* elite = MakeEnemy({8, 5});
  elite->isElite = true;
  elite->activeAffixes = {EliteAffix::Fiery};
  elite->isRanged = true;
  elite->projectilePrefab = "Test/Shot";
  elite->damage = 10;
  Step(2);
  elite->currentTarget = &ally->gameObject();
  // The animation event is called directly, after the target is set by hand, so the shot does not
  // depend on an attack animation being played.
  elite->OnAttackAnimationEvent();
  auto* burn = world->FindFirst<game::FieryProjectile>();
  ASSERT_NE(burn, nullptr);
  EXPECT_FLOAT_EQ(burn->burnDamagePerTick, 3.3f);
  // The burn must name the elite as its dealer, not the shot that carries it.
  EXPECT_EQ(burn->damageDealer.Get(), &elite->gameObject());
}

TEST_F(ElitesBossesTest, TeleportingEliteDyingInItsGlideStillLandsTheBlast) {
  // The elite picks the hero; the ally beside the hero stands inside any arrival blast.
  TestAlly* ally = MakeAlly({18, 17});
  game::MobController* elite = MakeEnemy({12, 18});
  elite->isElite = true;
  elite->activeAffixes = {EliteAffix::Teleporting};
  elite->teleportExplosionRadius = 5;
  // Equal bounds take the chance out of the cooldown.
  elite->teleportCooldownMin = elite->teleportCooldownMax = 0.3f;
  elite->teleportSpeed = 2;  // a slow glide, so it can die on the way
  elite->detectionRange = 30;
  elite->moveSpeed = 0;
  elite->damage = 20;
  // Stops on the first step of the glide. Covering the 6 units to the hero at speed 2 would take 3
  // s, so the killing hit below lands in mid-glide and the 5 s wait outlasts the rest.
  for (int i = 0; i < 120 && !elite->isTeleporting; ++i) Step(1);
  ASSERT_TRUE(elite->isTeleporting);
  // Counted just before the kill, so that only a blast after the death satisfies the check.
  const size_t before = ally->hits.size();
  elite->TakeDamage(1e6f, nullptr, false);
  StepSeconds(5);
  ASSERT_GT(ally->hits.size(), before);
  // 15 percent of the elite's damage of 20.
  EXPECT_FLOAT_EQ(ally->hits.back(), 3);
  EXPECT_EQ(world->Find("TeleportEnergy"), nullptr) << "the departure flash goes with the glide";
}

TEST_F(ElitesBossesTest, AffixLabelShowsColouredNamesThenBossWhenPromoted) {
  game::MobController* elite = MakeEnemy({5, 5});
  auto* label = world->CreateObject("AffixDisplay", &elite->transform())->AddComponent<engine::Text>();
  elite->affixDisplayLabel = label;
  elite->isElite = true;
  elite->activeAffixes = {EliteAffix::Fast, EliteAffix::Vampiric};
  elite->UpdateAffixDisplay();
  // The names follow the order of activeAffixes, each in its own colour, joined by a comma and a
  // space.
  EXPECT_EQ(label->text, "<color=#0B00FF>Fast</color>, <color=#AA0000>Vampiric</color>");
  elite->activeAffixes = {EliteAffix::Armored, EliteAffix::Fiery, EliteAffix::Teleporting, EliteAffix::Explosive};
  elite->UpdateAffixDisplay();
  EXPECT_EQ(label->text,
            "<color=#D0FF00>Armored</color>, <color=#FFA500>Fiery</color>, <color=#9400D3>Teleporting</color>, "
            "<color=#FF0000>Explosive</color>");
  elite->isElite = false;
  elite->activeAffixes.clear();
  elite->isBoss = true;
  elite->UpdateAffixDisplay();
  EXPECT_EQ(label->text, "BOSS");
}

TEST_F(ElitesBossesTest, VampiricEliteHealsAShareOfAMeleeHit) {
  TestAlly* ally = MakeAlly({5.8f, 5});
  game::MobController* elite = MakeEnemy({5, 5});
  elite->isElite = true;
  elite->activeAffixes = {EliteAffix::Vampiric};
  elite->damage = 20;
  elite->detectionRange = 0;
  Step(2);
  // Leaves room for the heal, which could not show at full hp. A tenth of the 20 damage gives back
  // 2, so 10 below the maximum becomes 8 below.
  elite->hp = elite->maxHP - 10;
  elite->currentTarget = &ally->gameObject();
  elite->OnAttackAnimationEvent();
  EXPECT_EQ(ally->hits, (std::vector<float>{20}));
  EXPECT_FLOAT_EQ(elite->hp, elite->maxHP - 8);
}

TEST_F(ElitesBossesTest, SelfExplodingDemonLeavesTheLiveLists) {
  game::MobController* demon = MakeEnemy({5, 5});
  TestAlly* ally = MakeAlly({5.5f, 5});
  Step(1);
  demon->InitializeAsSummonedDemon(1, 2, 12, "", nullptr, 1, 1, 1);
  demon->detectionRange = 0;
  // Entered by hand in both lists, so the loops at the end have an entry whose removal they can
  // prove.
  game::MobSpawner::spawnedMobs.emplace_back(&demon->gameObject());
  game::CharacterControls::targets.emplace_back(&demon->gameObject());
  StepSeconds(1.3f);
  ASSERT_EQ(ally->hits.size(), 1u);
  EXPECT_FLOAT_EQ(ally->hits[0], 12);
  for (auto& mob : game::MobSpawner::spawnedMobs) EXPECT_NE(mob.Get(), &demon->gameObject());
  for (auto& target : game::CharacterControls::targets) EXPECT_NE(target.Get(), &demon->gameObject());
}

}  // namespace
}  // namespace enemytest
