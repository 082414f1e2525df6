// One whole level generation per preset (Small, Medium, Large, Arena) with the game's layers,
// biomes, chests and zones. A Medium level must take under 30 ms: it runs inside one frame at the
// start of a battle.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/ScratchFolder.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/characters/Player/PlayerSpawn.hpp"
#include "game/core/GameManager.hpp"
#include "game/items/Items/ChestController.hpp"
#include "game/world/BattleLevelSetup.hpp"
#include "game/world/ZoneManager.hpp"

namespace {

// Sets up a scratch preferences file and a bare Battle scene with a hero, spawn point, zone
// manager and generator, lets one world step run the generator's first level, then switches to the
// requested preset. Each timed pass covers GenerateLevel alone; clearing chests and reseeding
// happen while the timer is paused. The game mode, preferences, scene registry and random seeds
// are process-wide, so they are set before use, and the registry and preferences are reset once
// the world is gone.
void BM_GenerateLevel(benchmark::State& state) {
  const auto dir = bench::ScratchFolder("level");
  std::filesystem::create_directories(dir);
  engine::PreferencesStore::Open(dir / "preferences.json");
  engine::PreferencesStore::SetInt("LocationLevel", 4);
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  // A negative argument selects the arena; 0, 1 and 2 are cast to MapSize further down.
  const bool arena = state.range(0) < 0;
  game::GameManager::CurrentGameMode = arena ? game::GameMode::Arena : game::GameMode::Expedition;
  game::GameManager::IsNextLevelArena = arena;
  {
    engine::World world;
    engine::SceneManager::Register("Battle", [](engine::World&) {});
    world.scenes().LoadSceneImmediate("Battle");
    engine::GameObject* hero = world.CreateObject("Hero");
    hero->tag = "Player";
    auto* spawn = world.CreateObject("PlayerSpawn")->AddComponent<game::PlayerSpawn>();
    spawn->player = hero;
    auto* zones = world.CreateObject("ZoneManager")->AddComponent<game::ZoneManager>();
    game::LevelGenerator* generator = game::BattleLevelSetup::Create(world);
    generator->playerSpawn = spawn;
    generator->zoneManager = zones;
    generator->currentBiome = generator->biomes.front();
    world.Step(1.0f / 60.0f);  // the generator's own first level, sized by the stored level
    // Has to follow the step above, whose first level takes its size from the stored level. An
    // arena run leaves mapSize as it is.
    if (!arena) generator->mapSize = static_cast<game::LevelGenerator::MapSize>(state.range(0));
    generator->ApplyZonePreset();

    uint32_t seed = 1;
    for (auto _ : state) {
      state.PauseTiming();
      // Chests from the previous pass would otherwise pile up from one iteration to the next; the
      // step after this runs a frame without them before timing resumes.
      for (auto* chest : world.FindAll<game::ChestController>(true)) world.Destroy(&chest->gameObject());
      world.Step(1.0f / 60.0f);
      // Incremented before use, so the first pass runs with seed 2, the second with 3. Layouts
      // differ between passes, yet a rerun meets the same sequence.
      engine::Random::Seed(++seed);
      engine::ShuffleRandom::Seed(seed);
      state.ResumeTiming();
      generator->GenerateLevel();
    }
    // Both counters describe the last level generated, not an average over the passes.
    state.counters["floor"] = static_cast<double>(generator->groundPositions.size());
    state.counters["zones"] = static_cast<double>(zones->zones.size());
  }
  engine::SceneManager::ResetRegistry();
  engine::PreferencesStore::Reset();
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_GenerateLevel)->Arg(0)->Arg(1)->Arg(2)->Arg(-1)->ArgName("preset")->Unit(benchmark::kMillisecond);
