// One frame of a Medium level with 100 live enemies chasing the hero: their target searches,
// grid refreshes and A* searches every 0.5 s each, separation queries every frame, and the rest of
// their frame steps, with physics. Enemies come from the game's enemy template through the
// spawner. "staggered" spawns them 0.1 s apart as zones do, so their re-plans spread over the
// half second; "aligned" makes them all in one frame, so every re-plan falls in the same frame
// (the worst frame is reported as a counter, and so is the process's peak memory).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/characters/Player/PlayerSpawn.hpp"
#include "game/core/GameManager.hpp"
#include "game/content/EnemyTemplates.hpp"
#include "game/enemies/MobController.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/world/BattleLevelSetup.hpp"
#include "game/world/SpawnZone.hpp"
#include "game/world/ZoneManager.hpp"
#include "bench/PeakMemory.hpp"

namespace {

constexpr int kEnemies = 100;
constexpr float kFrame = 1.0f / 60.0f;

void BM_EnemyFrame(benchmark::State& state) {
  const bool staggered = state.range(0) != 0;
  const auto dir = std::filesystem::temp_directory_path() / "riftwarden-bench-enemies";
  std::filesystem::create_directories(dir);
  engine::PreferencesStore::Open(dir / "preferences.json");
  engine::PreferencesStore::SetInt("LocationLevel", 4);
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  game::GameManager::CurrentGameMode = game::GameMode::Expedition;
  game::GameManager::IsNextLevelArena = false;
  double worstFrameMs = 0;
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
    generator->GenerateLevel();
    hero->transform().SetPosition(generator->PlayerSpawnPoint);

    auto* spawner = world.CreateObject("MobSpawner")->AddComponent<game::MobSpawner>();
    spawner->mobPrefab = game::EnemyTemplates::EnemyPath;
    spawner->obstacleTilemaps = game::BattleLevelSetup::PathingObstacles(*generator);
    spawner->spawnDelayBetweenEnemies = staggered ? 0.1f : 0.0f;
    world.Step(kFrame);

    // The enemies stand on floor cells away from the hero, all hunting it.
    const auto& cells = generator->groundPositions.cells();
    auto zone = std::make_shared<game::SpawnZone>();
    zone->eliteSpawnChance = 0;
    const engine::Vector3 start = hero->transform().position();
    for (size_t i = 0; i < cells.size() && zone->spawnPoints.size() < kEnemies; i += 7) {
      engine::Vector3 at{static_cast<float>(cells[i].x) + 0.5f, static_cast<float>(cells[i].y) + 0.5f, 0};
      if (engine::Vector3::Distance(at, start) < 12) continue;
      engine::GameObject* point = world.CreateObject("SpawnPoint");
      point->transform().SetPosition(at);
      zone->spawnPoints.emplace_back(point);
    }
    zone->actualEnemyCount = kEnemies;
    bool spawned = false;
    if (staggered) {
      spawner->SpawnEnemiesInZone(zone, [&](int) { spawned = true; });
      while (!spawned) world.Step(kFrame);
    } else {
      // All in one frame: the zone routine waits 0 s between enemies, which is one frame each,
      // so these are made by hand.
      for (int i = 0; i < kEnemies; ++i) {
        engine::GameObject* point = zone->spawnPoints[static_cast<size_t>(i) % zone->spawnPoints.size()].Get();
        engine::GameObject* enemy = world.Instantiate(spawner->mobPrefab, point->transform().position());
        game::MobSpawner::spawnedMobs.emplace_back(enemy);
        enemy->GetComponent<game::MobController>()->obstacleTilemaps = spawner->obstacleTilemaps;
      }
    }
    for (auto& ref : game::MobSpawner::spawnedMobs)
      if (ref)
        if (auto* mob = ref->GetComponent<game::MobController>()) {
          mob->detectionRange = 200;
          mob->aggroDuration = 1e6f;
        }
    world.Step(kFrame);

    int frame = 0;
    size_t hop = 0;
    for (auto _ : state) {
      // The hero moves on every 3 s, so the enemies keep chasing instead of standing in battle.
      if (++frame % 180 == 0) {
        state.PauseTiming();
        hop = (hop + 997) % cells.size();
        hero->transform().SetPosition({static_cast<float>(cells[hop].x) + 0.5f, static_cast<float>(cells[hop].y) + 0.5f, 0});
        state.ResumeTiming();
      }
      auto t0 = std::chrono::steady_clock::now();
      world.Step(kFrame);
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      worstFrameMs = std::max(worstFrameMs, ms);
    }
    int live = 0, walking = 0;
    for (auto& ref : game::MobSpawner::spawnedMobs)
      if (ref) {
        ++live;
        if (!ref->GetComponent<game::MobController>()->currentPath.empty()) ++walking;
      }
    state.counters["enemies"] = live;
    state.counters["walking"] = walking;
    state.counters["worst_frame_ms"] = worstFrameMs;
    double nodes = 0;
    for (auto& ref : game::MobSpawner::spawnedMobs)
      if (ref)
        if (auto* mob = ref->GetComponent<game::MobController>(); mob && mob->grid) {
          nodes = static_cast<double>(mob->grid->GetNodes().size());
          break;
        }
    state.counters["grid_nodes"] = nodes;
    state.counters["peak_rss_mb"] = bench::PeakResidentMegabytes();
  }
  game::MobSpawner::Reset();
  engine::SceneManager::ResetRegistry();
  engine::PreferencesStore::Reset();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_EnemyFrame)->Arg(1)->Arg(0)->ArgName("staggered")->Unit(benchmark::kMillisecond)->MinTime(3);
