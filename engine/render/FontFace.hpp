#pragma once
// One typeface at one pixel size: metrics and glyph coverage masks. Backends implement it (SDL_ttf
// in backend/sdl); FixedFontFace stands in where no font file can be opened.
#include <cstdint>
#include <vector>

namespace engine {

struct GlyphBitmap {
  int width = 0, height = 0;
  int offsetX = 0;  // from the pen position to the bitmap's left edge
  int offsetY = 0;  // from the top of the line to the bitmap's top edge
  int advance = 0;
  std::vector<uint8_t> alpha;  // width * height coverage values, top row first
};

class FontFace {
 public:
  virtual ~FontFace() = default;
  virtual int PixelSize() const = 0;   // the size it was opened at (strike height for bitmap fonts)
  virtual int Ascent() const = 0;      // pixels from the line top to the baseline
  virtual int LineHeight() const = 0;  // pixels from one line's top to the next
  virtual bool HasGlyph(char32_t c) const = 0;
  virtual int Advance(char32_t c) = 0;
  virtual bool Rasterize(char32_t c, GlyphBitmap& out) = 0;
};

}  // namespace engine
