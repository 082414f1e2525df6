#include "tools/autoplay/HeadlessGame.hpp"

#include <time.h>
#include <unistd.h>

#include <algorithm>

#include <exception>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/platform/FakeGameServices.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/UserData.hpp"
#include "engine/ui/UiModule.hpp"
#include "game/content/Content.hpp"

namespace autoplay {

namespace {

// CPU time rather than wall time, so other programs on the machine do not show up as slow frames.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

}  // namespace

HeadlessGame::HeadlessGame(uint32_t seed, std::filesystem::path userDir) {
  std::error_code ec;
  if (!userDir.empty()) {
    // The caller's folder: whatever it holds is the caller's, so nothing in it is removed.
    folder_ = std::move(userDir);
    keepFolder_ = true;
  } else {
    // A fresh folder of our own under the system's temp folder: the run's save, preferences and
    // analytics go there and away with it.
    folder_ = std::filesystem::temp_directory_path(ec) /
              ("riftwarden_autoplay_" + std::to_string(::getpid()) + "_" + std::to_string(seed));
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::create_directories(folder_, ec);
  if (ec) engine::Log::Error("autoplay: cannot create the user folder '" + folder_.string() + "': " + ec.message());
  engine::UserData::SetFolder(folder_);
  engine::PreferencesStore::Open(folder_ / "preferences.json");
  // No cloud: sign-in fails and the game keeps its local copy, as on a machine without one.
  auto services = std::make_unique<engine::FakeGameServices>();
  services->failSignIn = true;
  engine::GameServices::SetInstance(std::move(services));
  engine::Random::Seed(seed);
  engine::ShuffleRandom::Seed(seed);
  world_ = std::make_unique<engine::World>();
  engine::UiModule::Install(*world_);
}

HeadlessGame::~HeadlessGame() {
  world_.reset();
  if (keepFolder_) return;
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

bool HeadlessGame::Start() {
  game::RegisterContent();
  return world_->scenes().LoadSceneImmediate(game::kFirstScene);
}

bool HeadlessGame::Step() {
  const double started = ThreadCpuMs();
  try {
    world_->Step(kFrameSeconds);
  } catch (const std::exception& e) {
    error_ = std::string("a frame threw: ") + e.what();
    return false;
  } catch (...) {
    error_ = "a frame threw an unknown error";
    return false;
  }
  ++frames_;
  const double spent = ThreadCpuMs() - started;
  slowestFrameMs_ = std::max(slowestFrameMs_, spent);
  if (spent > kFrameBudgetMs) ++framesOverBudget_;
  return true;
}

}  // namespace autoplay
