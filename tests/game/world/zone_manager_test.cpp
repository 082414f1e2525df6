// Spawn zones waking, the zone count against the enemies really created, the level boss and the
// enemy arrow, with the real enemy spawner.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Random.hpp"
#include "engine/core/Templates.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/core/GameManager.hpp"
#include "game/world/ZoneManager.hpp"
#include "game/world/ZoneTrigger.hpp"
#include "tests/game/enemies/EnemyFixture.hpp"
#include "tests/game/world/LoopFakes.hpp"

namespace {

using engine::Vector2;
using game::MobSpawner;
using game::SpawnZone;
using game::ZoneManager;

// The fixture gives each test a 60 by 60 field, a hero at (5, 5) and a spawner. A test builds
// zones with MakeZone, hands them to MakeManager, wakes them by moving the hero or by calling
// ActivateZone, then steps frames. LiveEnemies, Kill and BossExists read the static list
// MobSpawner::spawnedMobs rather than the manager, so the manager's counts are checked against an
// independent source.
class ZoneManagerTest : public enemytest::EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    MakeField(60, 60);
    MakeHero({5, 5});
    MakeSpawner();
    // A delay of 0.2 s is 12 frames at the default 1/60 s, so the waits for the boss below must
    // last longer than that.
    spawner->bossSpawnDelay = 0.2f;
  }

  // A zone far from the hero: its trigger box and `points` spawn points around (x, y).
  std::shared_ptr<SpawnZone> MakeZone(int count, Vector2 at, int points) {
    auto zone = std::make_shared<SpawnZone>();
    zone->actualEnemyCount = count;
    zone->eliteSpawnChance = 0;
    zone->zoneTriggerCollider = loopfakes::MakeBox(*world, "Zone", at, {4, 4});
    for (int i = 0; i < points; ++i) {
      engine::GameObject* p = world->CreateObject("SpawnPoint_" + std::to_string(i));
      // Points fill rows of three, one unit apart. The division i / 3 is done on integers before
      // the cast, so with `at` = (50, 50) point 4 lands on (51, 51).
      p->transform().SetPosition({at.x + static_cast<float>(i % 3), at.y + static_cast<float>(i / 3), 0});
      zone->spawnPoints.emplace_back(p);
    }
    return zone;
  }

  // Built as a scene builds it: fields first, then the object is activated.
  ZoneManager* MakeManager(std::vector<std::shared_ptr<SpawnZone>> zones, bool withSpawner = true,
                           const std::string& arrow = {}) {
    engine::GameObject* go = world->CreateObject("ZoneManager");
    // The object is off while the component is added, so the manager cannot start with an empty
    // zone list or without its prefab names.
    go->SetActive(false);
    auto* manager = go->AddComponent<ZoneManager>();
    manager->zones = std::move(zones);
    if (withSpawner) manager->mobSpawner = spawner;
    manager->bossPrefab = "Test/Enemy";
    manager->enemyPointerPrefab = arrow;
    go->SetActive(true);
    // One frame runs before the manager is handed out. Callers rely on it: right afterwards they
    // expect the ZoneTrigger on the zone's box, the enemy total at zero and the arrow instance in
    // place.
    Step();
    return manager;
  }

  // Empty entries, mobs already in their death and the boss are left out. The result is a separate
  // vector of raw pointers, so it does not follow later births and must not be used after a mob's
  // object is destroyed.
  std::vector<game::MobController*> LiveEnemies() const {
    std::vector<game::MobController*> out;
    for (const auto& entry : MobSpawner::spawnedMobs)
      if (entry)
        if (auto* mob = entry->GetComponent<game::MobController>(); mob && !mob->preDeath && !mob->isBoss)
          out.push_back(mob);
    return out;
  }
  // Kills up to `count` live zone enemies through their death road.
  void Kill(int count) {
    // The loop walks the copy made by LiveEnemies, so a Death call that changes spawnedMobs cannot
    // upset the iteration. Asking for more than exist is fine: Kill(10) with three alive kills
    // three.
    for (game::MobController* mob : LiveEnemies()) {
      if (count-- <= 0) break;
      mob->Death();
    }
  }
  // Unlike LiveEnemies this does not look at preDeath, so a boss that is dying still counts as
  // long as its entry is set.
  bool BossExists() const {
    for (const auto& entry : MobSpawner::spawnedMobs)
      if (entry)
        if (auto* mob = entry->GetComponent<game::MobController>(); mob && mob->isBoss) return true;
    return false;
  }
};

