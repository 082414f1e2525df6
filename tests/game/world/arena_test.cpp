// The arena run headless: waves, boss waves, breaks, rewards, the record and the three endings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/core/Templates.hpp"
#include "engine/platform/RecordingAnalytics.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/LeaderboardManager.hpp"
#include "game/enemies/MobController.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Data/ResourceData.hpp"
#include "game/items/Items/ChestController.hpp"
#include "game/items/Items/GoldController.hpp"
#include "game/items/Items/LootController.hpp"
#include "game/world/ArenaManager.hpp"
#include "game/world/EnemyDeathTracker.hpp"
#include "game/world/LevelGenerator.hpp"
#include "tests/game/core/SaveFixture.hpp"
#include "tests/game/world/LoopFakes.hpp"

using game::ArenaManager;
using State = game::ArenaManager::ArenaState;

namespace {

// Builds a small arena world and steps it frame by frame, reading the outcome from the arena's
// state, the chest, the recorded analytics events and the fake cloud's calls. The fixture leaves
// the arena object inactive, so a test can still change the starting wave or make spawns fail
// before Begin activates it. Enemies come from a template registered under this path, and a helper
// component can kill them as they appear. The starting wave and the record are static members, so
// they are reached through their classes and not through the arena object.
constexpr const char* kEnemyPath = "Test/ArenaEnemy";

// Kills every enemy of the running wave the frame it is seen.
class InstantKiller : public engine::Component {
 public:
  engine::Ref<ArenaManager> arena;
  bool enabledKills = true;

 protected:
  // Mobs with preDeath set are already dying and are skipped, so Death is not called on them a
  // second time.
  void Update() override {
    if (!enabledKills || !arena) return;
    // A copy, so the loop stays valid if a death changes the arena's own list.
    auto listed = arena->currentWaveEnemies;
    for (const auto& entry : listed)
      if (engine::GameObject* go = entry.Get())
        if (auto* mob = go->GetComponent<game::MobController>(); mob && !mob->preDeath) mob->Death();
  }
};

class ArenaTest : public SaveFixture {
 protected:
  ArenaManager* arena = nullptr;
  game::MobSpawner* spawner = nullptr;
  game::ChestController* chest = nullptr;
  engine::GameObject* hero = nullptr;
  game::LeaderboardManager* boards = nullptr;
  loopfakes::Quests* quests = nullptr;
  engine::RecordingAnalytics* analytics = nullptr;
  game::WeaponData sword;
  game::ResourceData ore;
  // The fixture owns the database; the arena is handed its address, so this has to outlive the
  // run.
  std::unique_ptr<game::ItemDatabase> items = std::make_unique<game::ItemDatabase>();
  bool spawnFails = false;
  std::filesystem::path shmDir;

  void TearDown() override {
    // The base fixture finishes first, so the directory goes only once nothing there needs the
    // preferences file.
    SaveFixture::TearDown();
    if (!shmDir.empty()) std::filesystem::remove_all(shmDir);
  }

