#pragma once
// A 3x5 pixel font (upper-case letters, digits, a few marks) for labelling the contact sheet.
#include <string>

#include "tools/common/Image.hpp"

namespace tools::sounds {

class TinyFont {
 public:
  // Draws text with its top-left at (x, y), each font pixel scale x scale; returns the width drawn.
  static int Draw(Image& image, int x, int y, const std::string& text, Rgba color, int scale = 2);
  static int Width(const std::string& text, int scale = 2) { return static_cast<int>(text.size()) * 4 * scale; }
};

}  // namespace tools::sounds
