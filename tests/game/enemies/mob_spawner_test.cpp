// The enemy spawner: level scaling, zone spawns and their counts, rift factors, elites, the boss
// request and its flags, demons, and the live-enemy list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/render/SpriteLibraryComponent.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/characters/SpriteCollection.hpp"
#include "game/enemies/EnemyKindDatabase.hpp"
#include "game/world/SpawnZone.hpp"
#include "tests/game/enemies/EnemyFixture.hpp"

namespace enemytest {
namespace {

using game::GameManager;
using game::GameMode;
using game::MobController;
using game::MobSpawner;

// Checks what the enemy spawner puts into the world and the numbers it gives its enemies, bosses
// and demons. SetUp builds a field with the hero at (15, 15) and steps once, so the spawner has
// started before a test body runs. A typical test describes a zone with Zone, runs it to its
// report with Spawn and reads the enemies back through Live. The live list, the boss flags and the
// game mode are reached through static members, so they outlast a single spawner, and tests that
// spawn in rounds clear or rebuild them in between.
class MobSpawnerTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    MakeField(30, 30);
    MakeHero({15, 15});
    MakeSpawner();
    Step();
  }
  // The zone refers to real world objects as its points, so a test can destroy one of them later.
  // The enemy count is written straight into the zone and may disagree with the number of points.
  std::shared_ptr<game::SpawnZone> Zone(std::vector<Vector2> points, int count, float eliteChance = 0) {
    auto zone = std::make_shared<game::SpawnZone>();
    for (Vector2 p : points) {
      GameObject* go = world->CreateObject("SpawnPoint");
      go->transform().SetPosition({p.x, p.y, 0});
      zone->spawnPoints.emplace_back(go);
    }
    zone->actualEnemyCount = count;
    zone->eliteSpawnChance = eliteChance;
    return zone;
  }
  // Runs a zone to its end and answers the reported count.
  int Spawn(const std::shared_ptr<game::SpawnZone>& zone) {
    // Zero is a valid report, so -1 marks a callback that has not come yet. If it never comes, the
    // loop gives up after 600 steps and the -1 fails the caller's comparison instead of hanging
    // the run.
    int reported = -1;
    spawner->SpawnEnemiesInZone(zone, [&](int n) { reported = n; });
    for (int i = 0; i < 600 && reported < 0; ++i) Step();
    return reported;
  }
  // Keeps the order of the static list, which the spawn point test relies on. References whose
  // object is gone are skipped, but an object without a MobController would still add a null
  // entry.
  std::vector<MobController*> Live() {
    std::vector<MobController*> out;
    for (auto& ref : MobSpawner::spawnedMobs)
      if (ref) out.push_back(ref->GetComponent<MobController>());
    return out;
  }
  void Rift(int keyLevel, std::vector<game::PositiveKeyAffix> positive, std::vector<game::NegativeKeyAffix> negative) {
    GameManager::SetKeyMode(keyLevel, positive, negative);
  }
};

TEST_F(MobSpawnerTest, TheLevelMultiplierGrowsByATenthPerLevel) {
  EXPECT_FLOAT_EQ(spawner->GetLevelMultiplier(), 1);
  engine::PreferencesStore::SetInt(GameManager::LocationLevelKey, 11);
  // Growth is compounded: level 11 is ten steps above level 1, so 1.1^10 = 2.5937, not 1 + 10 *
  // 0.1 = 2.
  EXPECT_NEAR(spawner->GetLevelMultiplier(), 2.5937f, 1e-3);
  Rift(3, {}, {});
  // Key level 3 gives 1.1^2 = 1.21 although the stored location level is still 11, so in a rift
  // the key level replaces the location level and does not add to it.
  EXPECT_NEAR(spawner->GetLevelMultiplier(), 1.21f, 1e-5) << "a rift scales by its key level";
}

