#pragma once
// The desktop platform on SDL2: the window, the renderer (GPU where there is one, software
// otherwise), vsync, fullscreen, and the event pump that turns SDL events into engine input events
// and application events.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.hpp"

union SDL_Event;
struct SDL_Window;

namespace engine {

class World;
class SdlRenderDevice;

class SdlPlatform {
 public:
  struct Options {
    std::string title;
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool preferSoftware = false;  // skip the GPU renderer
  };

  SdlPlatform();
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Opens the window and its renderer. On failure prints why (for a missing display, how to run
  // without one) and returns false; nothing is left half open.
  bool Init(const Options& options);
  const std::string& error() const { return error_; }

  SdlRenderDevice* device() const { return device_.get(); }
  SDL_Window* window() const { return window_; }

  // Where translated input events go (the app wires engine::Input::Feed here).
  void SetEventSink(std::function<void(const InputEvent&)> sink) { sink_ = std::move(sink); }
  // Handles every pending event; false once the window has been closed (quit already raised).
  bool PumpEvents(World& world);
  // One SDL event, as the pump handles it (tests push synthetic events through this).
  void HandleEvent(const SDL_Event& event, World& world);
  bool closeRequested() const { return closeRequested_; }

  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  // The keys that switch fullscreen (engine key names, with Alt held or not). The platform keeps
  // them: the game never sees these presses.
  struct KeyChord {
    std::string key;
    bool alt = false;
  };
  static const std::vector<KeyChord>& FullscreenKeys();
  bool fullscreen() const { return fullscreen_; }

  // Drawable size in pixels (may differ from the window size on high-density screens).
  void DrawableSize(int& width, int& height) const;
  bool vsyncActive() const;

  // Seconds on a monotonic clock, and a sleep for frame pacing.
  static double Now();
  static void Sleep(double seconds);
  // The largest whole scale at which a reference picture fits the drawable area (at least 1).
  static int PixelPerfectScale(int drawableWidth, int drawableHeight, int referenceWidth, int referenceHeight);

  // The engine's name for a key: SDL's scancode name in lower case ("a", "left shift", "return").
  static std::string KeyName(int scancode);
  // Input event for an SDL event; none for events that are not input. `scaleX/Y` map window
  // coordinates to drawable pixels, `drawableW/H` map normalised touch positions.
  static std::optional<InputEvent> Translate(const SDL_Event& event, float scaleX, float scaleY, int drawableW,
                                             int drawableH);

 private:
  void Shutdown();

  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderDevice> device_;
  std::function<void(const InputEvent&)> sink_;
  std::string error_;
  bool initialised_ = false;
  bool fullscreen_ = false;
  bool minimised_ = false;
  bool closeRequested_ = false;
};

}  // namespace engine
