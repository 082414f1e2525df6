/*
 * Turns marked-up UTF-8 into runs of code points that share one style. Parse walks the text once,
 * keeping track of the open colours, sizes, bold and italic; ReadTag checks only a tag's form, and
 * Parse then decides whether it has an effect. A tag without effect takes the ordinary character
 * path and so appears as written. StripTags runs the same parse, so both agree on what counts as a
 * tag.
 */
#include "engine/ui/RichText.hpp"

#include <cctype>
#include <charconv>

#include "engine/render/Utf8.hpp"

namespace engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Tag {
  bool closing = false;
  std::string name;
  std::string value;
  size_t length = 0;  // bytes from '<' to '>' inclusive
};

// A tag starting at text[pos] == '<'; none when it is not well formed.
std::optional<Tag> ReadTag(std::string_view text, size_t pos) {
  size_t end = text.find('>', pos);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(pos + 1, end - pos - 1);
  Tag tag;
  tag.length = end - pos + 1;
  if (!body.empty() && body[0] == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  size_t eq = body.find('=');
  std::string_view name = body.substr(0, eq);
  // Only one to eight letters make a name, which keeps ordinary text out: in "a < b > c" the body
  // starts with a space and is refused.
  if (name.empty() || name.size() > 8) return std::nullopt;
  for (char c : name)
    if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
  tag.name = Lower(name);
  if (eq != std::string_view::npos) {
    if (tag.closing) return std::nullopt;
    std::string_view v = body.substr(eq + 1);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    // With empty values refused, an empty Tag::value later means that there was no '=' at all.
    if (v.empty()) return std::nullopt;
    tag.value = std::string(v);
  }
  return tag;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view v) {
  if (!v.empty() && v[0] == '#') {
    std::string_view hex = v.substr(1);
    // Digits are checked before any are combined, since HexDigit gives -1 for a bad one.
    for (char c : hex)
      if (HexDigit(c) < 0) return std::nullopt;
    auto byteAt = [&](size_t i) { return static_cast<uint8_t>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])); };
    // A single digit is doubled: 'A' is 10, and 10 * 17 = 170 = 0xAA.
    auto nibbleAt = [&](size_t i) { return static_cast<uint8_t>(HexDigit(hex[i]) * 17); };
    switch (hex.size()) {
      case 3: return Color::FromBytes(nibbleAt(0), nibbleAt(1), nibbleAt(2));
      case 4: return Color::FromBytes(nibbleAt(0), nibbleAt(1), nibbleAt(2), nibbleAt(3));
      case 6: return Color::FromBytes(byteAt(0), byteAt(2), byteAt(4));
      case 8: return Color::FromBytes(byteAt(0), byteAt(2), byteAt(4), byteAt(6));
      default: return std::nullopt;
    }
  }
  struct Named {
    const char* name;
    uint32_t rgb;
  };
  static const Named names[] = {
      {"aqua", 0x00FFFF},      {"black", 0x000000},   {"blue", 0x0000FF},    {"brown", 0xA52A2A},  {"cyan", 0x00FFFF},
      {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},   {"grey", 0x808080},   {"gray", 0x808080},
      {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},    {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080},
      {"olive", 0x808000},     {"orange", 0xFFA500},  {"purple", 0x800080},  {"red", 0xFF0000},    {"silver", 0xC0C0C0},
      {"teal", 0x008080},      {"white", 0xFFFFFF},   {"yellow", 0xFFFF00},
  };
  std::string lower = Lower(v);
  // The casts keep the low byte: orange 0xFFA500 shifted right by 8 is 0xFFA5, cut to 0xA5 for
  // green.
  for (const Named& n : names)
    if (lower == n.name)
      return Color::FromBytes(static_cast<uint8_t>(n.rgb >> 16), static_cast<uint8_t>(n.rgb >> 8),
                              static_cast<uint8_t>(n.rgb));
  return std::nullopt;
}

std::vector<RichSpan> RichText::Parse(std::string_view text, bool richText, bool escapedNewlines) {
  std::vector<RichSpan> spans;
  // Separate stacks and counters let tags overlap without nesting: in "<b><i>x</b>y</i>" the y is
  // italic only.
  std::vector<Color> colors;
  std::vector<float> sizes;
  int bold = 0, italic = 0;
  // Called only when a character is about to be added, so a tag alone starts no span, and
  // "<b>a</b><b>b</b>" gives one bold span.
  auto current = [&]() -> RichSpan& {
    std::optional<Color> c = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
    std::optional<float> s = sizes.empty() ? std::nullopt : std::optional<float>(sizes.back());
    if (spans.empty() || spans.back().color != c || spans.back().bold != (bold > 0) ||
        spans.back().italic != (italic > 0) || spans.back().size != s)
      spans.push_back({{}, c, bold > 0, italic > 0, s});
    return spans.back();
  };
  size_t pos = 0;
  while (pos < text.size()) {
    char ch = text[pos];
    // Applies with rich text off too; the bound leaves a backslash at the very end as plain text.
    if (escapedNewlines && ch == '\\' && pos + 1 < text.size() && text[pos + 1] == 'n') {
      current().text.push_back('\n');
      pos += 2;
      continue;
    }
    if (richText && ch == '<') {
      if (auto tag = ReadTag(text, pos)) {
        bool used = false;
        // A value, as in <b=1>, or a closing tag at depth 0 leaves `used` false, so the tag is
        // shown.
        auto count = [&](int& depth) {
          if (!tag->value.empty()) return;
          if (!tag->closing) {
            ++depth;
            used = true;
          } else if (depth > 0) {
            --depth;
            used = true;
          }
        };
        auto pop = [&](auto& stack) {
          if (!stack.empty()) {
            stack.pop_back();
            used = true;
          }
        };
        if (tag->name == "b") {
          count(bold);
        } else if (tag->name == "i") {
          count(italic);
        } else if (tag->name == "color") {
          if (tag->closing) {
            pop(colors);
          } else if (auto c = ParseColor(tag->value)) {
            colors.push_back(*c);
            used = true;
          }
        } else if (tag->name == "size") {
          if (tag->closing) {
            pop(sizes);
          } else {
            float v = 0;
            const char* b = tag->value.data();
            auto [p, ec] = std::from_chars(b, b + tag->value.size(), v);
            // The number must fill the whole value: "12px" stops at the p and is refused, as are
            // zero and negative sizes.
            if (ec == std::errc() && p == b + tag->value.size() && v > 0) {
              sizes.push_back(v);
              used = true;
            }
          }
        }
        if (used) {
          pos += tag->length;
          continue;
        }
      }
    }
    // Next moves pos past the character it read. After a tag without effect that is just its '<',
    // so "<<b>" shows one '<' and then turns bold on.
    char32_t c = Utf8::Next(text, pos);
    if (c == '\r') continue;
    current().text.push_back(c);
  }
  std::erase_if(spans, [](const RichSpan& s) { return s.text.empty(); });
  return spans;
}

// Escaped newlines stay as backslash and n here, while carriage returns are dropped.
std::string RichText::StripTags(std::string_view text) {
  std::string out;
  for (const RichSpan& s : Parse(text, true, false))
    for (char32_t c : s.text) Utf8::Append(out, c);
  return out;
}

}  // namespace engine