TEST_F(MobSpawnerTest, AZoneUsesEveryPointBeforeReusingOneAndReportsWhatItMade) {
  auto zone = Zone({{5, 5}, {10, 5}, {5, 10}}, 5);
  EXPECT_EQ(Spawn(zone), 5);
  std::vector<MobController*> mobs = Live();
  ASSERT_EQ(mobs.size(), 5u);
  std::set<std::pair<float, float>> places;
  // With five enemies on three points, two points must be used twice. Only the first three list
  // entries have to differ, so the test does not fix which points are reused.
  for (int i = 0; i < 3; ++i) {
    Vector3 p = mobs[static_cast<size_t>(i)]->transform().position();
    // Rounding to whole units absorbs small shifts from the exact point. The points lie at least 5
    // apart, so such a shift cannot merge two of them.
    places.insert({std::round(p.x), std::round(p.y)});
  }
  EXPECT_EQ(places.size(), 3u) << "the first three enemies stand on three different points";
}

TEST_F(MobSpawnerTest, ZonesWithoutPointsMakeOneEnemyAtTheirTriggerOrNone) {
  auto none = Zone({}, 4);
  // The zone counts 4 enemies but has neither a point nor a trigger to place them at, so the
  // report is 0 rather than the planned count.
  EXPECT_EQ(Spawn(none), 0);
  EXPECT_TRUE(MobSpawner::spawnedMobs.empty());

  auto withTrigger = Zone({}, 0);
  GameObject* box = world->CreateObject("Generated_SpawnZone_1");
  box->transform().SetPosition({20, 20, 0});
  // The trigger's object supplies the position when there are no points. One enemy is made here
  // even though the zone's own count is 0, so callers must use the reported number and not
  // actualEnemyCount.
  withTrigger->zoneTriggerCollider = box->AddComponent<engine::CircleCollider2D>();
  EXPECT_EQ(Spawn(withTrigger), 1) << "the count the zone manager must add: it counted 0";
  ASSERT_EQ(Live().size(), 1u);
  EXPECT_EQ(Live()[0]->transform().position().xy(), (Vector2{20, 20}));
}

TEST_F(MobSpawnerTest, ARemovedSpawnPointIsReplacedSoTheZoneMakesEveryCountedEnemy) {
  auto zone = Zone({{5, 5}, {10, 5}}, 4);
  world->Destroy(zone->spawnPoints[0].Get());
  // The step lets the destruction take effect, so the zone meets a dead reference at index 0 when
  // it runs. The count of 4 must still be reached with one usable point left.
  Step();
  EXPECT_EQ(Spawn(zone), 4);
  EXPECT_EQ(Live().size(), 4u);
}

TEST_F(MobSpawnerTest, WithoutAnEnemyTemplateAZoneReportsNothingMade) {
  // First a path that names no template, then no path at all. Both must still call back with 0,
  // because a zone that stayed silent would make Spawn return -1.
  spawner->mobPrefab = "Nowhere/Enemy";
  engine::LogCapture log;
  EXPECT_EQ(Spawn(Zone({{5, 5}}, 2)), 0);
  spawner->mobPrefab.clear();
  EXPECT_EQ(Spawn(Zone({{5, 5}}, 2)), 0);
}