TEST_F(ZoneManagerTest, TheHerosFirstEntryWakesTheZoneOnceAndOthersWakeNothing) {
  auto zone = MakeZone(3, {20, 5}, 3);
  ZoneManager* manager = MakeManager({zone});
  auto* trigger = zone->zoneTriggerCollider->GetComponent<game::ZoneTrigger>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(zone->zoneTriggerCollider->isTrigger());

  // The ally goes in first, while the zone is still asleep. If any body could wake it, isActivated
  // would already be true before the hero moves.
  enemytest::TestAlly* ally = MakeAlly({5, 8});
  ally->transform().SetPosition({20, 5, 0});
  Step(3);
  EXPECT_FALSE(zone->isActivated);

  hero->transform().SetPosition({20, 5, 0});
  Step(3);
  EXPECT_TRUE(zone->isActivated);
  EXPECT_TRUE(trigger->triggered);
  EXPECT_EQ(manager->enemiesRemaining, 3);
  EXPECT_EQ(ZoneManager::totalEnemiesSpawned, 3);
  // The counts are right after three frames, but the enemies themselves are given half a second to
  // appear before they are counted.
  StepSeconds(0.5f);
  EXPECT_EQ(LiveEnemies().size(), 3u);

  // The hero has to spend a few frames outside the box, otherwise the move back would be one long
  // stay and not a second entry.
  hero->transform().SetPosition({5, 5, 0});
  Step(3);
  hero->transform().SetPosition({20, 5, 0});
  StepSeconds(0.5f);
  EXPECT_EQ(LiveEnemies().size(), 3u) << "a second entry makes nothing";
  EXPECT_EQ(manager->enemiesRemaining, 3);
}

TEST_F(ZoneManagerTest, WithoutASpawnerTheTriggerMarksItselfButNoZoneWakes) {
  // The fixture's own spawner is destroyed as well, so leaving the manager's field unset really
  // means a world without one.
  world->Destroy(&spawner->gameObject());
  // This zone lies on the hero's starting place, so the trigger fires without any movement. Its
  // `triggered` flag and the zone's `isActivated` are separate, and only the first is expected to
  // change.
  auto zone = MakeZone(3, {5, 5}, 3);
  MakeManager({zone}, false);
  Step(3);
  EXPECT_TRUE(zone->zoneTriggerCollider->GetComponent<game::ZoneTrigger>()->triggered);
  EXPECT_FALSE(zone->isActivated);
}

TEST_F(ZoneManagerTest, TheBossComesTheFrameAfterTheLastCountedEnemyOfTheLastZoneDiesAndOnlyOnce) {
  auto first = MakeZone(2, {30, 30}, 2), second = MakeZone(1, {40, 40}, 1);
  ZoneManager* manager = MakeManager({first, second});
  manager->ActivateZone(first);
  StepSeconds(0.5f);
  // Both enemies of the first zone are dead here, so the count is down to zero. The second zone
  // has not been activated, and that alone must hold the boss back.
  Kill(2);
  Step(3);
  EXPECT_FALSE(manager->bossSpawned) << "a zone has not been entered";

  manager->ActivateZone(second);
  StepSeconds(0.3f);
  Kill(1);
  // Kill runs between frames, so the count is already zero but the request is only expected once
  // the next frame has run.
  EXPECT_FALSE(manager->bossSpawned);
  Step();
  EXPECT_TRUE(manager->bossSpawned);
  EXPECT_TRUE(MobSpawner::bossAlreadySpawnedOnLevel);
  StepSeconds(1.0f);
  EXPECT_TRUE(BossExists());
  EXPECT_TRUE(manager->bossSpawned);
  // The count stands at zero, and one more reported kill must not take it to -1.
  manager->EnemyKilled(nullptr);
  EXPECT_EQ(manager->enemiesRemaining, 0) << "kills after the request change nothing";
}

