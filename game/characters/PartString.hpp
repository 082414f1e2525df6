#pragma once
// One body layer's look as written in a builder field: "Name#RRGGBB/hue:saturation:value".
// The colour and the shifts are optional; the three shifts count only when all three are there.
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Color32.hpp"

namespace game {

struct PartString {
  std::string name;
  engine::Color32 tint{255, 255, 255, 255};
  int hue = 0;
  int saturation = 0;
  int value = 0;
  // What the text got wrong (an unreadable colour or shift list), empty when nothing; the part
  // is still usable with a white tint or no shifts.
  std::string problem;

  bool IsWhite() const { return tint == engine::Color32(255, 255, 255, 255); }
  bool HasShifts() const { return hue != 0 || saturation != 0 || value != 0; }

  static PartString Parse(std::string_view text);
  // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; none for anything else.
  static std::optional<engine::Color32> ParseHtmlColor(std::string_view text);
};

}  // namespace game
