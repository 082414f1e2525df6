// Frames of a Medium level with live enemies around the hero: their target searches, grid
// refreshes and A* searches (each enemy every 0.5 s), the separation step every frame, the rest of
// their frame steps, and physics. Enemies come from the game's enemy template through the spawner
// and keep the template's detection range, so only those near the hero hunt it, as in play. The
// sweep runs 10 to 200 enemies; "staggered" spawns them 0.1 s apart as zones do, "aligned" makes
// them all in one frame. Each case steps a fixed number of frames and reports the thread's CPU
// time per frame: average, 99th percentile and worst (and the process's peak memory).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/ScratchFolder.hpp"
#include "bench/PeakMemory.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/allies/BaseCalledMob.hpp"
#include "game/characters/Player/PlayerSpawn.hpp"
#include "game/content/AllyTemplates.hpp"
#include "game/content/EffectTemplates.hpp"
#include "game/content/EnemyTemplates.hpp"
#include "game/core/GameManager.hpp"
#include "game/enemies/MobController.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/world/BattleLevelSetup.hpp"
#include "game/world/SpawnZone.hpp"
#include "game/world/ZoneManager.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 1800;  // 30 s of play per case

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Archer allies fighting beside the hero, for the mixed case, set up as a summon sets them up;
// returns how many were placed. They outlive the run (a huge health), as the enemies around them.
int PlaceAllies(engine::World& world, const game::MobSpawner& spawner, engine::Vector3 near, int count) {
  game::AllyTemplates::Register();
  game::EffectTemplates::Register();  // the hit sparks and shots the fight makes, as in play
  // The enemies outlive the allies' shots, so the case keeps the 100 enemies of the plain one.
  for (auto& ref : game::MobSpawner::spawnedMobs)
    if (ref)
      if (auto* mob = ref->GetComponent<game::MobController>()) mob->maxHP = mob->hp = 1e9f;
  engine::GameObject* hero = world.FindWithTag("Player");
  int placed = 0;
  for (int i = 0; i < count; ++i) {
    // On a free cell, as a summon places them (MobSpawner::FindValidSpawnPointNearPlayer): an ally
    // made inside a wall stays stuck there, and the physics engine works at it every step.
    engine::Vector3 at = near;
    for (int attempt = 0; attempt < 10; ++attempt) {
      const engine::Vector2 offset = engine::Random::InsideUnitCircle() * 1.5f;
      const engine::Vector3 point = near + engine::Vector3{offset.x, offset.y, 0};
      if (spawner.IsSpawnPointWalkable(point)) {
        at = point;
        break;
      }
    }
    engine::GameObject* go = world.Instantiate(game::AllyTemplates::ClassPathPrefix + std::string("Archer"), at);
    auto* ally = go ? go->GetComponent<game::BaseCalledMob>() : nullptr;
    if (!ally) continue;
    ally->allyTypeId = "archer";
    ally->maxHP = 1e9f;
    ally->detectionRadius = 8;
    ally->player = hero;
    ally->ReInitialize();
    ++placed;
  }
  return placed;
}