// Each row sets the zone's planned count against what the spawner creates. The two can differ both
// ways: three planned and none made, or none planned and one made. The remaining count has to
// reach zero in every row, or the level would wait for enemies that never existed.
TEST_F(ZoneManagerTest, TheCountFollowsTheEnemiesReallyCreated) {
  struct Case {
    const char* name;
    int counted;
    int points;
    bool template_;
    int created;
  } cases[] = {
      {"the template is missing", 3, 3, false, 0},
      {"a zone without points still makes one", 0, 0, true, 1},
      {"as counted, dying while the zone still spawns", 4, 4, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Calling these by hand gives each row a new world and fresh statics. The pairs stay balanced,
    // because gtest has run SetUp before the body and runs TearDown after it.
    TearDown();
    SetUp();
    if (!c.template_) spawner->mobPrefab = "Nowhere/Enemy";
    auto zone = MakeZone(c.counted, {30, 30}, c.points);
    ZoneManager* manager = MakeManager({zone});
    manager->ActivateZone(zone);
    Step();
    // Whatever exists dies at once: the boss still waits for the zone's own report.
    Kill(10);
    Step();
    // Only the row with four enemies is sure to be still spawning after so few frames. Its count
    // may touch zero between two births, and the boss must not take that for the end of the zone.
    if (c.created == 4) {
      EXPECT_FALSE(manager->bossSpawned);
    }
    StepSeconds(0.6f);
    EXPECT_EQ(ZoneManager::totalEnemiesSpawned, c.created);
    Kill(10);
    Step(2);
    EXPECT_EQ(manager->enemiesRemaining, 0);
    EXPECT_EQ(manager->pendingZoneSpawns, 0);
    // With nothing created this line accepts either outcome, so the first row only checks the
    // counts.
    EXPECT_TRUE(manager->bossSpawned || c.created == 0) << "the boss comes once the created enemies are gone";
  }
}

TEST_F(ZoneManagerTest, EachLevelStartsItsEnemyTotalAfreshAndALevelWithoutZonesCallsNoBoss) {
  ZoneManager::totalEnemiesSpawned = 7;  // an earlier battle of the run
  ZoneManager* manager = MakeManager({});
  EXPECT_EQ(ZoneManager::totalEnemiesSpawned, 0);
  // With no zones, "all zones are finished" holds trivially. The test makes sure that this does
  // not call a boss on the first frames.
  Step(5);
  EXPECT_FALSE(manager->bossSpawned);
  EXPECT_FALSE(MobSpawner::bossAlreadySpawnedOnLevel);
}

TEST_F(ZoneManagerTest, ZonesThatMadeNoEnemiesStillLetTheBossCome) {
  auto zone = std::make_shared<SpawnZone>();  // no points and no trigger: the spawner makes none
  ZoneManager* manager = MakeManager({zone});
  manager->ActivateZone(zone);
  // No enemy means no kill to react to, so the request has to follow from the activation itself,
  // within one frame.
  Step();
  EXPECT_TRUE(manager->bossSpawned);
}

TEST_F(ZoneManagerTest, ARequestTheSpawnerRefusesOrThatCreatesNothingIsAskedAgain) {
  auto zone = std::make_shared<SpawnZone>();
  // A boss of another request is still alive: the spawner refuses.
  game::MobController* stale = MakeEnemy({50, 50});
  stale->isBoss = true;
  Step();
  // The old boss is entered in the list by hand, because that list is where living mobs are looked
  // up.
  MobSpawner::spawnedMobs.emplace_back(&stale->gameObject());
  ZoneManager* manager = MakeManager({zone});
  manager->ActivateZone(zone);
  Step(3);
  EXPECT_FALSE(manager->bossSpawned);
  EXPECT_FALSE(MobSpawner::bossAlreadySpawnedOnLevel);

  stale->Death();
  // Nothing activates the zone again here. The manager has to keep asking by itself, so the
  // request goes through soon after the old boss dies.
  Step(2);
  EXPECT_TRUE(manager->bossSpawned);
  StepSeconds(0.5f);
  EXPECT_TRUE(BossExists());

  // The boss routine finds no template and creates nothing: the level gets its request back.
  TearDown();
  SetUp();
  auto empty = std::make_shared<SpawnZone>();
  manager = MakeManager({empty});
  // MakeManager has filled in a working template name, so it is replaced before the zone is
  // activated; the first request comes one frame later.
  manager->bossPrefab = "Nowhere/Boss";
  manager->ActivateZone(empty);
  Step();
  EXPECT_TRUE(manager->bossSpawned);
  // 0.25 s is 15 frames, enough for the first routine's 12 to run out but not for a second one. A
  // true isBossSpawningGlobal at this point therefore belongs to the second request.
  StepSeconds(0.25f);
  EXPECT_TRUE(manager->bossSpawned) << "asked again the frame after the routine gave up";
  EXPECT_TRUE(MobSpawner::isBossSpawningGlobal);
}

TEST_F(ZoneManagerTest, WithoutABossTemplateNoBossIsEverAskedFor) {
  auto zone = std::make_shared<SpawnZone>();
  ZoneManager* manager = MakeManager({zone});
  manager->bossPrefab.clear();
  manager->ActivateZone(zone);
  Step(3);
  EXPECT_FALSE(manager->bossSpawned);
  EXPECT_FALSE(MobSpawner::bossAlreadySpawnedOnLevel);
}

TEST_F(ZoneManagerTest, AnArenaLevelNeverAsksForABossNorShowsTheArrow) {
  engine::Templates::Register("Test/Arrow", [](engine::World& w) { return w.CreateObject("Arrow"); });
  // The flag is set before the manager is built, so it holds from the manager's first frame.
  game::GameManager::IsNextLevelArena = true;
  auto zone = MakeZone(2, {30, 30}, 2);
  ZoneManager* manager = MakeManager({zone}, true, "Test/Arrow");
  manager->ActivateZone(zone);
  StepSeconds(0.4f);
  Kill(2);
  Step(5);
  EXPECT_FALSE(manager->bossSpawned);
  EXPECT_FALSE(manager->pointerActive);
}

TEST_F(ZoneManagerTest, TheBossComesNearTheHeroOnAClearSpotElseAtTheFallbacks) {
  // The spot is picked at random, so a fixed seed makes the twenty tries the same on every run.
  // Each must lie within five units of the hero and keep the hero's z.
  engine::Random::Seed(7);
  hero->transform().SetPosition({23, 24, 2});
  ZoneManager* manager = MakeManager({});
  for (int i = 0; i < 20; ++i) {
    engine::Vector3 p = manager->FindSpawnPointNearPlayer();
    EXPECT_LE(std::hypot(p.x - 23, p.y - 24), 5.0f + 1e-4f);
    EXPECT_FLOAT_EQ(p.z, hero->transform().position().z);
  }
  // Everything around the hero is blocked.
  loopfakes::MakeBox(*world, "Rocks", {23, 24}, {20, 20}, engine::LayerMask::NameToLayer("Obstacles"));
  engine::Vector3 p = manager->FindSpawnPointNearPlayer();
  EXPECT_FLOAT_EQ(p.x, 25);
  EXPECT_FLOAT_EQ(p.y, 24);
  engine::GameObject* fallback = world->CreateObject("BossPoint");
  fallback->transform().SetPosition({-7, 1, 0});
  manager->defaultBossSpawnPoint = fallback;
  EXPECT_FLOAT_EQ(manager->FindSpawnPointNearPlayer().x, -7);

  // Without a hero there is nothing to search around. The boss point is used at once, and when
  // that is gone too, the manager's own position.
  manager->playerTransform.Reset();
  EXPECT_FLOAT_EQ(manager->FindSpawnPointNearPlayer().x, -7);
  manager->defaultBossSpawnPoint.Reset();
  manager->transform().SetPosition({9, 9, 0});
  EXPECT_FLOAT_EQ(manager->FindSpawnPointNearPlayer().x, 9);
}

TEST_F(ZoneManagerTest, TheArrowPointsAtTheNearestOfTheLastFewEnemiesAndHidesAtZeroAndAtTheBoss) {
  engine::Templates::Register("Test/Arrow", [](engine::World& w) { return w.CreateObject("Arrow"); });
  hero->transform().SetPosition({30, 30, 0});
  auto zone = MakeZone(9, {50, 50}, 9);
  ZoneManager* manager = MakeManager({zone}, true, "Test/Arrow");
  ASSERT_TRUE(manager->currentPointerInstance);
  engine::GameObject* arrow = manager->currentPointerInstance.Get();
  EXPECT_FALSE(arrow->activeSelf());
  manager->ActivateZone(zone);
  StepSeconds(1.0f);
  std::vector<game::MobController*> mobs = LiveEnemies();
  ASSERT_EQ(mobs.size(), 9u);
  // Held still where the test wants them.
  const Vector2 places[] = {{30, 10}, {34, 30}, {30, 36}, {50, 50}, {51, 50}, {52, 50}, {53, 50}, {54, 50}, {55, 50}};
  for (size_t i = 0; i < mobs.size(); ++i) {
    // Switching the object off stops the mob from walking away, yet it still counts as remaining
    // and can still be the arrow's target.
    mobs[i]->gameObject().SetActive(false);
    mobs[i]->transform().SetPosition({places[i].x, places[i].y, 0});
  }
  EXPECT_FALSE(manager->pointerActive) << "more than five remain";
  // Mobs 3 to 6 die, which leaves 0, 1, 2, 7 and 8. No frame is stepped before the checks, so the
  // deaths themselves must update the count and switch the arrow on.
  for (size_t i = 3; i < 7; ++i) mobs[i]->Death();
  EXPECT_EQ(manager->enemiesRemaining, 5);
  EXPECT_TRUE(manager->pointerActive);
  EXPECT_EQ(manager->closestEnemy.Get(), mobs[1]);
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_FLOAT_EQ(arrow->transform().position().x, 30);
  // The arrow hovers three units above the hero, 30 + 3 = 33. Its rotation is zero when the target
  // is straight up and turns negative clockwise, so a target to the right gives -90.
  EXPECT_FLOAT_EQ(arrow->transform().position().y, 33);
  EXPECT_NEAR(arrow->transform().rotation(), -90, 1e-3) << "right of the hero";

  mobs[1]->Death();
  Step();
  EXPECT_EQ(manager->closestEnemy.Get(), mobs[2]);
  EXPECT_NEAR(arrow->transform().rotation(), 0, 1e-3) << "above the hero";

  for (size_t i : {0u, 2u, 7u}) mobs[i]->Death();
  EXPECT_EQ(manager->enemiesRemaining, 1);
  EXPECT_TRUE(arrow->activeSelf());
  mobs[8]->Death();
  EXPECT_EQ(manager->enemiesRemaining, 0);
  EXPECT_FALSE(manager->pointerActive);
  EXPECT_FALSE(arrow->activeSelf());
  Step();
  EXPECT_TRUE(manager->bossSpawned);
  // Two remaining enemies would normally bring the arrow back. The count is forced so that only
  // the boss request can be what keeps it hidden.
  manager->enemiesRemaining = 2;
  manager->CheckPointerActivation();
  EXPECT_FALSE(arrow->activeSelf()) << "hidden once the boss is asked for";
}

}  // namespace