TEST_F(MobSpawnerTest, FirstExpeditionLevelAndRiftNumbers) {
  struct Case {
    const char* what;
    GameMode mode;
    std::vector<game::PositiveKeyAffix> positive;
    std::vector<game::NegativeKeyAffix> negative;
    // The bases are multiplied by the affix factors and then by the roll. In the last row health
    // is 22 * 1.3 = 28.6, rolled to 25.74 to 31.46. Multiplying both health affixes would give 22
    // * 0.7 * 1.3 = 20.02, at most 22.02 after the roll, so the range tells the two rules apart.
    float healthBase, damageBase, healthFactor, damageFactor;
  } cases[] = {
      {"first expedition level", GameMode::Expedition, {}, {}, 17, 2, 1, 1},
      {"rift level 1", GameMode::Key, {}, {}, 22, 0.75f * 2.4f, 1, 1},
      {"rift, reduced health", GameMode::Key, {game::PositiveKeyAffix::ReducedEnemyHealth}, {}, 22, 1.8f, 0.7f, 1},
      {"rift, both health affixes: 1.3 wins",
       GameMode::Key,
       {game::PositiveKeyAffix::ReducedEnemyHealth},
       {game::NegativeKeyAffix::IncreasedEnemyHealth, game::NegativeKeyAffix::IncreasedEnemyDamage},
       22,
       1.8f,
       1.3f,
       1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list is static and still holds the previous row's enemy. Without clearing it,
    // Live().at(0) would return that one and this row would check the wrong numbers.
    MobSpawner::spawnedMobs.clear();
    if (c.mode == GameMode::Key)
      Rift(1, c.positive, c.negative);
    else
      GameManager::SetExpeditionMode();
    ASSERT_EQ(Spawn(Zone({{5, 5}}, 1)), 1);
    MobController* mob = Live().at(0);
    // r lies in [0.9, 1.1] for each of the two numbers.
    EXPECT_GE(mob->maxHP, c.healthBase * 0.9f * c.healthFactor - 1e-3f);
    EXPECT_LE(mob->maxHP, c.healthBase * 1.1f * c.healthFactor + 1e-3f);
    // An enemy starts at full health, so the health factors must reach both fields.
    EXPECT_FLOAT_EQ(mob->hp, mob->maxHP);
    EXPECT_GE(mob->damage, c.damageBase * 0.9f * c.damageFactor - 1e-3f);
    EXPECT_LE(mob->damage, c.damageBase * 1.1f * c.damageFactor + 1e-3f);
  }
}

TEST_F(MobSpawnerTest, AZoneEliteHasItsOwnHealthAndOnePointThreeTimesTheRolledDamage) {
  // The fixture's spawner has already started, so the stored level and the spawner's own copy are
  // both set here.
  engine::PreferencesStore::SetInt(GameManager::LocationLevelKey, 3);
  spawner->SetLocationLevel(3);  // read from the game manager when the spawner starts
  // An elite chance of 1 makes the single enemy an elite on any roll.
  ASSERT_EQ(Spawn(Zone({{5, 5}}, 1, 1.0f)), 1);
  MobController* mob = Live().at(0);
  EXPECT_TRUE(mob->isElite);
  // Level 3 multiplies by 1.1^2 = 1.21, giving 1.21 * 38.5 = 46.585. This is an exact value, not a
  // range, because elite health takes no random roll, while the damage below does and lies between
  // about 2.55 and 3.11.
  EXPECT_NEAR(mob->maxHP, 1.21f * 38.5f, 1e-3);
  EXPECT_GE(mob->damage, 1.3f * 1.21f * 1.8f * 0.9f - 1e-3f);
  EXPECT_LE(mob->damage, 1.3f * 1.21f * 1.8f * 1.1f + 1e-3f);
  EXPECT_GE(mob->activeAffixes.size(), 1u);
  EXPECT_LE(mob->activeAffixes.size(), 2u);
  // rfind with start 0 can match at index 0 alone, so this tests for a prefix.
  EXPECT_EQ(mob->gameObject().name.rfind("Elite ", 0), 0u);
  EXPECT_NE(mob->gameObject().name.find("_Lvl3"), std::string::npos);
  EXPECT_EQ(mob->mobLevel, 3);
}

TEST_F(MobSpawnerTest, ForcedFastAffixSpeedsTheEliteUp) {
  spawner->forceSpecificAffixes = true;
  // None and the repeated Fast must both drop out, leaving one affix. If the duplicate were kept,
  // the list comparison below would fail.
  spawner->affixesToForce = {game::EliteAffix::Fast, game::EliteAffix::None, game::EliteAffix::Fast};
  ASSERT_EQ(Spawn(Zone({{5, 5}}, 1, 1.0f)), 1);
  MobController* mob = Live().at(0);
  ASSERT_EQ(mob->activeAffixes, std::vector<game::EliteAffix>{game::EliteAffix::Fast});
  EXPECT_FLOAT_EQ(mob->attackCD, 0.8f);
}

TEST_F(MobSpawnerTest, OneBossRequestPerLevel) {
  spawner->bossSpawnDelay = 0.2f;
  // A non-null marker that is never dereferenced. It separates a callback that never ran (still 1)
  // from a refused request (null), and the two assertions below rule out both before the pointer
  // is used.
  GameObject* done = reinterpret_cast<GameObject*>(1);
  spawner->SpawnBossFromPrefab("Test/Enemy", {15, 16, 0}, [&](GameObject* boss) { done = boss; });
  // Both flags go up inside the call, before the 0.2 s delay has passed, so a second request made
  // during the delay already sees them.
  EXPECT_TRUE(MobSpawner::bossAlreadySpawnedOnLevel);
  EXPECT_TRUE(MobSpawner::isBossSpawningGlobal);
  StepSeconds(1);
  ASSERT_NE(done, nullptr);
  ASSERT_NE(done, reinterpret_cast<GameObject*>(1));
  EXPECT_FALSE(MobSpawner::isBossSpawningGlobal);
  EXPECT_EQ(spawner->CountActiveBosses(), 1);
  auto* boss = done->GetComponent<MobController>();
  EXPECT_TRUE(boss->isBoss);
  EXPECT_EQ(done->name.rfind("BOSS_", 0), 0u);

  world->Destroy(done);
  Step();
  // No step follows the request, so the refusal must call back with null at once, inside the call
  // itself.
  bool refused = false;
  spawner->SpawnBossFromPrefab("Test/Enemy", {15, 16, 0}, [&](GameObject* b) { refused = b == nullptr; });
  EXPECT_TRUE(refused) << "a second request of the level is refused even after the first boss died";
  // The flag outlives the boss, so a dead boss alone does not free the level's request. This reset
  // does.
  MobSpawner::ResetBossSpawnFlag();
  spawner->SpawnBossFromPrefab("Test/Enemy", {15, 16, 0});
  EXPECT_TRUE(MobSpawner::bossAlreadySpawnedOnLevel) << "accepted after the reset";
}

TEST_F(MobSpawnerTest, ABossRoutineThatFindsALiveBossCreatesNothingAndGivesTheRequestBack) {
  spawner->bossSpawnDelay = 0.5f;
  spawner->SpawnBossFromPrefab("Test/Enemy", {15, 16, 0});
  // Another boss appears meanwhile (an arena promotion, say).
  MobController* other = MakeEnemy({3, 3});
  other->isBoss = true;
  // The second boss is entered in the live list by hand, and the size is taken afterwards. The
  // later comparison therefore shows that the waiting routine added nothing after its delay.
  MobSpawner::spawnedMobs.emplace_back(&other->gameObject());
  const size_t before = MobSpawner::spawnedMobs.size();
  StepSeconds(1);
  EXPECT_EQ(MobSpawner::spawnedMobs.size(), before);
  EXPECT_FALSE(MobSpawner::isBossSpawningGlobal);
  EXPECT_FALSE(MobSpawner::bossAlreadySpawnedOnLevel) << "the level can still ask for its boss";
  bool refused = false;
  // The flag is already down here, as the line above checks, so this refusal comes from the living
  // boss and not from an earlier request.
  spawner->SpawnBossFromPrefab("Test/Enemy", {15, 16, 0}, [&](GameObject* b) { refused = b == nullptr; });
  EXPECT_TRUE(refused) << "while a boss lives";
}

TEST_F(MobSpawnerTest, EarlyBossesFollowTheStoredLocationLevel) {
  // Health and damage carry the level multiplier of the effective level (1.1 per level above 1);
  // the early-boss factors and the spawner's kept damage factor follow the stored "LocationLevel".
  struct Case {
    const char* what;
    int locationLevel;
    int keyLevel;  // 0: an expedition
    bool arenaNext;
    float health;
    float damage;
    // Damage in these rows is 2.4 * this factor * the level multiplier. Expedition 4 gives 2.4 * 4
    // * 1.331 = 12.7776, and expedition 5 drops to 2.4 * 2.5 * 1.4641 = 8.7846. Health before the
    // level multiplier is 55, 66 and 176 for expeditions 1, 2 and 4. The last row mixes both
    // sources: 55 * 1.1^5 = 88.578.
    float keptDamageFactor;
  } cases[] = {
      {"expedition 1", 1, 0, false, 55, 9.6f, 4},
      {"expedition 2", 2, 0, false, 72.6f, 10.56f, 4},
      {"expedition 4", 4, 0, false, 234.256f, 12.7776f, 4},
      {"expedition 5", 5, 0, false, 257.6816f, 8.7846f, 2.5f},
      {"arena after level 1", 1, 0, true, 176, 6, 2.5f},
      {"rift key level 1 after expedition 7", 7, 1, false, 176, 6, 2.5f},
      {"rift key level 6 after expedition 1", 1, 6, false, 88.578f, 15.4609f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row needs a fresh world and spawner, since the previous boss would block the next
    // request. The framework's own final TearDown then pairs with the last SetUp made here.
    TearDown();
    SetUp();
    // The level is written after the spawner has started, so the expected numbers hold only if the
    // boss code reads the stored level at the request or later.
    engine::PreferencesStore::SetInt(GameManager::LocationLevelKey, c.locationLevel);
    if (c.keyLevel > 0) Rift(c.keyLevel, {}, {});
    GameManager::IsNextLevelArena = c.arenaNext;
    GameObject* made = nullptr;
    spawner->SpawnBossFromPrefab("Test/Enemy", {15, 16, 0}, [&](GameObject* b) { made = b; });
    StepSeconds(2);
    ASSERT_NE(made, nullptr);
    auto* boss = made->GetComponent<MobController>();
    EXPECT_NEAR(boss->maxHP, c.health, 1e-2);
    EXPECT_NEAR(boss->damage, c.damage, 1e-3);
    EXPECT_FLOAT_EQ(spawner->bossDamageMultiplier, c.keptDamageFactor);
    EXPECT_FLOAT_EQ(boss->moveSpeed, 1.5f);
    EXPECT_FLOAT_EQ(boss->detectionRange, 10);
    EXPECT_NE(boss->chosenAbility, game::BossAbilityType::None);
  }
}

TEST_F(MobSpawnerTest, DemonsNeedFreeGround) {
  spawner->demonExplosionPrefab = "Test/Blast";
  // A closed pocket: every point within the search radius lies on an enemy's collider.
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) MakeEnemy({20.0f + x * 0.5f, 20.0f + y * 0.5f - 0.32f});
  Step();
  // Counts every controller in the world rather than the live list, so the hand-made enemies form
  // part of the baseline.
  const size_t before = world->FindAll<MobController>().size();
  spawner->SpawnDemonsAround({21, 21, 0}, 3, 0.5f, 10);
  EXPECT_EQ(world->FindAll<MobController>().size(), before) << "9 attempts, none free";

  spawner->SpawnDemonsAround({8, 8, 0}, 3, 2.5f, 10);
  // There is no step after the call, so the demons must be in the live list as soon as it returns.
  // Their health of 17.6 and damage of 1.92 are exact, with no random roll.
  int demons = 0;
  for (MobController* m : Live())
    if (m && m->isSummonedDemon) {
      ++demons;
      EXPECT_FLOAT_EQ(m->maxHP, 22 * 0.8f);
      EXPECT_FLOAT_EQ(m->damage, 2.4f * 0.8f);
      EXPECT_FLOAT_EQ(m->demonSetExplosionDamage, 10);
      EXPECT_EQ(m->gameObject().name, "Summoned Demon");
    }
  EXPECT_EQ(demons, 3);
}

TEST_F(MobSpawnerTest, ASpawnPointNearTheHeroWithoutObstaclesIsTheFirstDrawnOne) {
  spawner->obstacleTilemaps.clear();
  engine::Random::Seed(5);
  Vector2 first = engine::Random::InsideUnitCircle() * 4;
  // Seeding again with the same number replays the draw above. The test holds only while the
  // spawner's first random call is the same unit circle draw; another draw placed before it would
  // shift the point.
  engine::Random::Seed(5);
  Vector3 point = spawner->FindValidSpawnPointNearPlayer(4, 10);
  EXPECT_NEAR(point.x, 15 + first.x, 1e-5);
  EXPECT_NEAR(point.y, 15 + first.y, 1e-5);
}

TEST_F(MobSpawnerTest, ANewSpawnerStartsTheLevelsLiveListAfresh) {
  ASSERT_EQ(Spawn(Zone({{5, 5}}, 2)), 2);
  EXPECT_EQ(MobSpawner::spawnedMobs.size(), 2u);
  MakeSpawner();
  // The list is emptied when the new spawner starts, which takes a step. Until then it can still
  // hold the two old entries.
  Step();
  EXPECT_TRUE(MobSpawner::spawnedMobs.empty());
}

// Adds up the textures currently held by all layers. The last test compares this total before and
// after, so a picture read in between shows up as a rise.
size_t PicturesRead(const game::SpriteCollection& collection) {
  size_t n = 0;
  for (const auto& layer : collection.layers()) n += layer.textures.size();
  return n;
}

TEST_F(MobSpawnerTest, ItMaySpawnEveryKindTheBossLooksTheDemonAndOnlyTheUnlockedAllies) {
  spawner->allyDatabase = game::AllyDatabase::Default();
  game::AllyProgressionManager* progression = game::AllyProgressionManager::CreatePersistent(*world);
  // The archer gets a level while the tank gets none, which makes the tank the locked class
  // checked below.
  progression->SetAllyLevel("archer", 2, false);
  const std::vector<std::string> looks = spawner->LooksItMaySpawn();
  // Demands exactly one match, so a missing name and a repeated name both fail.
  auto has = [&looks](const std::string& name) { return std::count(looks.begin(), looks.end(), name) == 1; };
  for (const game::EnemyKind& kind : game::EnemyKindDatabase::All()) EXPECT_TRUE(has(kind.name)) << kind.name;
  for (const std::string& boss : spawner->possibleBossTypes) EXPECT_TRUE(has(boss)) << boss;
  EXPECT_TRUE(has(MobSpawner::kDemonLook));
  EXPECT_TRUE(has("archer"));
  EXPECT_EQ(std::count(looks.begin(), looks.end(), "tank"), 0) << "a locked class is never summoned";
  EXPECT_EQ(std::set<std::string>(looks.begin(), looks.end()).size(), looks.size()) << "each look once";
}

TEST_F(MobSpawnerTest, AtStartItReadsEveryPictureItsLooksNeedSoNoLaterLookReadsOne) {
  auto collection = game::SpriteCollection::Default();
  ASSERT_TRUE(collection && !collection->empty()) << "the generated characters are part of the build";
  const size_t before = PicturesRead(*collection);
  MakeSpawner();
  // Must be set between creating the spawner and the step, because the step runs the start that
  // reads the pictures.
  spawner->readLevelLooksAtStart = true;
  Step();
  const size_t read = PicturesRead(*collection);
  EXPECT_GT(read, before);
  // Composes each look the way an enemy would be dressed. An unchanged total means that everything
  // the look needs was already read at the start, so no look loads a picture in the middle of a
  // level.
  for (const std::string& look : spawner->LooksItMaySpawn()) {
    GameObject* go = world->CreateObject(look);
    go->AddComponent<engine::SpriteLibraryComponent>();
    go->AddComponent<game::CharacterBuilder>()->SetMob(look);
    EXPECT_EQ(PicturesRead(*collection), read) << look << " read a picture when it was composed";
    world->DestroyImmediate(go);
  }
}

}  // namespace
}  // namespace enemytest
