/*
 * Computes glyph boxes and advances from the pixel size alone, so no font file is needed.
 */
#include "engine/render/FixedFontFace.hpp"

#include <algorithm>

namespace engine {

FixedFontFace::FixedFontFace(int pixelSize, bool bold)
    : size_(std::max(1, pixelSize)),
      ascent_(std::max(1, size_ * 4 / 5)),
      advance_(std::max(1, size_ / 2)),
      bold_(bold) {}

int FixedFontFace::Advance(char32_t c) { return c == '\t' ? advance_ * 4 : advance_; }

bool FixedFontFace::Rasterize(char32_t c, GlyphBitmap& out) {
  out = {};
  out.advance = Advance(c);
  // Blanks succeed with an advance but an empty bitmap.
  if (c == ' ' || c == '\t' || c < 0x20) return true;
  out.width = std::max(1, advance_ - 1);
  out.height = std::max(1, ascent_ * 3 / 4);
  out.offsetX = 0;
  // The box stands on the baseline: at size 16 the ascent is 12, the height 9 and this offset 3.
  out.offsetY = ascent_ - out.height;
  out.alpha.assign(static_cast<size_t>(out.width * out.height), 255);
  // Plain boxes are hollow so that bold (solid) can be told apart in tests.
  if (!bold_ && out.width > 2 && out.height > 2)
    for (int y = 1; y < out.height - 1; ++y)
      for (int x = 1; x < out.width - 1; ++x) out.alpha[static_cast<size_t>(y * out.width + x)] = 0;
  return true;
}

}  // namespace engine
