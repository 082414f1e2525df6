/*
 * Splits a part string into name, colour and shifts, and turns the last two into numbers. Parse()
 * cuts the text at '#' and '/', then hands the pieces to ParseHtmlColor() and ParseInt(). A piece
 * that cannot be read leaves its defaults in place and adds a note to `problem`, so the caller
 * always gets a part back.
 */
#include "game/characters/PartString.hpp"

#include <charconv>
#include <vector>

namespace game {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// std::from_chars accepts a minus but no plus, so a leading plus is removed first. The whole text
// must be consumed: "+12" gives 12, while "12a" and "" give none.
std::optional<int> ParseInt(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int out = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return out;
}

}  // namespace

std::optional<engine::Color32> PartString::ParseHtmlColor(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  std::vector<int> digits;
  for (char c : text) {
    int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    digits.push_back(d);
  }
  auto byte = [&](size_t i) { return static_cast<uint8_t>(digits[i] * 16 + digits[i + 1]); };
  // Doubles a single hex digit, as the short colour form requires: 8 becomes 8 * 17 = 136 (0x88),
  // and F becomes 255.
  auto nibble = [&](size_t i) { return static_cast<uint8_t>(digits[i] * 17); };
  switch (digits.size()) {
    case 3: return engine::Color32(nibble(0), nibble(1), nibble(2), 255);
    case 4: return engine::Color32(nibble(0), nibble(1), nibble(2), nibble(3));
    case 6: return engine::Color32(byte(0), byte(2), byte(4), 255);
    case 8: return engine::Color32(byte(0), byte(2), byte(4), byte(6));
    default: return std::nullopt;
  }
}

PartString PartString::Parse(std::string_view text) {
  PartString part;
  size_t hash = text.find('#');
  // The search starts at the '#', so a slash before the colour stays in the name: "A/B#FF0000" has
  // the name "A/B" and no shifts.
  size_t slash = text.find('/', hash == std::string_view::npos ? 0 : hash);
  // npos is the largest size_t, so min picks whichever mark is present, or the whole text when
  // neither is.
  part.name = std::string(text.substr(0, std::min(hash, slash)));
  if (hash != std::string_view::npos) {
    std::string_view colour = text.substr(hash, slash == std::string_view::npos ? std::string_view::npos : slash - hash);
    if (auto c = ParseHtmlColor(colour))
      part.tint = *c;
    else
      part.problem = "colour '" + std::string(colour) + "' is not an HTML colour";
  }
  if (slash != std::string_view::npos) {
    std::string_view rest = text.substr(slash + 1);
    std::vector<std::optional<int>> values;
    size_t pos = 0;
    while (true) {
      size_t colon = rest.find(':', pos);
      // An empty piece counts as a value that failed to parse, so "10::5" yields three entries but
      // is still refused below.
      values.push_back(ParseInt(rest.substr(pos, colon == std::string_view::npos ? std::string_view::npos : colon - pos)));
      if (colon == std::string_view::npos) break;
      pos = colon + 1;
    }
    bool ok = values.size() == 3;
    for (auto& v : values) ok = ok && v.has_value();
    // All or nothing: one bad number leaves all three shifts at 0.
    if (ok) {
      part.hue = *values[0];
      part.saturation = *values[1];
      part.value = *values[2];
    } else {
      if (!part.problem.empty()) part.problem += "; ";
      part.problem += "shifts '" + std::string(rest) + "' are not three whole numbers";
    }
  }
  return part;
}

}  // namespace game
