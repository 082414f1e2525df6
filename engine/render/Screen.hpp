#pragma once
// Size of the window's drawable area in pixels, as game and UI code read it. The render module
// (or the platform, on resize) keeps it current; without a window it stays at the start size.
#include "engine/core/StaticState.hpp"

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  static bool fullScreen();
  static void SetFullScreenFlag(bool value);  // what the platform reports; it does not resize
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace engine
