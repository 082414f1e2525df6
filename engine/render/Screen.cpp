/*
 * Holds the window size and full-screen flag in file-level variables, which Reset returns to their
 * start values.
 */
#include "engine/render/Screen.hpp"

namespace engine {

namespace {
constexpr int kStartWidth = 1280;
constexpr int kStartHeight = 720;
int gWidth = kStartWidth;
int gHeight = kStartHeight;
bool gFullScreen = false;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
void Screen::SetSize(int width, int height) {
  // Unless both sides are positive, the last size stays, so neither side becomes zero.
  if (width > 0 && height > 0) {
    gWidth = width;
    gHeight = height;
  }
}
bool Screen::fullScreen() { return gFullScreen; }
void Screen::SetFullScreenFlag(bool value) { gFullScreen = value; }
void Screen::Reset() {
  gWidth = kStartWidth;
  gHeight = kStartHeight;
  gFullScreen = false;
}

}  // namespace engine
