#pragma once
// The character palette: 64 colours in ramps, each ramp ordered dark to light. Skin tints are
// repainted through a palette entry and its two neighbours, and colour shifts snap back onto
// this list, so its order is part of the look.
#include <string>
#include <vector>

#include "tools/common/Image.hpp"

namespace characters {

struct Ramp {
  std::string name;
  std::vector<tools::Rgba> colours;  // dark to light
};

class Palette {
 public:
  static const std::vector<Ramp>& Ramps();
  // The flat list in ramp order (what the manifest stores).
  static const std::vector<tools::Rgba>& Colours();
  // Colour i of ramp `name` (0 = darkest); magenta when unknown so a mistake shows.
  static tools::Rgba Get(const std::string& name, int i);
  static int IndexOf(tools::Rgba c);  // -1 when not in the palette
  static std::string HexOf(tools::Rgba c);
};

}  // namespace characters
