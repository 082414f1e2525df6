// The enemy hazards: clouds, smoke bombs, delayed blasts, fiery shots, fire patches and pools hurt
// the hero and allies on their own schedule and never an enemy.
#include <cmath>

#include "engine/core/Templates.hpp"
#include "game/enemies/DelayedExplosionController.hpp"
#include "game/enemies/FieryProjectile.hpp"
#include "game/enemies/FieryTrailController.hpp"
#include "game/enemies/HazardTemplates.hpp"
#include "game/enemies/PoisonCloudController.hpp"
#include "game/enemies/PoisonPoolController.hpp"
#include "game/enemies/SmokeCloudController.hpp"
#include "tests/game/enemies/EnemyFixture.hpp"

namespace enemytest {
namespace {

using game::HazardTemplates;

// Each test sets up characters around one hazard, lets simulated time pass and reads the hits they
// took. An enemy placed inside the same hazard shows by its unchanged health that it was spared.
class HazardsTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    MakeField(20, 20);
    // The blast is a bare object under a known name, so a test can prove a burst happened by
    // finding it in the world.
    engine::Templates::Register("Test/Blast", [](engine::World& w) { return w.CreateObject("Blast"); });
  }

  GameObject* Spawn(const char* path, Vector2 at) {
    return world->Instantiate(path, {at.x, at.y, 0});
  }

  // A bystander enemy standing still where hazards land.
  game::MobController* StillEnemy(Vector2 at) {
    game::MobController* mob = MakeEnemy(at);
    // No speed and no detection range keep it from walking off or starting a fight with the ally
    // beside it.
    mob->moveSpeed = 0;
    mob->detectionRange = 0;
    Step(1);  // its start step sets its health
    return mob;
  }

  static void MoveTo(engine::Component* c, Vector2 at) { c->transform().SetPosition({at.x, at.y, 0}); }
};

// A life of 3.5 s with a tick each second leaves room for ticks at 1, 2 and 3 s, so by 3.9 s the
// ally has three hits of 7 and the cloud is gone. The enemy half a unit from the centre stands in
// the same cloud.
TEST_F(HazardsTest, PoisonCloudTicksOncePerSecondOnlyOnAlliesInside) {
  TestAlly* inside = MakeAlly({5, 5});
  TestAlly* outside = MakeAlly({12, 12});
  game::MobController* enemy = StillEnemy({5.5f, 5});
  const float enemyHp = enemy->hp;
  GameObject* cloud = Spawn(HazardTemplates::PoisonCloudBoss, {5, 5});
  ASSERT_NE(cloud, nullptr);
  // The reference turns false once the object is destroyed, which the raw pointer can't show.
  engine::Ref<GameObject> cloudRef(cloud);
  cloud->GetComponent<game::PoisonCloudController>()->Initialize(3.5f, 7, nullptr);

  StepSeconds(0.9f);
  EXPECT_TRUE(inside->hits.empty());
  StepSeconds(3.0f);
  EXPECT_EQ(inside->hits, (std::vector<float>{7, 7, 7}));
  EXPECT_TRUE(outside->hits.empty());
  EXPECT_FLOAT_EQ(enemy->hp, enemyHp);
  EXPECT_FALSE(cloudRef);
}

TEST_F(HazardsTest, PoisonCloudWithoutColliderIsRemovedAtOnce) {
  GameObject* cloud = world->CreateObject("Bare");
  engine::Ref<GameObject> ref(cloud);
  engine::LogCapture logs;
  cloud->AddComponent<game::PoisonCloudController>()->Initialize(5, 5, nullptr);
  StepSeconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(HazardsTest, FirePatchHitsAtOnceThenEveryHalfSecondAndAgainOnReentry) {
  TestAlly* ally = MakeAlly({5, 5});
  game::MobController* enemy = StillEnemy({5.2f, 5});
  const float enemyHp = enemy->hp;
  GameObject* patch = Spawn(HazardTemplates::FieryTrail, {5, 5});
  ASSERT_NE(patch, nullptr);
  patch->GetComponent<game::FieryTrailController>()->Initialize(10, 2, 0.5f, nullptr);

  StepSeconds(0.1f);
  EXPECT_EQ(ally->hits.size(), 1u);
  StepSeconds(1.0f);  // 0.5 and 1.0 s
  EXPECT_EQ(ally->hits.size(), 3u);

  MoveTo(ally, {10, 10});
  // The ally has to be away for some frames so that its return counts as a new entry. It is back
  // at 1.2 s and checked at 1.26 s, before the old rhythm's next hit at 1.5 s, so the fourth hit
  // can only come from re-entry.
  StepSeconds(0.1f);
  MoveTo(ally, {5, 5});
  StepSeconds(0.06f);
  EXPECT_EQ(ally->hits.size(), 4u) << "re-entering burns at once";
  EXPECT_FLOAT_EQ(enemy->hp, enemyHp);
}

TEST_F(HazardsTest, FirePatchGoesAfterItsDuration) {
  GameObject* patch = Spawn(HazardTemplates::FieryTrail, {5, 5});
  engine::Ref<GameObject> ref(patch);
  patch->GetComponent<game::FieryTrailController>()->Initialize(2, 1, 0.5f, nullptr);
  StepSeconds(1.9f);
  EXPECT_TRUE(ref);
  StepSeconds(0.2f);
  EXPECT_FALSE(ref);
}

// The ally stands at the very centre and still takes nothing. This bomb lingers past 1.4 s, while
// the bursting one in the next test is gone by 1.2 s.
TEST_F(HazardsTest, SmokeBombWithoutExplosionOnlyGoesAway) {
  TestAlly* ally = MakeAlly({5, 5});
  GameObject* smoke = Spawn(HazardTemplates::SmokeCloudBoss, {5, 5});
  engine::Ref<GameObject> ref(smoke);
  smoke->GetComponent<game::SmokeCloudController>()->Initialize(1, "", 3, 50, nullptr);
  for (auto* r : smoke->GetComponentsInChildren<engine::Renderer>(true))
    EXPECT_EQ(r->sortingOrder, game::SmokeCloudController::CloudSortingOrder);
  StepSeconds(1.4f);
  EXPECT_TRUE(ref);
  StepSeconds(0.2f);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ally->hits.empty());
}