  void SetUp() override {
    SaveFixture::SetUp();
    // A thousand record saves: keep the preferences file on memory-backed storage when there is one.
    if (std::filesystem::is_directory("/dev/shm")) {
      // The process id keeps test processes running side by side out of each other's file.
      shmDir = std::filesystem::path("/dev/shm") / ("arena_test_" + std::to_string(::getpid()));
      std::filesystem::create_directories(shmDir);
      engine::PreferencesStore::Open(shmDir / "preferences.json");
    }
    StartLocal();
    auto recording = std::make_unique<engine::RecordingAnalytics>();
    // Taken before the move below, because afterwards the unique_ptr here is empty.
    analytics = recording.get();
    engine::Analytics::SetInstance(std::move(recording));
    // A fixed seed makes the random draws repeat from run to run.
    engine::Random::Seed(3);
    engine::Templates::Register(kEnemyPath, [this](engine::World& w) -> engine::GameObject* {
      // Read at each spawn, not at registration, so a test can set spawnFails after SetUp and
      // still make every spawn return null.
      if (spawnFails) return nullptr;
      engine::GameObject* go = w.CreateObject("Enemy");
      go->AddComponent<game::MobController>();
      return go;
    });
    game::GoldController::RegisterTemplate();
    game::LootController::RegisterTemplate();
    sword.itemID = "Sword";
    sword.equipSlot = game::EquipmentSlotType::Weapon;
    items->allItems.push_back(&sword);
    // Static settings outlive a test, so each SetUp puts them back to an arena run from wave 1.
    game::GameManager::IsNextLevelArena = true;
    game::GameManager::ArenaStartingWave = 1;

    hero = world->CreateObject("Hero");
    hero->tag = "Player";
    engine::GameObject* spawnerObject = world->CreateObject("MobSpawner");
    spawnerObject->SetActive(false);  // its start composes looks the test does not need
    spawner = spawnerObject->AddComponent<game::MobSpawner>();
    spawner->mobPrefab = kEnemyPath;
    engine::GameObject* generatorObject = world->CreateObject("LevelGenerator");
    generatorObject->SetActive(false);  // spawn points only; no level is generated
    auto* generator = generatorObject->AddComponent<game::LevelGenerator>();
    generator->ArenaSpawnPoints = {{3, 3, 0}, {-3, 3, 0}, {3, -3, 0}};
    chest = world->CreateObject("Chest")->AddComponent<game::ChestController>();
    chest->isArenaChest = true;
    chest->goldPrefab = game::GoldController::TemplatePath;
    chest->lootPrefab = game::LootController::TemplatePath;
    boards = world->CreateObject("Leaderboards")->AddComponent<game::LeaderboardManager>();
    // Both the board and the cloud count as signed in, so that new records show up as posts in
    // cloud->calls.
    boards->isAuthenticated = true;
    cloud->signedIn = true;
    quests = world->CreateObject("Quests")->AddComponent<loopfakes::Quests>();

    engine::GameObject* arenaObject = world->CreateObject("Arena");
    // Stays inactive until Begin, so the fields below are filled in before the arena starts to
    // run.
    arenaObject->SetActive(false);
    arena = arenaObject->AddComponent<ArenaManager>();
    arena->mobSpawner = spawner;
    arena->levelGenerator = generator;
    arena->itemDatabase = items.get();
    arena->resourceDropSettings.push_back({&ore, 1.0f, 1, 3, false, 0});
  }

  void Begin() { arena->gameObject().SetActive(true); }

  InstantKiller* Killer() {
    auto* killer = world->CreateObject("Killer")->AddComponent<InstantKiller>();
    killer->arena = arena;
    return killer;
  }

