#pragma once
// Rich-text markup of UI texts: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red> (named colours),
// <b>, <i>, <size=N> and their closing tags, nested. A tag that is unknown, malformed or closes
// nothing is shown as written, as are tags when rich text is off. "\n" breaks lines; so does the
// two-character sequence backslash-n when asked (texts that came through data files carry it).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

struct RichSpan {
  std::u32string text;
  std::optional<Color> color;
  bool bold = false;
  bool italic = false;
  std::optional<float> size;  // canvas units
};

class RichText {
 public:
  static std::vector<RichSpan> Parse(std::string_view utf8, bool richText, bool escapedNewlines);
  // The text without its markup (what a typewriter counts).
  static std::string StripTags(std::string_view utf8);
  // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name.
  static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
