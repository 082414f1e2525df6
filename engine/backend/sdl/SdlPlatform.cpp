/*
 * Owns the window and its render device, and turns SDL's event queue into calls on the World and
 * input events for the sink. Init must succeed before there is anything to draw on; after that the
 * application calls PumpEvents regularly, which passes events one by one to HandleEvent. That
 * method deals with quit, pause, focus, resize and fullscreen keys itself and sends the rest
 * through Translate, which needs no platform state. The drawable size is pushed to Screen at start
 * and again at size changes, so both use the same pixel units.
 */
#include "engine/backend/sdl/SdlPlatform.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Screen.hpp"

namespace engine {

// Defined here, where SdlRenderDevice is a complete type, because the unique_ptr member needs its
// destructor.
SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() { Shutdown(); }

// Undoes Init in reverse: the device goes first because its renderer belongs to the window.
// Cleared pointers and flags make a second call harmless, so both a failed Init and the destructor
// can use it.
void SdlPlatform::Shutdown() {
  device_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  initialised_ = false;
}

bool SdlPlatform::Init(const Options& options) {
  // The message is built, SDL_GetError included, before Shutdown runs, so the clean-up's own SDL
  // calls cannot replace the reason.
  auto fail = [&](const std::string& what) {
    error_ = what;
    std::fprintf(stderr, "%s\n", what.c_str());
    Log::Error(what);
    Shutdown();
    return false;
  };
  // Pixel art: never smooth when scaling.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // SDL batches draws only while no renderer was asked for by name; a GL renderer chosen through
  // SDL_RENDER_DRIVER would otherwise send every draw on its own (several times the frame's cost).
  // The device sets every state it draws with through SDL, which is what batching needs.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(options.title + " needs a display: " + SDL_GetError() +
                " (set SDL_VIDEODRIVER=offscreen to run without one)");
  // Set only after the subsystem started, so that Shutdown gives back just what was taken.
  initialised_ = true;

  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_)
    return fail(options.title + " needs a display: " + SDL_GetError() +
                " (set SDL_VIDEODRIVER=offscreen to run without one)");
  SDL_SetWindowMinimumSize(window_, 320, 180);

  SDL_Renderer* renderer = nullptr;
  // A failed GPU renderer is not an error: the pointer stays null and the software renderer is
  // tried next.
  if (!options.preferSoftware) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer) Log::Info(std::string("No GPU renderer (") + SDL_GetError() + "); using the software renderer");
  }
  if (!renderer) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return fail(std::string("No renderer could be created for the window: ") + SDL_GetError());
  // The `true` hands the renderer to the device, which destroys it.
  device_ = std::make_unique<SdlRenderDevice>(renderer, true);

  // The driver hint and the flags are only wishes; say what we actually got.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0)
    Log::Info(std::string("Renderer: ") + (info.name ? info.name : "unknown") +
              ((info.flags & SDL_RENDERER_ACCELERATED) ? " (GPU" : " (software") +
              ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync)" : ", no vsync)") + ", video driver " +
              (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none"));
  // Screen gets its size now rather than waiting for a size-changed event.
  int w = 0, h = 0;
  DrawableSize(w, h);
  Screen::SetSize(w, h);
  Screen::SetFullScreenFlag(false);
  error_.clear();
  return true;
}

// Asks the renderer first, since its output is in real pixels; the window size is a fallback while
// there is no device. With neither, both values are 0.
void SdlPlatform::DrawableSize(int& width, int& height) const {
  width = height = 0;
  if (device_ && device_->renderer()) SDL_GetRendererOutputSize(device_->renderer(), &width, &height);
  else if (window_) SDL_GetWindowSize(window_, &width, &height);
}

bool SdlPlatform::vsyncActive() const { return device_ && device_->HasVsync(); }

// The flag and Screen change only after SDL accepts the switch, so a refusal leaves the old state
// in force and a later toggle asks for the same change again.
void SdlPlatform::SetFullscreen(bool on) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Fullscreen could not be switched: ") + SDL_GetError());
    return;
  }
  fullscreen_ = on;
  Screen::SetFullScreenFlag(on);
}

