#pragma once
// A UI text: UTF-8 (Cyrillic included) in the game's pixel font, with rich-text markup (RichText),
// nine-way alignment, wrapping or overflowing sideways, truncating or overflowing downwards, and
// line spacing. Sizes are canvas units; the font's nearest crisp pixel size is used on screen.
#include <memory>
#include <string>

#include "engine/render/Font.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/ILayoutElement.hpp"
#include "engine/ui/TextAnchor.hpp"
#include "engine/ui/TextLayout.hpp"

namespace engine {

class Text : public Graphic, public ILayoutElement {
 public:
  enum class HorizontalOverflow { Wrap, Overflow };
  enum class VerticalOverflow { Truncate, Overflow };

  std::string text;
  std::shared_ptr<Font> font;  // none: Font::Default()
  float fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  float lineSpacing = 1;
  bool supportRichText = true;
  // Texts from data files carry line breaks as backslash-n; show them as breaks.
  bool convertEscapedNewlines = true;

  void Draw(UiDrawContext& context) override;

  // Size of the whole text on one line per paragraph / wrapped at the current width, canvas units.
  float preferredWidth() const override;
  float preferredHeight() const override;
  // Lines shown at the current size.
  int LineCount() const;
  // The glyphs as drawn now, in screen pixels (tests read colours and places from it).
  std::vector<Font::PlacedGlyph> LayoutGlyphs() const;

  std::unique_ptr<UiBehaviour> Clone() const override;

 private:
  Font& UsedFont() const;
  // What a layout depends on besides the text: a cached layout is reused while the text and this
  // key are unchanged.
  struct LayoutKey {
    bool rich = false, escaped = false;
    TextLayoutSettings settings;
    bool operator==(const LayoutKey&) const = default;
  };
  struct Cache {
    std::string text;
    LayoutKey key;
    bool valid = false;
    TextLayoutResult result;
  };
  const TextLayoutResult& Cached(Cache& cache, float widthPx, float heightPx, bool wrap, bool truncate) const;

  mutable Cache drawCache_;
  mutable Cache widthCache_;
  mutable Cache heightCache_;
};

}  // namespace engine
