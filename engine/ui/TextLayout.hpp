#pragma once
// Lays rich text out in pixels: picks faces per span, wraps at spaces (or inside a word longer than
// the line), stacks lines on a shared baseline, aligns them nine ways and drops lines that do not fit
// when truncating. Positions are relative to the top-left of the text's rectangle, y down.
#include <vector>

#include "engine/render/Font.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/TextAnchor.hpp"

namespace engine {

struct TextLayoutSettings {
  Font* font = nullptr;
  float pixelsPerUnit = 1;  // canvas units -> pixels, for font sizes
  float fontSize = 14;      // canvas units
  FontStyle style = FontStyle::Normal;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool truncate = true;
  float lineSpacing = 1;
  float width = 0, height = 0;  // the rectangle, pixels

  bool operator==(const TextLayoutSettings&) const = default;
};

struct TextLayoutResult {
  std::vector<Font::PlacedGlyph> glyphs;  // without spaces
  float width = 0;                        // widest line, pixels
  float height = 0;                       // all lines, pixels (before truncation)
  int lineCount = 0;                      // lines shown
};

class TextLayout {
 public:
  static TextLayoutResult Layout(const std::vector<RichSpan>& spans, const TextLayoutSettings& settings);
  static int PixelSize(float fontSize, float pixelsPerUnit);
};

}  // namespace engine