double SdlPlatform::Now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Fractions of a millisecond are cut off: 0.0169 s waits for 16 ms and 0.0005 s asks for 0. Zero
// and negative times return at once, which also keeps a negative value out of the unsigned cast.
void SdlPlatform::Sleep(double seconds) {
  if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

// Integer division gives the whole scale per axis and the smaller one wins: 1920x800 for a 640x360
// picture gives min(3, 2) = 2. A 300x200 area gives 0, raised to 1, so the picture then overhangs.
int SdlPlatform::PixelPerfectScale(int drawableWidth, int drawableHeight, int referenceWidth, int referenceHeight) {
  if (referenceWidth <= 0 || referenceHeight <= 0) return 1;
  return std::max(1, std::min(drawableWidth / referenceWidth, drawableHeight / referenceHeight));
}

const std::vector<SdlPlatform::KeyChord>& SdlPlatform::FullscreenKeys() {
  static const std::vector<KeyChord> keys = {{"f11", false}, {"return", true}, {"keypad enter", true}};
  return keys;
}

std::string SdlPlatform::KeyName(int scancode) {
  std::string name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 127 may be.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Pointer positions come out in drawable pixels whatever the source, so the caller must pass
// scales and sizes that describe the same window.
std::optional<InputEvent> SdlPlatform::Translate(const SDL_Event& e, float scaleX, float scaleY, int drawableW,
                                                 int drawableH) {
  InputEvent out;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; SDL's copies of them as mouse events are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
      out.x = e.button.x * scaleX;
      out.y = e.button.y * scaleY;
      return out;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      out.type = InputEventType::PointerMove;
      out.x = e.motion.x * scaleX;
      out.y = e.motion.y * scaleY;
      return out;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      out.type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                 : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                          : InputEventType::PointerMove;
      // 0 is the mouse; fingers count from 1.
      out.pointerId = static_cast<int>(e.tfinger.fingerId % 1000000) + 1;
      // Finger positions are fractions of the window: 0.25 on a drawable 1920 wide is x = 480.
      out.x = e.tfinger.x * drawableW;
      out.y = e.tfinger.y * drawableH;
      return out;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
      out.key = KeyName(e.key.keysym.scancode);
      out.repeat = e.key.repeat != 0;
      // SDL has no name for some scancodes; such a key could not be matched by name, so it is
      // dropped.
      if (out.key.empty()) return std::nullopt;
      return out;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      // A flipped wheel reports reversed values; the sign is turned back so that scrolling has one
      // direction for the engine.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      out.type = InputEventType::Wheel;
      out.wheelX = e.wheel.preciseX * flip;
      out.wheelY = e.wheel.preciseY * flip;
      out.x = e.wheel.mouseX * scaleX;
      out.y = e.wheel.mouseY * scaleY;
      return out;
    }
    case SDL_TEXTINPUT:
      out.type = InputEventType::TextInput;
      out.key = e.text.text;
      return out;
    default:
      return std::nullopt;
  }
}

// Branches that return have used the event up; those that break out of the switch go on to
// Translate. Input with no sink set is dropped.
void SdlPlatform::HandleEvent(const SDL_Event& e, World& world) {
  auto send = [&](const InputEvent& ev) {
    if (sink_) sink_(ev);
  };
  switch (e.type) {
    case SDL_QUIT:
      // The flag lets the quit be raised once even if several quit events arrive, and it stays
      // set, so PumpEvents reports false from then on.
      if (!closeRequested_) {
        closeRequested_ = true;
        world.RaiseApplicationQuit();
      }
      return;
    case SDL_APP_DIDENTERBACKGROUND:
      world.RaiseApplicationPause(true);
      return;
    case SDL_RENDER_DEVICE_RESET:
      // Every texture lost its pixels: the cached ones are given again at their next draw.
      if (device_) device_->LoseContents();
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      world.RaiseApplicationPause(false);
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          if (!minimised_) {
            minimised_ = true;
            world.RaiseApplicationPause(true);
          }
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          // SDL also reports a window as shown or maximized when it was not minimized; the flag
          // keeps a resume from being raised without its pause.
          if (minimised_) {
            minimised_ = false;
            world.RaiseApplicationPause(false);
          }
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          world.RaiseApplicationFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST: {
          InputEvent lost;
          lost.type = InputEventType::FocusLost;
          // The input sink hears of the loss before the world does.
          send(lost);
          world.RaiseApplicationFocus(false);
          break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          // The size is asked for afresh because the event carries window coordinates, which can
          // differ from pixels.
          int w = 0, h = 0;
          DrawableSize(w, h);
          Screen::SetSize(w, h);
          break;
        }
        default:
          break;
      }
      return;
    case SDL_KEYDOWN: {
      // Fullscreen toggles belong to the platform, not to the game.
      const std::string key = KeyName(e.key.keysym.scancode);
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      for (const KeyChord& chord : FullscreenKeys()) {
        // Alt is required where the chord says so but not forbidden elsewhere, so Alt+F11 toggles
        // as well as F11.
        if (chord.key != key || (chord.alt && !alt)) continue;
        // Auto-repeat is swallowed without toggling, or holding the key would flicker between
        // modes. The later key-up is not caught here and reaches Translate.
        if (!e.key.repeat) ToggleFullscreen();
        return;
      }
      break;
    }
    default:
      break;
  }

  float scaleX = 1, scaleY = 1;
  int dw = 0, dh = 0;
  DrawableSize(dw, dh);
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // A 1280-wide window with a 2560-pixel drawable gives a scale of 2. A zero size keeps the
    // scale at 1 and avoids dividing by zero.
    if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
      scaleX = float(dw) / ww;
      scaleY = float(dh) / wh;
    }
  }
  if (auto ev = Translate(e, scaleX, scaleY, dw, dh)) send(*ev);
}

// Empties the queue even after a quit, so events behind it are still handled.
bool SdlPlatform::PumpEvents(World& world) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, world);
  return !closeRequested_;
}

}  // namespace engine
