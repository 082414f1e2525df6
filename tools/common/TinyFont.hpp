#pragma once
// A 3x5 pixel font for labelling contact sheets (capitals, digits and a few signs).
#include <string>

#include "tools/common/Image.hpp"

namespace tools {

class TinyFont {
 public:
  // Draws `text` with its top-left at (x, y), each font pixel `scale` pixels big; returns the width.
  static int Draw(tools::Image& img, int x, int y, const std::string& text, tools::Rgba colour, int scale = 1);
  static int Width(const std::string& text, int scale = 1) { return int(text.size()) * 4 * scale; }
};

}  // namespace tools