// With a radius of 3 the ally 1 unit away is hit and the one 7 units away isn't; the enemy, also 1
// unit away, is spared. The delay of 1 s puts the burst between the two checks.
TEST_F(HazardsTest, SmokeBombBurstsOnceOnAlliesInRange) {
  TestAlly* near = MakeAlly({5, 6});
  TestAlly* far = MakeAlly({5, 12});
  game::MobController* enemy = StillEnemy({4, 5});
  const float enemyHp = enemy->hp;
  GameObject* smoke = Spawn(HazardTemplates::SmokeCloudBoss, {5, 5});
  engine::Ref<GameObject> ref(smoke);
  smoke->GetComponent<game::SmokeCloudController>()->Initialize(1, "Test/Blast", 3, 50, nullptr);
  StepSeconds(0.9f);
  EXPECT_TRUE(near->hits.empty());
  StepSeconds(0.3f);
  EXPECT_EQ(near->hits, (std::vector<float>{50}));
  EXPECT_TRUE(far->hits.empty());
  EXPECT_FLOAT_EQ(enemy->hp, enemyHp);
  EXPECT_FALSE(ref);
  GameObject* blast = world->Find("Blast");
  ASSERT_NE(blast, nullptr);
  EXPECT_FLOAT_EQ(blast->transform().position().z, -6);
}

TEST_F(HazardsTest, DelayedExplosionWithoutDealerStillHitsEachCharacterOnce) {
  TestAlly* ally = MakeAlly({5, 5});
  // A second collider on the same character: still one hit.
  ally->gameObject().AddComponent<engine::CircleCollider2D>()->SetRadius(0.6f);
  game::MobController* enemy = StillEnemy({5.5f, 5.5f});
  const float enemyHp = enemy->hp;
  GameObject* warning = Spawn(HazardTemplates::DelayedExplosionWarning, {5, 5});
  ASSERT_NE(warning, nullptr);
  engine::Ref<GameObject> ref(warning);
  // The null dealer must not stop the damage. With a delay of 1.5 s there is nothing at 1.4 s and
  // one hit of 30 by 1.6 s.
  warning->GetComponent<game::DelayedExplosionController>()->Initialize("Test/Blast", 2, 30, nullptr, 1.5f);
  StepSeconds(1.4f);
  EXPECT_TRUE(ally->hits.empty());
  StepSeconds(0.2f);
  EXPECT_EQ(ally->hits, (std::vector<float>{30}));
  EXPECT_FLOAT_EQ(enemy->hp, enemyHp);
  EXPECT_FALSE(ref);
  EXPECT_NE(world->Find("Blast"), nullptr);
}

TEST_F(HazardsTest, FieryShotBurnsAlliesButNotEnemies) {
  TestAlly* ally = MakeAlly({5, 5});
  game::MobController* enemy = StillEnemy({8, 5});
  const float enemyHp = enemy->hp;
  auto* shot = world->CreateObject("Shot")->AddComponent<game::FieryProjectile>();
  shot->Initialize(4, 0.5f, 1.2f, "", nullptr);
  // The contacts are passed in by hand, so the shot needs no flight. The enemy comes first to show
  // that it doesn't use up the shot.
  shot->OnTriggerEnter2D(enemy->gameObject().GetComponent<engine::Collider2D>());
  shot->OnTriggerEnter2D(ally->gameObject().GetComponent<engine::Collider2D>());
  // Burning for 1.2 s at a 0.5 s interval gives hits at 0.5 and 1.0 s; the next would fall at 1.5
  // s, too late.
  StepSeconds(1.3f);
  EXPECT_EQ(ally->hits, (std::vector<float>{4, 4}));
  EXPECT_FLOAT_EQ(enemy->hp, enemyHp);
}

TEST_F(HazardsTest, PoisonPoolHurtsAtItsTickWhileTheHeroStandsInIt) {
  TestHero* h = MakeHero({5, 5});
  h->maxHP = h->hp = 1000;
  GameObject* pool = Spawn(HazardTemplates::PoisonPoolPlayer, {5, 5});
  ASSERT_NE(pool, nullptr);
  engine::Ref<GameObject> ref(pool);
  StepSeconds(2.1f);  // ticks at 0.5, 1.0, 1.5, 2.0 s
  EXPECT_NEAR(h->hp, 1000 - 4 * 3.0f, 0.01f);
  StepSeconds(3.0f);
  EXPECT_FALSE(ref) << "the pool dries up after five seconds";
}

TEST_F(HazardsTest, PoisonPoolGrowsWithTheKeyLevel) {
  game::GameManager::SetKeyMode(5, std::nullopt, std::nullopt);
  game::GameManager::CurrentGameMode = game::GameMode::Key;
  GameObject* pool = Spawn(HazardTemplates::PoisonPoolPlayer, {5, 5});
  // The pool scales its damage once it has run a frame. Key level 5 is four steps above the first,
  // so 3 grows by 1.08 four times to about 4.08.
  Step(1);
  EXPECT_NEAR(pool->GetComponent<game::PoisonPoolController>()->scaledDamagePerTick, 3 * std::pow(1.08f, 4), 1e-3);
}

}  // namespace
}  // namespace enemytest
