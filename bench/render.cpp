// Cost of drawing the world with the software renderer at the window's size: plain sprites, and a drawn battle.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/PeakMemory.hpp"
#include "bench/support/BattleBench.hpp"
#include "engine/backend/headless/NullRenderDevice.hpp"
#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/FakeGameServices.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/UserData.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/render/TilemapRenderer.hpp"
#include "engine/ui/UiModule.hpp"
#include "game/content/Content.hpp"
#include "game/content/EnemyTemplates.hpp"
#include "game/content/GameInfo.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/core/GameManager.hpp"
#include "game/enemies/MobController.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/world/LevelGenerator.hpp"

namespace {

using namespace engine;

// 2,000 16x16 sprites spread over a 1280x720 view at 64 px per unit, a few textures, mixed
// orders and depths: roughly a crowded battle.
void BM_Draw2000Sprites(benchmark::State& state) {
  auto device = SdlRenderDevice::CreateOffscreen(1280, 720);
  if (!device) {
    state.SkipWithError("no offscreen software renderer");
    return;
  }
  {
    World world;
    auto* module = world.AddModule<RenderModule>(device.get());
    module->pixelPerfect = true;
    GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 5.625f;

    std::vector<SpritePtr> sprites;
    for (int i = 0; i < 8; ++i) {
      auto texture = Texture::Solid(16, 16, Color32(static_cast<uint8_t>(30 * i), 120, 200, 255));
      for (int y = 0; y < 16; y += 3) texture->SetPixel32(i, y, {0, 0, 0, 0});
      sprites.push_back(Sprite::Whole(texture));
    }
    uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < 2000; ++i) {
      GameObject* go = world.CreateObject("Sprite");
      float x = (next() % 2000) / 100.0f - 10, y = (next() % 1125) / 100.0f - 5.625f;
      go->transform().SetPosition({x, y, y * 0.01f});
      auto* r = go->AddComponent<SpriteRenderer>();
      r->sprite = sprites[static_cast<size_t>(i) % sprites.size()];
      r->sortingOrder = static_cast<int>(next() % 4);
      if (state.range(0)) {
        r->flipX = i % 3 == 0;
        if (i % 5 == 0) r->color = Color{1, 0.8f, 0.8f, 1};
      }
    }
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    state.counters["drawn"] = module->lastFrame().drawn;
  }
  TextureCache::Reset();
}
// 0: plain sprites; 1: a third flipped and a fifth tinted.
BENCHMARK(BM_Draw2000Sprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The engine's share of the same frame: gathering, culling, sorting and the draw calls, on a
// device that draws nothing.
void BM_Gather2000Sprites(benchmark::State& state) {
  NullRenderDevice device(1280, 720);
  {
    World world;
    world.AddModule<RenderModule>(&device);
    GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 5.625f;
    auto sprite = Sprite::Whole(Texture::Solid(16, 16, {200, 120, 40, 255}));
    for (int i = 0; i < 2000; ++i) {
      GameObject* go = world.CreateObject("Sprite");
      float x = (i * 37 % 2000) / 100.0f - 10, y = (i * 53 % 1125) / 100.0f - 5.625f;
      go->transform().SetPosition({x, y, y * 0.01f});
      go->AddComponent<SpriteRenderer>()->sprite = sprite;
    }
    for (auto _ : state) world.Step(1.0f / 60);
  }
}
BENCHMARK(BM_Gather2000Sprites)->Unit(benchmark::kMillisecond);

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Brackets the render module (priority 800): the first notes the thread's CPU time before it
// draws, the second after it presented, so a frame's drawing is measured apart from its logic.
struct DrawClock {
  double started = 0;
  std::vector<double> frames;
};
class DrawClockStart : public WorldModule {
 public:
  explicit DrawClockStart(DrawClock* clock) : clock_(clock) {}
  int Priority() const override { return 799; }
  void OnRender(World&) override { clock_->started = ThreadCpuMs(); }

 private:
  DrawClock* clock_;
};
class DrawClockStop : public WorldModule {
 public:
  explicit DrawClockStop(DrawClock* clock) : clock_(clock) {}
  int Priority() const override { return 801; }
  void OnRender(World&) override { clock_->frames.push_back(ThreadCpuMs() - clock_->started); }

 private:
  DrawClock* clock_;
};

// A drawn battle as the player sees it at 1280x720 with the software renderer: the real game
// started in a throwaway user folder, an expedition's Medium level (its five tilemaps), the
// battle's HUD, minimap and canvases, and 100 enemies of the eight kinds standing on the floor in
// view around the hero (their AI off, so the crowd stays on screen; their animators run), the
// tutorial finished. Reports
// the thread's CPU time of the drawing per frame (average, 99th percentile, worst) and the
// process's peak memory.
void BM_DrawBattle(benchmark::State& state) {
  const int enemies = static_cast<int>(state.range(0));
  const auto dir = benchsupport::StartThrowawayGame("render");
  DrawClock clock;
  {
    auto device = SdlRenderDevice::CreateOffscreen(1280, 720);
    if (!device) {
      state.SkipWithError("no offscreen software renderer");
      return;
    }
    World world;
    auto* module = world.AddModule<RenderModule>(device.get());
    module->pixelPerfect = true;  // as the game's window draws
    UiModule::Install(world);
    game::RegisterContent();
    world.scenes().LoadSceneImmediate(game::kFirstScene);
    world.StepFrames(30);
    benchsupport::FinishTutorial();
    PreferencesStore::SetInt(game::LevelGenerator::LocationLevelKey, 4);  // past the Small levels
    game::GameManager::SetExpeditionMode();
    game::GameManager::instance()->LoadBattleScene();
    for (int i = 0; i < 600 && world.scenes().ActiveSceneName() != "Battle"; ++i) world.Step(1.0f / 60);
    world.StepFrames(60);
    auto* generator = world.FindFirst<game::LevelGenerator>();
    GameObject* hero = world.FindWithTag("Player");
    if (world.scenes().ActiveSceneName() != "Battle" || !generator || !hero ||
        generator->mapSize != game::LevelGenerator::MapSize::Medium) {
      state.SkipWithError("the Medium battle did not load");
      return;
    }
    if (const std::string failed = benchsupport::PlaceEnemiesInView(world, enemies); !failed.empty()) {
      state.SkipWithError(failed.c_str());
      return;
    }
    world.StepFrames(60);
    world.AddModule<DrawClockStart>(&clock);
    world.AddModule<DrawClockStop>(&clock);
    for (auto _ : state) world.Step(1.0f / 60);
    int cells = 0, maps = 0, chunks = 0;
    double composed = 0;
    for (TilemapRenderer* r : world.FindAll<TilemapRenderer>()) {
      cells += r->lastDrawnCells();
      chunks += r->lastDrawnChunks();
      composed += static_cast<double>(r->chunksComposed());
      ++maps;
    }
    state.counters["chunk_draws"] = chunks;
    state.counters["chunks_composed"] = composed;
    state.counters["tilemaps"] = maps;
    state.counters["tile_draws"] = cells;
    state.counters["renderers_drawn"] = module->lastFrame().drawn;
    state.counters["enemies"] = enemies;
  }
  if (!clock.frames.empty()) {
    std::vector<double> sorted = clock.frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["avg_ms"] = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    state.counters["worst_ms"] = sorted.back();
  }
  state.counters["peak_rss_mb"] = bench::PeakResidentMegabytes();
  GameServices::SetInstance(nullptr);
  StaticState::ResetAll();
  game::RegisterGameNames();
  TextureCache::Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DrawBattle)->Arg(100)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