void BM_EnemyFrame(benchmark::State& state) {
  const int enemies = static_cast<int>(state.range(0));
  const bool staggered = state.range(1) != 0;
  const int allies = static_cast<int>(state.range(2));
  const auto dir = bench::ScratchFolder("enemies");
  std::filesystem::create_directories(dir);
  engine::PreferencesStore::Open(dir / "preferences.json");
  engine::PreferencesStore::SetInt("LocationLevel", 4);
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  game::GameManager::CurrentGameMode = game::GameMode::Expedition;
  game::GameManager::IsNextLevelArena = false;
  std::vector<double> frameMs;
  frameMs.reserve(kFrames);
  // Both streams are seeded before the first step (the generator's own start already draws from
  // them), so every run plays the same battle.
  engine::Random::Seed(3);
  engine::ShuffleRandom::Seed(3);
  {
    engine::World world;
    world.AddModule<engine::PhysicsModule>();
    engine::SceneManager::Register("Battle", [](engine::World&) {});
    world.scenes().LoadSceneImmediate("Battle");
    game::EnemyTemplates::Register();

    engine::GameObject* hero = world.CreateObject("Hero");
    hero->tag = "Player";
    hero->layer = engine::LayerMask::NameToLayer("Player");
    hero->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    hero->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    auto* spawn = world.CreateObject("PlayerSpawn")->AddComponent<game::PlayerSpawn>();
    spawn->player = hero;
    world.CreateObject("ZoneManager")->AddComponent<game::ZoneManager>();
    game::LevelGenerator* generator = game::BattleLevelSetup::Create(world);
    generator->playerSpawn = spawn;
    generator->currentBiome = generator->biomes.front();
    world.Step(kFrame);
    generator->mapSize = game::LevelGenerator::MapSize::Medium;
    generator->ApplyZonePreset();
    engine::Random::Seed(3);
    engine::ShuffleRandom::Seed(3);
    generator->GenerateLevel();
    const engine::Vector3 start = generator->PlayerSpawnPoint;
    hero->transform().SetPosition(start);

    auto* spawner = world.CreateObject("MobSpawner")->AddComponent<game::MobSpawner>();
    spawner->mobPrefab = game::EnemyTemplates::EnemyPath;
    spawner->obstacleTilemaps = game::BattleLevelSetup::PathingObstacles(*generator);
    spawner->spawnDelayBetweenEnemies = staggered ? 0.1f : 0.0f;
    world.Step(kFrame);

    // The enemies stand on every other floor cell from 3 units outwards, nearest first, so a crowd
    // of any size surrounds the hero as a zone's would.
    std::vector<engine::Vector3> floor;
    for (const auto& c : generator->groundPositions.cells())
      floor.push_back({static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f, 0});
    std::stable_sort(floor.begin(), floor.end(), [&](const engine::Vector3& a, const engine::Vector3& b) {
      return engine::Vector3::Distance(a, start) < engine::Vector3::Distance(b, start);
    });
    auto zone = std::make_shared<game::SpawnZone>();
    zone->eliteSpawnChance = 0;
    std::vector<engine::Vector3> hops;  // where the hero goes next: floor within 6 units
    for (size_t i = 0; i < floor.size(); ++i) {
      const float d = engine::Vector3::Distance(floor[i], start);
      if (d <= 6 && i % 5 == 0) hops.push_back(floor[i]);
      if (d < 3 || i % 2 != 0 || static_cast<int>(zone->spawnPoints.size()) >= enemies) continue;
      engine::GameObject* point = world.CreateObject("SpawnPoint");
      point->transform().SetPosition(floor[i]);
      zone->spawnPoints.emplace_back(point);
    }
    if (hops.empty()) hops.push_back(start);
    zone->actualEnemyCount = enemies;
    if (staggered) {
      bool spawned = false;
      spawner->SpawnEnemiesInZone(zone, [&](int) { spawned = true; });
      while (!spawned) world.Step(kFrame);
    } else {
      // All in one frame: the zone routine waits 0 s between enemies, which is one frame each,
      // so these are made by hand.
      for (int i = 0; i < enemies; ++i) {
        engine::GameObject* point = zone->spawnPoints[static_cast<size_t>(i) % zone->spawnPoints.size()].Get();
        engine::GameObject* enemy = world.Instantiate(spawner->mobPrefab, point->transform().position());
        game::MobSpawner::spawnedMobs.emplace_back(enemy);
        enemy->GetComponent<game::MobController>()->obstacleTilemaps = spawner->obstacleTilemaps;
      }
    }
    if (allies > 0 && PlaceAllies(world, *spawner, start, allies) < allies) {
      state.SkipWithError("allies could not be placed");
      return;
    }
    world.Step(kFrame);
    // The allies build their grids shortly after their set-up (at their start and again 0.1 s
    // after it); like the enemies' spawns, that happens before the measured frames (a player
    // summons them one at a time).
    if (allies > 0)
      for (int i = 0; i < 30; ++i) world.Step(kFrame);

    int frame = 0;
    size_t hop = 0;
    for (auto _ : state) {
      // The hero moves on every 3 s, so the enemies keep chasing instead of standing in battle.
      if (++frame % 180 == 0) {
        state.PauseTiming();
        hop = (hop + 7) % hops.size();
        hero->transform().SetPosition(hops[hop]);
        state.ResumeTiming();
      }
      const double t0 = ThreadCpuMs();
      world.Step(kFrame);
      frameMs.push_back(ThreadCpuMs() - t0);
    }
    int live = 0, hunting = 0;
    for (auto& ref : game::MobSpawner::spawnedMobs)
      if (ref) {
        ++live;
        if (ref->GetComponent<game::MobController>()->currentTarget) ++hunting;
      }
    state.counters["enemies"] = live;
    state.counters["hunting"] = hunting;
    int alliesLive = 0;
    for (game::BaseCalledMob* ally : world.FindAll<game::BaseCalledMob>())
      if (ally->IsAIRunning()) ++alliesLive;
    state.counters["allies_with_ai"] = alliesLive;
  }
  if (!frameMs.empty()) {
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["avg_ms"] = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    state.counters["worst_ms"] = sorted.back();
    state.counters["over_2ms_pct"] =
        100.0 * static_cast<double>(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), 2.0)) /
        static_cast<double>(sorted.size());
  }
  state.counters["peak_rss_mb"] = bench::PeakResidentMegabytes();
  game::MobSpawner::Reset();
  engine::SceneManager::ResetRegistry();
  engine::PreferencesStore::Reset();
  std::filesystem::remove_all(dir);
}

void Sweep(benchmark::internal::Benchmark* b) {
  for (int staggered : {1, 0})
    for (int enemies : {10, 30, 60, 100, 150, 200}) b->Args({enemies, staggered, 0});
  b->Args({100, 1, 20});  // the mixed case: 20 archer allies beside the hero
  b->ArgNames({"enemies", "staggered", "allies"});
}

}  // namespace

BENCHMARK(BM_EnemyFrame)->Apply(Sweep)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