  int Posts() const {
    int n = 0;
    // rfind with position 0 matches only a prefix, and the comparison adds 1 or 0 to the count.
    for (const std::string& call : cloud->calls) n += call.rfind("ReportScore", 0) == 0;
    return n;
  }
  int Events(const std::string& name) const {
    int n = 0;
    for (const auto& e : analytics->events) n += e.name == name;
    return n;
  }
  // Steps until the state is reached or the seconds run out.
  bool StepUntil(State state, float seconds, float dt = 0.1f) {
    // The state is tested before each step, so one already reached costs no frame. With dt 0.1, a
    // limit of 6 seconds allows about 60 frames.
    for (float t = 0; t < seconds; t += dt) {
      if (arena->currentState == state) return true;
      Step(1, dt);
    }
    // Catches a state reached by the very last step, which the loop had no turn left to test.
    return arena->currentState == state;
  }
  static bool Ending(State s) { return s == State::ArenaComplete || s == State::GameOver || s == State::Retreating; }
};

// The enemy count is the wave number plus 2 until it stops at 18: wave 11 gives 13, wave 16 gives
// 18 and wave 17 still 18. The arena is not begun here, so the formulas must work on an inactive
// object.
TEST_F(ArenaTest, WaveNumbersFollowTheGrowthAndStayInRange) {
  struct Case {
    int wave;
    int count;
    int64_t gold;
  } cases[] = {{1, 3, 25}, {2, 4, 28}, {3, 5, 30}, {5, 7, 74}, {10, 12, 118}, {11, 13, 65}, {16, 18, 0}, {17, 18, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    const auto n = arena->ComputeWaveNumbers(c.wave);
    EXPECT_EQ(n.count, c.count);
    // Zero marks a row with no gold to check, as for waves 16 and 17, which pin just the count.
    if (c.gold) {
      EXPECT_EQ(arena->WaveGold(c.wave), c.gold);
    }
  }
  for (int w = 1; w <= 1000; ++w) {
    const auto n = arena->ComputeWaveNumbers(w);
    ASSERT_TRUE(std::isfinite(n.health) && std::isfinite(n.damage) && std::isfinite(n.size)) << w;
    ASSERT_LE(n.size, ArenaManager::MaxSizeFactor);
    ASSERT_GE(arena->WaveGold(w), 0);
    ASSERT_LE(arena->WaveGold(w), ArenaManager::MaxWaveGold);
  }
  // The loop proves the cap is not passed; this proves that it is reached.
  EXPECT_EQ(arena->WaveGold(1000), ArenaManager::MaxWaveGold);
}

// Before a wave starts, currentWave holds the one before it, so a start at 11 reads 10 during the
// opening break and 11 once fighting begins.
TEST_F(ArenaTest, AStartWaveOfElevenShowsTenAndFightsEleven) {
  game::GameManager::ArenaStartingWave = 11;
  Begin();
  Step();
  EXPECT_EQ(arena->currentWave, 10);
  // The requested start is used up by one run; the next would begin at wave 1 again.
  EXPECT_EQ(game::GameManager::ArenaStartingWave, 1);
  EXPECT_EQ(arena->currentState, State::PreWave);
  ASSERT_TRUE(StepUntil(State::WaveInProgress, 6));
  EXPECT_EQ(arena->currentWave, 11);
}

TEST_F(ArenaTest, ABossWaveSpawnsOnePromotedBossWithoutEliteAffixes) {
  game::GameManager::ArenaStartingWave = 5;
  spawner->arenaEliteChance = 1;  // the boss is drawn as an elite and must lose its affixes
  Begin();
  ASSERT_TRUE(StepUntil(State::WaveInProgress, 6));
  // The formula gives 7 enemies for wave 5, but a boss wave puts a single one in the list.
  ASSERT_EQ(arena->currentWaveEnemies.size(), 1u);
  auto* mob = arena->currentWaveEnemies[0]->GetComponent<game::MobController>();
  ASSERT_NE(mob, nullptr);
  EXPECT_TRUE(mob->isBoss);
  EXPECT_FALSE(mob->isElite);
  EXPECT_TRUE(mob->activeAffixes.empty());
  EXPECT_NE(mob->chosenAbility, game::BossAbilityType::None);
  // The tracker has to be on the boss too, as on a mob whose death the wave counts.
  EXPECT_NE(mob->GetComponent<game::EnemyDeathTracker>(), nullptr);
  EXPECT_EQ(arena->enemiesRemainingInWave, 1);
}

// With every spawn returning null there is no enemy whose death could end the wave, so the arena
// must notice by itself that nothing is left. The wave still counts towards the record.
TEST_F(ArenaTest, AWaveWhoseSpawnsAllFailCountsAsCleared) {
  spawnFails = true;
  Begin();
  ASSERT_TRUE(StepUntil(State::WaveInProgress, 6));
  ASSERT_TRUE(StepUntil(State::WaveComplete, 2));
  EXPECT_EQ(arena->currentWave, 1);
  EXPECT_EQ(ArenaManager::highestWaveRecord, 1);
}

// The killer can empty the enemy list between two spawns. An empty list must not complete the wave
// while more enemies are due, so two short frames in it is still in progress.
TEST_F(ArenaTest, AnEnemyKilledAtOnceDoesNotEndAWaveStillSpawning) {
  Begin();
  Killer();
  ASSERT_TRUE(StepUntil(State::WaveInProgress, 6, 0.05f));
  Step(2, 0.05f);
  EXPECT_EQ(arena->currentState, State::WaveInProgress);
  ASSERT_TRUE(StepUntil(State::WaveComplete, 2, 0.05f));
  EXPECT_EQ(arena->currentWave, 1);
}

// The result is currentWave minus 1, also in the break after a cleared wave: wave 7 is done and
// recorded, yet the event says 6. The record keeps the 7 it got when the wave was cleared.
TEST_F(ArenaTest, DeathInTheBreakAfterWaveSevenReportsSixAndRecordsNothingNew) {
  game::GameManager::ArenaStartingWave = 7;
  Begin();
  Killer();
  ASSERT_TRUE(StepUntil(State::WaveComplete, 20));
  EXPECT_EQ(ArenaManager::highestWaveRecord, 7);
  // Counted before the death, so the last check sees just the posts that the death itself would
  // add.
  const int posts = Posts();
  world->Destroy(hero);
  Step(2);  // the hero goes at the end of the first frame; the watch sees it in the next
  EXPECT_EQ(arena->currentState, State::GameOver);
  ASSERT_EQ(Events("level_finished"), 1);
  EXPECT_NE(analytics->events.back().json.find("\"wave\":6"), std::string::npos) << analytics->events.back().json;
  EXPECT_EQ(ArenaManager::highestWaveRecord, 7);
  EXPECT_EQ(Posts(), posts);
}

TEST_F(ArenaTest, RetreatInTheFirstBreakOpensNoChestAndDuringWaveOneOpensAnEmptyOne) {
  Begin();
  Step();
  arena->InitiateRetreat();
  EXPECT_EQ(arena->currentState, State::Retreating);
  EXPECT_FALSE(chest->isOpened);
  arena->SetGameOver();  // a later death changes nothing
  EXPECT_EQ(arena->currentState, State::Retreating);
  EXPECT_EQ(Events("level_finished"), 0);

  // Rebuilds the whole fixture within one test for the second case. The pointers now refer to the
  // new world, and the framework's closing TearDown clears this second one.
  TearDown();
  SetUp();
  Begin();
  ASSERT_TRUE(StepUntil(State::WaveInProgress, 6));
  // Gives the wave a few frames to spawn, so the retreat has living enemies to remove.
  Step(3, 0.1f);
  const size_t alive = arena->currentWaveEnemies.size();
  ASSERT_GT(alive, 0u);
  arena->InitiateRetreat();
  EXPECT_TRUE(chest->isOpened);
  EXPECT_FALSE(chest->HasPendingRewards());
  EXPECT_TRUE(arena->currentWaveEnemies.empty());
  EXPECT_EQ(arena->enemiesRemainingInWave, 0);
  // Wave 1 was under way but not cleared, so there is nothing to record.
  EXPECT_EQ(ArenaManager::highestWaveRecord, 0);
}

// The second arena gets a spawner and an item database but no level generator. One missing part is
// enough to end its run, without an analytics event and without opening the chest.
TEST_F(ArenaTest, MissingDependenciesEndTheRunSilently) {
  engine::GameObject* bare = world->CreateObject("BareArena");
  bare->SetActive(false);
  auto* lonely = bare->AddComponent<ArenaManager>();
  lonely->mobSpawner = spawner;
  lonely->itemDatabase = items.get();
  bare->SetActive(true);
  Step();
  EXPECT_EQ(lonely->currentState, State::GameOver);
  EXPECT_FALSE(lonely->dependenciesReady);
  EXPECT_EQ(Events("level_finished"), 0);
  EXPECT_FALSE(chest->isOpened);
}

TEST_F(ArenaTest, ASecondArenaLeavesTheInstanceToTheFirst) {
  // The fixture's arena must become active first, since the first to do so holds the instance.
  Begin();
  auto* second = world->CreateObject("Second")->AddComponent<ArenaManager>();
  EXPECT_EQ(ArenaManager::Instance(), arena);
  EXPECT_NE(second, arena);
}

// Waves 1 to 1000 with every enemy killed at once: one ending, every number in range, a bounded
// chest, and one save and one leaderboard post per new record.
TEST_F(ArenaTest, AThousandWavesEndOnceWithEveryNumberInRange) {
  // Short breaks keep the number of frames for a thousand waves down.
  arena->breakDurationBetweenWaves = 1;
  arena->initialBreakDuration = 1;
  Begin();
  Killer();
  int endings = 0, saves = 0, bossWaves = 0, lastWave = 0;
  int64_t lastGold = 0;
  State last = State::Idle;
  // Taken after the start, so anything stored while the arena starts up is not counted as a save.
  std::string stored = StoredLocal();
  // A mob can be both elite and boss, so the bound multiplies both scales with the largest wave
  // growth.
  const float maxScale = ArenaManager::MaxSizeFactor * spawner->eliteScaleMultiplier * spawner->bossScaleMultiplier;
  // The frame limit is 200000 times 0.25, or 50000 simulated seconds. That is 50 per wave, and a
  // run that gets stuck fails at the check after the loop and does not hang.
  for (int frame = 0; frame < 200000 && arena->currentState != State::ArenaComplete; ++frame) {
    Step(1, 0.25f);
    const State now = arena->currentState;
    // Counts the step from a running state into an ending one, so staying in an ending is not
    // counted again.
    if (Ending(now) && !Ending(last)) ++endings;
    last = now;
    // Detects a save by its changed text. Two saves in one frame would count as one, and a save of
    // equal text would not count.
    if (std::string s = StoredLocal(); s != stored) {
      ++saves;
      stored = std::move(s);
    }
    if (arena->currentWave != lastWave) {
      // Waves must come one by one; a jump between two frames fails here.
      ASSERT_EQ(arena->currentWave, lastWave + 1);
      lastWave = arena->currentWave;
      bossWaves += arena->IsBossWave(lastWave);
    }
    // Gold may only grow while the chest is closed. Opening it pays the gold out, so the
    // comparison stops there.
    if (!chest->isOpened) {
      ASSERT_GE(chest->accumulatedGold, lastGold);
      lastGold = chest->accumulatedGold;
    }
    ASSERT_LE(chest->accumulatedGold, game::ChestController::MaxPendingGold);
    ASSERT_LE(chest->accumulatedRewards.size(), game::ChestController::MaxPendingItems);
    // The fixture sets up one resource, so repeated drops have to share a single entry.
    ASSERT_LE(chest->accumulatedResources.size(), 1u);
    for (const auto& item : chest->accumulatedRewards) ASSERT_LE(item.level, ArenaManager::MaxRewardItemLevel);
    for (const auto& entry : arena->currentWaveEnemies)
      if (engine::GameObject* go = entry.Get()) {
        const auto* mob = go->GetComponent<game::MobController>();
        ASSERT_TRUE(std::isfinite(mob->maxHP) && std::isfinite(mob->damage));
        // The small margin allows for float rounding when the factors are multiplied.
        ASSERT_LE(go->transform().localScale().x, maxScale + 1e-3f);
      }
  }
  ASSERT_EQ(arena->currentState, State::ArenaComplete);
  EXPECT_EQ(arena->currentWave, 1000);
  // One wave in five is a boss wave, and 1000 / 5 = 200.
  EXPECT_EQ(bossWaves, 200);
  EXPECT_EQ(ArenaManager::highestWaveRecord, 1000);
  EXPECT_EQ(game::VoziDAZ::GetInt(ArenaManager::HighestWaveKey, 0), 1000);
  // A run from wave 1 beats the record with each cleared wave, so 1000 waves make 1000 saves and
  // as many posts.
  EXPECT_EQ(saves, 1000);
  EXPECT_EQ(Posts(), 1000);
  EXPECT_EQ(cloud->bestScores[game::LeaderboardManager::LeaderboardArena], 1000);
  EXPECT_TRUE(chest->isOpened);
  EXPECT_FALSE(chest->HasPendingRewards());
  int64_t paid = 0;
  // Adds up the gold lying in the world. It equals the chest's limit, so the run filled the chest
  // and the payout lost none of it.
  for (auto* gold : world->FindAll<game::GoldController>()) paid += gold->amount;
  EXPECT_EQ(paid, game::ChestController::MaxPendingGold);

  // The hero dying after the last wave turns nothing into a defeat.
  world->Destroy(hero);
  arena->SetGameOver();
  Step(10, 0.25f);
  EXPECT_EQ(arena->currentState, State::ArenaComplete);
  EXPECT_EQ(endings, 1);
  EXPECT_EQ(Events("level_finished"), 0);
  EXPECT_EQ(ArenaManager::highestWaveRecord, 1000);
}

}  // namespace
