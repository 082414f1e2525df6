#pragma once
// The desktop application: opens the window, builds the world with the engine's modules,
// registers the game's content, loads the first scene and runs the frame loop until quit.
//
// Two environment settings serve tests and people checking a build:
//   RIFTWARDEN_FRAMES=N          run N frames, then quit normally (the quit event is raised);
//   RIFTWARDEN_SCREENSHOT=x.png  save the last frame as a PNG (never written through a symlink).
// A scripted run must never hang or pass by mistake: a bad value stops the program before the
// window opens, and a screenshot that could not be written fails the run.
#include <functional>
#include <optional>
#include <string>

namespace engine {

class World;

struct AppConfig {
  std::string title;
  int width = 1280;
  int height = 720;
  bool pixelPerfect = true;
  // Registers scenes and templates (before the first load).
  std::function<void()> registerContent;
  std::string firstScene;
  // Extra modules or set-up of the game, after the engine's own modules are in.
  std::function<void(World&)> configureWorld;
};

struct AppAutomation {
  std::optional<int> frames;
  std::string screenshotPath;
  // Set (and logged) when a setting has a bad value; the app then does not start.
  std::string error;
  // Reads the two settings.
  static AppAutomation FromEnvironment();
};

class App {
 public:
  // The process exit code: 0 after a normal quit, 1 when there is no display or renderer, 2 for a
  // bad automation setting, 3 when the asked screenshot could not be written.
  static constexpr int kExitBadSetting = 2;
  static constexpr int kExitScreenshotFailed = 3;
  static int Run(const AppConfig& config);
  static int Run(const AppConfig& config, const AppAutomation& automation);
};

}  // namespace engine
