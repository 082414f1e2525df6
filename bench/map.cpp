// The map's per-frame costs: the fog reveal around a walking hero with its texture update, the map
// camera drawing a Medium level into its render texture, and the unit markers with 100 enemies.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/ScratchFolder.hpp"
#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/TextureCache.hpp"
#include "game/characters/Player/PlayerSpawn.hpp"
#include "game/core/GameManager.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/world/BattleLevelSetup.hpp"
#include "game/world/MapContent.hpp"
#include "game/world/MapController.hpp"
#include "game/world/ZoneManager.hpp"

namespace {

// A Battle scene with a hero and the map; a Medium level when asked.
struct MapScene {
  std::filesystem::path dir = bench::ScratchFolder("map");
  engine::World world;
  engine::GameObject* hero = nullptr;
  game::MapController* map = nullptr;

  explicit MapScene(bool level) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    std::filesystem::create_directories(dir);
    engine::PreferencesStore::Open(dir / "preferences.json");
    engine::PreferencesStore::SetInt("LocationLevel", 4);  // a Medium level
    game::GameManager::CurrentGameMode = game::GameMode::Expedition;
    game::MapController::Reset();
    engine::SceneManager::Register("Battle", [](engine::World&) {});
    world.scenes().LoadSceneImmediate("Battle");
    hero = world.CreateObject("Hero");
    hero->tag = "Player";
    map = game::MapContent::Build(world);
    if (level) {
      engine::Random::Seed(4);
      engine::ShuffleRandom::Seed(4);
      auto* spawn = world.CreateObject("PlayerSpawn")->AddComponent<game::PlayerSpawn>();
      spawn->player = hero;
      world.CreateObject("ZoneManager")->AddComponent<game::ZoneManager>();
      game::LevelGenerator* generator = game::BattleLevelSetup::Create(world);
      generator->playerSpawn = spawn;
    }
    world.StepFrames(3, 1.0f / 60.0f);
  }
  ~MapScene() {
    game::MobSpawner::Reset();
    game::MapController::Reset();
    engine::SceneManager::ResetRegistry();
    engine::PreferencesStore::Reset();
    std::filesystem::remove_all(dir);
  }
};

// The hero walks a tenth of a unit a frame over the default fog (512 pixels over 100 units).
// 0: only the changed rows go into the texture; 1: every pixel is rewritten, for comparison;
// 2: changed rows plus the device upload of the software renderer.
void BM_FogRevealAndUpdate(benchmark::State& state) {
  MapScene scene(false);
  game::MapController& map = *scene.map;
  std::unique_ptr<engine::SdlRenderDevice> device;
  if (state.range(0) == 2) device = engine::SdlRenderDevice::CreateOffscreen(64, 64);
  float x = -40;
  for (auto _ : state) {
    x += 0.1f;
    if (x > 40) {
      x = -40;
      map.ResetFogData();
    }
    map.RevealFogAt({x, 0.0f});
    if (state.range(0) == 1) {
      std::vector<engine::Color32>& pixels = map.fogTexture->MutablePixels();
      for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = {0, 0, 0, map.fogTextureData[i]};
      map.fogTexture->Apply();
    } else {
      map.UploadFog();
    }
    if (device) benchmark::DoNotOptimize(map.fogTexture->DeviceTexture(*device));
  }
  engine::TextureCache::Reset();
}
BENCHMARK(BM_FogRevealAndUpdate)->Arg(0)->Arg(1)->Arg(2)->ArgName("upload")->Unit(benchmark::kMicrosecond);

// The map camera's draw of a Medium level into its 256 x 256 texture.
void BM_MapCameraRenderMedium(benchmark::State& state) {
  auto device = engine::SdlRenderDevice::CreateOffscreen(1280, 720);
  if (!device) {
    state.SkipWithError("no offscreen software renderer");
    return;
  }
  {
    MapScene scene(true);
    scene.world.AddModule<engine::RenderModule>(device.get());
    engine::Camera* camera = scene.map->mapCamera.Get();
    camera->transform().SetPosition({50, 50, -20});
    for (auto _ : state) camera->Render();
  }
  engine::TextureCache::Reset();
}
BENCHMARK(BM_MapCameraRenderMedium)->Unit(benchmark::kMillisecond);

// A refresh of the unit markers and the per-frame placement of them all, with 100 enemies.
void BM_MarkerUpdates100Units(benchmark::State& state) {
  {
    MapScene scene(false);
    std::vector<engine::GameObject*> units;
    for (int i = 0; i < 100; ++i) {
      engine::GameObject* unit = scene.world.CreateObject("Enemy");
      unit->tag = "Enemy";
      unit->transform().SetPosition({static_cast<float>(i % 10) * 2 - 10, static_cast<float>(i / 10) * 2 - 10, 0});
      game::MobSpawner::spawnedMobs.push_back(unit);
      units.push_back(unit);
    }
    scene.map->UpdateUnitMarkers();
    for (auto _ : state) {
      for (engine::GameObject* unit : units) {
        engine::Vector3 p = unit->transform().position();
        unit->transform().SetPosition({p.x + 0.01f, p.y, 0});
      }
      scene.map->UpdateUnitMarkers();
      scene.map->UpdateAllMarkerPositions();
    }
    state.counters["markers"] = static_cast<double>(scene.map->activeUnitMarkers.size());
  }
  engine::TextureCache::Reset();
}
BENCHMARK(BM_MarkerUpdates100Units)->Unit(benchmark::kMicrosecond);

}  // namespace
