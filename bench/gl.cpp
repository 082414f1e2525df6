// Frames of the real game in a window drawn by SDL's accelerated renderer (GL), as a player's
// desktop shows them: the hub, and a Medium battle with 100 enemies in view and the battle HUD.
// Needs a display: run it under `xvfb-run -a -s "-screen 0 1280x720x24"`. Without one (or when
// the window gets no accelerated renderer) every case skips and says why.
//
// Each frame is one world step (logic, drawing and the present) plus the window's event pump,
// stepped at 1/60 s. Reported per frame: the wall time (avg, p99, worst), the drawing's share of
// it (render module to present), the main thread's CPU time, and over the whole run the process's
// CPU use in percent of one core (the GL rasteriser's threads included) and its peak memory.
// The first arg 1 paces the loop as the game does (sleeps out the rest of 1/60 s); `fps` is then
// what a player sees and `cpu_pct` what the game costs the machine; 0 runs flat out. The second
// arg 0 gives every texture its own (no atlas pages), to show what the pages save.
//
// RIFTWARDEN_BENCH_SHOTS=<folder> saves the last frame of each case there as a PNG.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/PeakMemory.hpp"
#include "bench/support/BattleBench.hpp"
#include "engine/backend/sdl/SdlPlatform.hpp"
#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/core/World.hpp"
#include "engine/input/InputModule.hpp"
#include "engine/platform/FakeGameServices.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/UserData.hpp"
#include "engine/render/RenderModule.hpp"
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
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Brackets the render module (priority 800): drawing and the present, in wall time.
struct DrawClock {
  Clock::time_point started;
  double last = 0;
};
class DrawClockStart : public WorldModule {
 public:
  explicit DrawClockStart(DrawClock* clock) : clock_(clock) {}
  int Priority() const override { return 799; }
  void OnRender(World&) override { clock_->started = Clock::now(); }

 private:
  DrawClock* clock_;
};
class DrawClockStop : public WorldModule {
 public:
  explicit DrawClockStop(DrawClock* clock) : clock_(clock) {}
  int Priority() const override { return 801; }
  void OnRender(World&) override { clock_->last = Ms(Clock::now() - clock_->started); }

 private:
  DrawClock* clock_;
};

void Percentiles(benchmark::State& state, const std::string& name, std::vector<double> values) {
  if (values.empty()) return;
  std::sort(values.begin(), values.end());
  state.counters[name + "_avg"] = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
  state.counters[name + "_p99"] = values[std::min(values.size() - 1, values.size() * 99 / 100)];
  state.counters[name + "_worst"] = values.back();
}

// A 1280x720 window with an accelerated renderer and no vsync (the frame's own cost; the paced
// cases sleep as the game does); false (the state told why) when there is none.
bool OpenWindow(benchmark::State& state, SdlPlatform& platform) {
  // Without a display SDL falls back to its offscreen driver, which is no window: skip instead.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland)) {
    state.SkipWithError("needs a display (none here): run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
    return false;
  }
  SdlPlatform::Options options;
  options.title = "bench_gl";
  options.vsync = false;
  if (!platform.Init(options)) {
    state.SkipWithError("needs a display: the window could not be opened");
    return false;
  }
  if (!platform.device() || platform.device()->IsSoftware()) {
    state.SkipWithError("the window got no accelerated renderer");
    return false;
  }
  return true;
}

// The game started as a player past the tutorial, in a throwaway user folder, drawing into a real
// window. Returns false (the state told why) when there is no window with an accelerated renderer.
class GlGame {
 public:
  bool Open(benchmark::State& state, bool atlas) {
    dir_ = benchsupport::StartThrowawayGame("gl");

    if (!OpenWindow(state, platform_)) return false;
    platform_.device()->SetAtlas(atlas);
    world_ = std::make_unique<World>();
    render_ = world_->AddModule<RenderModule>(platform_.device());
    render_->pixelPerfect = true;  // as the game's window draws
    if (!world_->GetModule<InputModule>()) world_->AddModule<InputModule>();
    UiModule::Install(*world_);
    game::RegisterContent();
    world_->scenes().LoadSceneImmediate(game::kFirstScene);
    Step(30);
    benchsupport::FinishTutorial();
    return true;
  }

