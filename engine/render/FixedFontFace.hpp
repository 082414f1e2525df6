#pragma once
// A font without a font file: every glyph is a solid box with a fixed advance of half the pixel
// size. Logic tests measure text with it, and a machine without any font still shows where text is.
#include "engine/render/FontFace.hpp"

namespace engine {

class FixedFontFace : public FontFace {
 public:
  explicit FixedFontFace(int pixelSize, bool bold = false);
  int PixelSize() const override { return size_; }
  int Ascent() const override { return ascent_; }
  int LineHeight() const override { return size_; }
  bool HasGlyph(char32_t c) const override { return c >= 0x20; }
  int Advance(char32_t c) override;
  bool Rasterize(char32_t c, GlyphBitmap& out) override;

 private:
  int size_;
  int ascent_;
  int advance_;
  bool bold_;
};

}  // namespace engine
