/*
 * Supplies the glyphs, preferred sizes and line count of a text from cached layouts. Each query
 * describes the layout it needs to Cached, which runs the markup parser and TextLayout only when
 * the text or a setting has changed. Drawing and line counting share one cache, while the
 * preferred sizes use two others, so measuring does not evict the layout being drawn. Position and
 * fade are applied to a copy of the glyphs afterwards.
 */
#include "engine/ui/Text.hpp"

#include <cmath>

#include "engine/ui/RectTransform.hpp"

namespace engine {

std::unique_ptr<UiBehaviour> Text::Clone() const {
  auto copy = std::make_unique<Text>(*this);
  // The copy starts with empty caches and lays its text out on first use.
  copy->drawCache_ = {};
  copy->widthCache_ = {};
  copy->heightCache_ = {};
  return copy;
}

Font& Text::UsedFont() const { return font ? *font : *Font::Default(); }

// The returned reference points into c, so the next call with the same cache may overwrite it.
const TextLayoutResult& Text::Cached(Cache& c, float widthPx, float heightPx, bool wrap, bool truncate) const {
  LayoutKey key;
  key.rich = supportRichText;
  key.escaped = convertEscapedNewlines;
  TextLayoutSettings& s = key.settings;
  s.font = &UsedFont();
  // Font size follows the vertical scale, even when the caller is measuring width.
  s.pixelsPerUnit = rectTransform().PixelScale().y;
  s.fontSize = fontSize;
  s.style = fontStyle;
  s.color = color;
  s.alignment = alignment;
  s.wrap = wrap;
  s.truncate = truncate;
  s.lineSpacing = lineSpacing;
  s.width = widthPx;
  s.height = heightPx;
  if (c.valid && c.text == text && c.key == key) return c.result;
  c.result = TextLayout::Layout(RichText::Parse(text, supportRichText, convertEscapedNewlines), key.settings);
  c.text = text;
  c.key = key;
  c.valid = true;
  return c.result;
}

std::vector<Font::PlacedGlyph> Text::LayoutGlyphs() const {
  Rect r = rectTransform().ScreenRect();
  PixelRect px = UiDrawContext::Snap(r);
  const TextLayoutResult& layout =
      Cached(drawCache_, static_cast<float>(px.w), static_cast<float>(px.h),
             horizontalOverflow == HorizontalOverflow::Wrap, verticalOverflow == VerticalOverflow::Truncate);
  // The cached glyphs are relative to the rectangle; offsetting a copy lets the text move without
  // a new layout.
  std::vector<Font::PlacedGlyph> glyphs = layout.glyphs;
  for (auto& g : glyphs) {
    g.x += static_cast<float>(px.x);
    g.y += static_cast<float>(px.y);
  }
  return glyphs;
}

void Text::Draw(UiDrawContext& context) {
  if (text.empty()) return;
  Rect r = rectTransform().ScreenRect();
  bool truncate = verticalOverflow == VerticalOverflow::Truncate;
  bool wrap = horizontalOverflow == HorizontalOverflow::Wrap;
  // A text that overflows may draw outside its rectangle; only cull what is clipped entirely.
  if ((truncate && wrap) && context.Culled(r)) return;
  Color multiply = Multiplier(context);
  if (multiply.a <= 0) return;
  std::vector<Font::PlacedGlyph> glyphs = LayoutGlyphs();
  // The multiplier stays out of the layout key, so fading does not cause a new layout.
  for (auto& g : glyphs) g.color = g.color * multiply;
  UsedFont().DrawGlyphs(context.device(), glyphs);
}

float Text::preferredWidth() const {
  float ppu = rectTransform().PixelScale().x;
  const TextLayoutResult& m = Cached(widthCache_, 0, 0, false, false);
  // The layout is in pixels: 41 pixels at 2 per unit is 20.5 units. A zero scale gives 0 instead
  // of a division by zero.
  return ppu > 0 ? std::ceil(m.width) / ppu : 0;
}

float Text::preferredHeight() const {
  float ppu = rectTransform().PixelScale().y;
  bool wrap = horizontalOverflow == HorizontalOverflow::Wrap;
  float widthPx = static_cast<float>(UiDrawContext::Snap(rectTransform().ScreenRect()).w);
  // Wrapped height depends on the current width, so it has its own cache. Unwrapped, the arguments
  // match those of preferredWidth and both share one layout.
  const TextLayoutResult& m =
      wrap ? Cached(heightCache_, widthPx, 1e9f, true, true) : Cached(widthCache_, 0, 0, false, false);
  return ppu > 0 ? std::ceil(m.height) / ppu : 0;
}

int Text::LineCount() const {
  PixelRect px = UiDrawContext::Snap(rectTransform().ScreenRect());
  // Same arguments as LayoutGlyphs, so counting lines after drawing reuses that layout.
  return Cached(drawCache_, static_cast<float>(px.w), static_cast<float>(px.h),
                horizontalOverflow == HorizontalOverflow::Wrap, verticalOverflow == VerticalOverflow::Truncate)
      .lineCount;
}

}  // namespace engine
