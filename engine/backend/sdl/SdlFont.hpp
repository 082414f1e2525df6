#pragma once
// Opens the game's pixel font through SDL_ttf: Terminus (Debian's fonts-terminus-otb: regular, bold,
// oblique and bold oblique, strikes 12 to 32 px) with Cyrillic. Copies bundled in the assets' fonts/
// folder come first, then the system's. Without Terminus it falls back to DejaVu Sans Mono
// (fonts-dejavu-core) and logs it; without either it returns none.
#include <memory>

namespace engine {

class Font;

class SdlFont {
 public:
  static std::shared_ptr<Font> LoadPixelFont();
};

}  // namespace engine
