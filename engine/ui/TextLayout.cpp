/*
 * Turns styled spans into placed glyphs in one pass of stages. The spans are flattened into one
 * list of characters with their face, colour and advance, and lines are then index ranges into
 * that list. Lines are broken first, because their faces decide the heights, the heights decide
 * which lines fit, and only the lines that fit count for vertical alignment. The reported width
 * and height still cover all lines.
 */
#include "engine/ui/TextLayout.hpp"

#include <cmath>
#include <map>

namespace engine {

namespace {

struct Item {
  char32_t c;
  Font::Face face;
  Color color;
  int advance;
};

struct Line {
  size_t begin = 0, end = 0;  // items
  int width = 0;              // without trailing spaces
  int ascent = 0;
  int height = 0;
};

// Bit 1 is bold and bit 2 italic. A span can add to the base style but not remove from it: a bold
// base with an italic span gives 3.
FontStyle Combine(FontStyle base, bool bold, bool italic) {
  int b = static_cast<int>(base);
  if (bold) b |= 1;
  if (italic) b |= 2;
  return static_cast<FontStyle>(b);
}

}  // namespace

// 14 units at 1.5 pixels per unit gives 21. The result is at least 1, even at zero scale.
int TextLayout::PixelSize(float fontSize, float pixelsPerUnit) {
  return std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
}

TextLayoutResult TextLayout::Layout(const std::vector<RichSpan>& spans, const TextLayoutSettings& s) {
  TextLayoutResult out;
  if (!s.font) return out;
  Font& font = *s.font;
  // Remembers faces for this call, so each size and style pair is picked from the font once.
  std::map<std::pair<int, int>, Font::Face> faces;
  auto face = [&](int px, FontStyle style) {
    auto key = std::make_pair(px, static_cast<int>(style));
    auto it = faces.find(key);
    if (it == faces.end()) it = faces.emplace(key, font.Pick(px, style)).first;
    return it->second;
  };
  const int basePx = PixelSize(s.fontSize, s.pixelsPerUnit);
  const Font::Face baseFace = face(basePx, s.style);

  std::vector<Item> items;
  for (const RichSpan& span : spans) {
    int px = span.size ? PixelSize(*span.size, s.pixelsPerUnit) : basePx;
    Font::Face f = face(px, Combine(s.style, span.bold, span.italic));
    Color color = span.color.value_or(s.color);
    // A line break stays in the list as a marker with no advance.
    for (char32_t c : span.text) items.push_back({c, f, color, c == '\n' ? 0 : font.Advance(f, c)});
  }

  // Break into lines.
  std::vector<Line> lines;
  const float maxWidth = s.width;
  size_t lineStart = 0;
  int width = 0;
  // Closes the line at `end` (exclusive) and starts the next at `next`; a gap between them drops
  // the separator.
  auto finish = [&](size_t end, size_t next) {
    Line line;
    line.begin = lineStart;
    line.end = end;
    size_t last = end;
    while (last > lineStart && (items[last - 1].c == ' ' || items[last - 1].c == '\t')) --last;
    for (size_t i = lineStart; i < last; ++i) line.width += items[i].advance;
    lines.push_back(line);
    lineStart = next;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.c == '\n') {
      finish(i, i + 1);
      width = 0;
      continue;
    }
    bool blank = it.c == ' ' || it.c == '\t';
    // Blanks do not trigger a wrap, so they may hang past the edge. Requiring i > lineStart leaves
    // at least one character on a line, however narrow the rectangle.
    if (s.wrap && !blank && i > lineStart && width + it.advance > maxWidth) {
      // Walks back to the start of the current word. For "ab cd" with advances of 10 and a width
      // of 40, 'd' overflows at i = 4 and space stops at 3: the line is "ab" and the next begins
      // at 'c'.
      size_t space = i;
      while (space > lineStart && items[space - 1].c != ' ' && items[space - 1].c != '\t') --space;
      if (space > lineStart)
        finish(space - 1, space);  // wrap at the last space; the space itself is dropped
      else
        finish(i, i);  // a word longer than the line breaks where it overflows
      width = 0;
      // Characters carried over to the new line count towards its width.
      for (size_t k = lineStart; k < i; ++k) width += items[k].advance;
    }
    width += it.advance;
  }
  // Closes the last line even when it is empty, so an empty text or a final line break still
  // yields a line.
  finish(items.size(), items.size());

  // Line metrics: the tallest face on a line sets its height and shared baseline.
  for (Line& line : lines) {
    line.ascent = baseFace.Ascent();
    line.height = baseFace.LineHeight();
    bool any = false;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Font::Face& f = items[i].face;
      // The first face replaces the base metrics, so a line set wholly in a smaller size is lower;
      // only empty lines keep the base height.
      if (!any) {
        line.ascent = f.Ascent();
        line.height = f.LineHeight();
        any = true;
      } else {
        line.ascent = std::max(line.ascent, f.Ascent());
        line.height = std::max(line.height, f.LineHeight());
      }
    }
  }
  std::vector<float> tops;
  float y = 0;
  for (size_t k = 0; k < lines.size(); ++k) {
    tops.push_back(y);
    // Spacing moves the next line but does not stretch the last: two lines of 10 at spacing 1.5
    // start at 0 and 15, 25 in total.
    out.height = y + static_cast<float>(lines[k].height);
    out.width = std::max(out.width, static_cast<float>(lines[k].width));
    y += std::round(static_cast<float>(lines[k].height) * s.lineSpacing);
  }

  size_t shown = lines.size();
  if (s.truncate) {
    // Stops at the first line that does not fit, with half a pixel of tolerance.
    shown = 0;
    while (shown < lines.size() && tops[shown] + static_cast<float>(lines[shown].height) <= s.height + 0.5f) ++shown;
  }
  out.lineCount = static_cast<int>(shown);
  float blockHeight = shown ? tops[shown - 1] + static_cast<float>(lines[shown - 1].height) : 0;
  // A block taller than the rectangle gives a negative offset: 30 in 20, centred, starts at -5 and
  // overflows both ends equally.
  float offsetY = std::round((s.height - blockHeight) * VerticalAlignment(s.alignment));
  for (size_t k = 0; k < shown; ++k) {
    const Line& line = lines[k];
    float pen = std::round((s.width - static_cast<float>(line.width)) * HorizontalAlignment(s.alignment));
    for (size_t i = line.begin; i < line.end; ++i) {
      const Item& it = items[i];
      if (it.c != ' ' && it.c != '\t') {
        // Lowers smaller faces to the shared baseline: ascent 8 on a line of ascent 12 starts 4
        // pixels down.
        float glyphTop = offsetY + tops[k] + static_cast<float>(line.ascent - it.face.Ascent());
        out.glyphs.push_back({it.face, it.c, pen, glyphTop, it.color});
      }
      pen += static_cast<float>(it.advance);
    }
  }
  return out;
}

}  // namespace engine
