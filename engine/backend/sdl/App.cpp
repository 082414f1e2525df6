/*
 * Runs the desktop program from start to exit code. The automation settings are read and checked
 * first, then the platform is opened, and a world is filled with modules, content and the first
 * scene. Each pass of the loop pumps events, steps the world with the measured time and sleeps off
 * what is left of the frame. The world is destroyed before the texture cache is reset, and both go
 * while the platform still exists.
 */
#include "engine/backend/sdl/App.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <exception>

#include "engine/audio/AudioModule.hpp"
#include "engine/backend/sdl/SdlAudioBackend.hpp"
#include "engine/backend/sdl/SdlPlatform.hpp"
#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputModule.hpp"
#include "engine/platform/EnvironmentOverrides.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/UiModule.hpp"

namespace engine {

namespace {
constexpr int kMaxAutomatedFrames = 10'000'000;

bool EndsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  // Goes through unsigned char because tolower is undefined for negative values, which bytes above
  // 127 can be. "Shot.PNG" passes.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".png";
}

// The engine's own modules: input (fed by the platform's events), the UI with its event system
// and floating texts (drawn as overlays of the render module), and sound.
void AddEngineModules(World& world, SdlPlatform& platform) {
  // Added only when missing, unlike the audio module below, which is added without a check.
  if (!world.GetModule<InputModule>()) world.AddModule<InputModule>();
  platform.SetEventSink([](const InputEvent& e) { Input::Feed(e); });
  UiModule::Install(world);
  world.AddModule<AudioModule>(SdlAudioBackend::OpenOrSilent());
}

// An exception ends only the frame that threw it: it is logged, the rest of that step is lost, and
// the loop goes on to count and pace the frame as usual.
void StepSafely(World& world, float dt) {
  try {
    world.Step(dt);
  } catch (const std::exception& e) {
    Log::Error(std::string("A frame failed: ") + e.what());
  } catch (...) {
    Log::Error("A frame failed with an unknown error");
  }
}
}  // namespace

AppAutomation AppAutomation::FromEnvironment() {
  AppAutomation a;
  // Logs every bad setting but keeps the first message; a non-empty error is what makes Run refuse
  // to start.
  auto fail = [&a](std::string why) {
    Log::Error(why);
    if (a.error.empty()) a.error = std::move(why);
  };
  if (auto frames = EnvironmentOverrides::Get("RIFTWARDEN_FRAMES")) {
    const char* text = frames->c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old value would look like a
    // failure.
    errno = 0;
    long n = std::strtol(text, &end, 10);
    // The whole text must be a number: "10x" stops at the x and is refused, an empty text leaves
    // end at its start, and "0" is below the range.
    if (errno != 0 || end == text || *end != '\0' || n < 1 || n > kMaxAutomatedFrames)
      fail("RIFTWARDEN_FRAMES='" + *frames + "' is not a frame count from 1 to " +
           std::to_string(kMaxAutomatedFrames));
    else
      a.frames = static_cast<int>(n);
  }
  if (auto shot = EnvironmentOverrides::Get("RIFTWARDEN_SCREENSHOT")) {
    // Only ever writes a picture file: anything else is refused rather than overwritten.
    if (EndsWithPng(*shot))
      a.screenshotPath = *shot;
    else
      fail("RIFTWARDEN_SCREENSHOT='" + *shot + "' does not end in .png; no screenshot is written");
  }
  return a;
}

int App::Run(const AppConfig& config) { return Run(config, AppAutomation::FromEnvironment()); }

int App::Run(const AppConfig& config, const AppAutomation& automation) {
  if (!automation.error.empty()) return kExitBadSetting;  // already logged
  // An installed game finds its assets beside its program; a build finds them in the build.
  if (char* base = SDL_GetBasePath()) {
    AssetPaths::UseInstalledAssets(base);
    SDL_free(base);
  }
  SdlPlatform platform;
  SdlPlatform::Options options;
  options.title = config.title;
  options.width = config.width;
  options.height = config.height;
  if (!platform.Init(options)) return 1;

  bool screenshotFailed = false;
  {
    // This scope ends the world before the texture cache is reset. The screenshot result is
    // declared outside it because the render module goes with the world.
    World world;
    auto* render = world.AddModule<RenderModule>(platform.device());
    render->pixelPerfect = config.pixelPerfect;
    AddEngineModules(world, platform);
    if (config.configureWorld) config.configureWorld(world);
    if (config.registerContent) config.registerContent();
    if (!config.firstScene.empty() && !world.scenes().LoadSceneImmediate(config.firstScene))
      Log::Error("The first scene '" + config.firstScene + "' could not be loaded");

    bool screenshotTaken = false;
    int frame = 0;
    double last = SdlPlatform::Now();
    bool firstFrame = true;
    while (true) {
      if (!platform.PumpEvents(world)) break;  // the window was closed; quit already raised
      // At least 1, because the value is a divisor below; a target of 0 or less runs as one frame
      // per second.
      const int target = std::max(1, world.time().targetFrameRate);
      double now = SdlPlatform::Now();
      // The first frame has no earlier one to measure from, so it gets the ideal step, 1/60 s at a
      // target of 60.
      float dt = firstFrame ? 1.0f / target : static_cast<float>(now - last);
      last = now;
      firstFrame = false;

      ++frame;
      bool lastFrame = automation.frames && frame >= *automation.frames;
      if (lastFrame && !automation.screenshotPath.empty()) {
        // Asked for before the step, so that the request is already waiting when this frame runs.
        render->RequestScreenshot(automation.screenshotPath);
        screenshotTaken = true;
      }
      StepSafely(world, dt);
      if (lastFrame || world.quitRequested) {
        world.RaiseApplicationQuit();
        break;
      }

      // Pace to the target frame rate; with vsync only when the display runs faster than that.
      double remaining = 1.0 / target - (SdlPlatform::Now() - now);
      // At a target of 60 a frame has 16.7 ms. A 144 Hz display returns after about 6.9 ms,
      // leaving 9.8 ms to sleep; a 60 Hz one leaves almost nothing, so vsync alone sets the pace.
      if (!platform.vsyncActive() || remaining > 0.004) SdlPlatform::Sleep(remaining);
    }

    // Reached when the run ended before its last counted frame, or had no frame count: one more
    // frame is drawn just for the picture.
    if (!automation.screenshotPath.empty() && !screenshotTaken) {
      render->RequestScreenshot(automation.screenshotPath);
      render->RenderFrame(world);
    }
    screenshotFailed = render->failedScreenshots() > 0;
  }
  TextureCache::Reset();
  if (screenshotFailed) {
    Log::Error("The screenshot '" + automation.screenshotPath + "' could not be written; the run counts as failed");
    return kExitScreenshotFailed;
  }
  return 0;
}

}  // namespace engine