  // A Medium level with `enemies` of the eight kinds standing on the floor in view of the hero
  // (their AI off, so the crowd stays on screen; their animators run).
  bool EnterBattle(benchmark::State& state, int enemies) {
    World& world = *world_;
    PreferencesStore::SetInt(game::LevelGenerator::LocationLevelKey, 4);  // past the Small levels
    game::GameManager::SetExpeditionMode();
    game::GameManager::instance()->LoadBattleScene();
    for (int i = 0; i < 600 && world.scenes().ActiveSceneName() != "Battle"; ++i) Step(1);
    Step(60);
    auto* generator = world.FindFirst<game::LevelGenerator>();
    GameObject* hero = world.FindWithTag("Player");
    if (world.scenes().ActiveSceneName() != "Battle" || !generator || !hero ||
        generator->mapSize != game::LevelGenerator::MapSize::Medium) {
      state.SkipWithError("the Medium battle did not load");
      return false;
    }
    if (const std::string failed = benchsupport::PlaceEnemiesInView(world, enemies); !failed.empty()) {
      state.SkipWithError(failed.c_str());
      return false;
    }
    return true;
  }

  void Step(int frames) {
    for (int i = 0; i < frames && platform_.PumpEvents(*world_); ++i) world_->Step(1.0f / 60);
  }

  // Measures one frame per iteration.
  void Measure(benchmark::State& state, bool paced, const std::string& shotName) {
    Step(60);
    DrawClock draw;
    world_->AddModule<DrawClockStart>(&draw);
    world_->AddModule<DrawClockStop>(&draw);
    std::vector<double> wall, drawn, cpu;
    double draws = 0, batches = 0, switches = 0, uploads = 0, uploadBytes = 0, pixels = 0;  // summed
    const double cpuStart = ProcessCpuMs();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
      const Clock::time_point frameStart = Clock::now();
      const double threadStart = ThreadCpuMs();
      if (!platform_.PumpEvents(*world_)) {
        state.SkipWithError("the window was closed");
        break;
      }
      world_->Step(1.0f / 60);
      wall.push_back(Ms(Clock::now() - frameStart));
      cpu.push_back(ThreadCpuMs() - threadStart);
      drawn.push_back(draw.last);
      const SdlRenderDevice::FrameCounts& counts = platform_.device()->lastFrameCounts();
      draws += counts.draws;
      batches += counts.batches;
      switches += counts.targetSwitches;
      uploads += counts.uploads;
      uploadBytes += static_cast<double>(counts.uploadBytes);
      pixels += counts.pixels;
      if (paced) {
        const auto next = frameStart + std::chrono::microseconds(16'667);
        if (Clock::now() < next) std::this_thread::sleep_until(next);
      }
    }
    const double seconds = Ms(Clock::now() - start) / 1e3;
    if (const char* shots = std::getenv("RIFTWARDEN_BENCH_SHOTS"); shots && *shots) {
      render_->RequestScreenshot((std::filesystem::path(shots) / shotName).string());
      world_->Step(1.0f / 60);
    }
    Percentiles(state, "frame_ms", wall);
    Percentiles(state, "draw_ms", drawn);
    Percentiles(state, "main_cpu_ms", cpu);
    if (seconds > 0) {
      state.counters["fps"] = static_cast<double>(wall.size()) / seconds;
      state.counters["cpu_pct"] = (ProcessCpuMs() - cpuStart) / (seconds * 10.0);
    }
    state.counters["frames_over_16.7ms"] =
        static_cast<double>(std::count_if(wall.begin(), wall.end(), [](double ms) { return ms > 16.7; }));
    state.counters["peak_rss_mb"] = bench::PeakResidentMegabytes();
    state.counters["renderers_drawn"] = render_->lastFrame().drawn;
    int cells = 0, chunks = 0;
    for (TilemapRenderer* r : world_->FindAll<TilemapRenderer>()) {
      cells += r->lastDrawnCells();
      chunks += r->lastDrawnChunks();
    }
    state.counters["tile_cells_drawn"] = cells;
    state.counters["tile_chunks_drawn"] = chunks;
    if (!wall.empty()) {
      const double n = static_cast<double>(wall.size());
      state.counters["draws"] = draws / n;
      state.counters["batches"] = batches / n;
      state.counters["target_switches"] = switches / n;
      state.counters["uploads"] = uploads / n;
      state.counters["upload_kb"] = uploadBytes / n / 1024.0;
      state.counters["mpixels_drawn"] = pixels / n / 1e6;
    }
  }

