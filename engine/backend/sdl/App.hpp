#pragma once
// The desktop application: opens the window, builds the world with the engine's modules,
// registers the game's content, loads the first scene and runs the frame loop until quit.
//
// Two environment settings serve tests and people checking a build:
//   RIFTWARDEN_FRAMES=N          run N frames, then quit normally (the quit event is raised);
//   RIFTWARDEN_SCREENSHOT=x.png  save the last frame as a PNG.
#include <functional>
#include <optional>
#include <string>

namespace engine {

class World;

struct AppConfig {
  std::string title = "Riftwarden";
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
  // Reads the two settings; bad values are logged and ignored.
  static AppAutomation FromEnvironment();
};

class App {
 public:
  // The process exit code: 0 after a normal quit, 1 when there is no display or renderer.
  static int Run(const AppConfig& config);
  static int Run(const AppConfig& config, const AppAutomation& automation);
};

}  // namespace engine