  ~GlGame() {
    world_.reset();
    GameServices::SetInstance(nullptr);
    StaticState::ResetAll();
    game::RegisterGameNames();
    TextureCache::Reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

 private:
  SdlPlatform platform_;
  std::unique_ptr<World> world_;
  RenderModule* render_ = nullptr;
  std::filesystem::path dir_;
};

std::string ShotName(benchmark::State& state, const char* scene) {
  return std::string("gl_") + scene + (state.range(0) ? "_paced" : "") + (state.range(1) ? "" : "_no_atlas") + ".png";
}

void BM_GlHub(benchmark::State& state) {
  GlGame game;
  if (!game.Open(state, state.range(1) != 0)) return;
  game.Measure(state, state.range(0) != 0, ShotName(state, "hub"));
}
BENCHMARK(BM_GlHub)->ArgsProduct({{0, 1}, {1, 0}})->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_GlBattle(benchmark::State& state) {
  GlGame game;
  if (!game.Open(state, state.range(1) != 0) || !game.EnterBattle(state, 100)) return;
  game.Measure(state, state.range(0) != 0, ShotName(state, "battle"));
}
BENCHMARK(BM_GlBattle)->ArgsProduct({{0, 1}, {1, 0}})->Iterations(600)->Unit(benchmark::kMillisecond);

// What a draw costs the GL path: 3,000 16x16 pictures a frame straight through the device.
// 0: one texture; 1: eight textures taking turns; 2: one texture, the tint changing every draw;
// 3: one texture, a fill between draws; 4: ten screens of one texture scaled up, and 5: of 64 x 64
// tiles (the rasteriser's share: it pays per pixel covered, about twice for blended ones). The
// second arg 0 keeps the pictures off the atlas pages.
void BM_GlQuads(benchmark::State& state) {
  SdlPlatform platform;
  if (!OpenWindow(state, platform)) return;
  SdlRenderDevice& device = *platform.device();
  device.SetAtlas(state.range(1) != 0);
  std::vector<uint8_t> rgba(16 * 16 * 4);
  std::vector<TextureId> textures;
  for (int i = 0; i < 8; ++i) {
    for (size_t p = 0; p < rgba.size(); p += 4) {
      rgba[p] = static_cast<uint8_t>(30 * i);
      rgba[p + 1] = 120;
      rgba[p + 2] = static_cast<uint8_t>(p % 256);
      rgba[p + 3] = p % 12 == 0 ? 0 : 255;
    }
    textures.push_back(device.CreateTexture(16, 16, rgba.data()));
  }
  const int mode = static_cast<int>(state.range(0));
  std::vector<double> cpu;
  for (auto _ : state) {
    const double start = ThreadCpuMs();
    device.Clear(Color::Black());
    if (mode >= 4) {
      for (int i = 0; i < 10; ++i) {
        if (mode == 4) {
          device.DrawTexture(textures[0], {0, 0, 16, 16}, {640, 360}, {1280, 720}, 0, false, false, Color::White());
          continue;
        }
        for (int y = 0; y < 720; y += 64)
          for (int x = 0; x < 1280; x += 64)
            device.DrawTexture(textures[static_cast<size_t>(x / 64) % 8], {0, 0, 16, 16},
                               {static_cast<float>(x + 32), static_cast<float>(y + 32)}, {64, 64}, 0, false, false,
                               Color::White());
      }
    }
    for (int i = 0; i < (mode >= 4 ? 0 : 3000); ++i) {
      const Vector2 at{static_cast<float>(i * 37 % 1264 + 8), static_cast<float>(i * 53 % 704 + 8)};
      const TextureId t = mode == 1 ? textures[static_cast<size_t>(i) % 8] : textures[0];
      const Color tint = mode == 2 && i % 2 ? Color{1, 0.5f, 0.5f, 1} : Color::White();
      device.DrawTexture(t, {0, 0, 16, 16}, at, {16, 16}, 0, false, false, tint);
      if (mode == 3) device.FillRect({at.x, at.y, 2, 2}, Color{1, 0, 0, 1});
    }
    device.Present();
    cpu.push_back(ThreadCpuMs() - start);
  }
  Percentiles(state, "main_cpu_ms", cpu);
  state.counters["batches"] = device.lastFrameCounts().batches;
}
BENCHMARK(BM_GlQuads)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 0}})->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
