#pragma once
// The UI skin: 9-slice buttons, panels, frames, bars, tabs, small controls, map markers and the
// plain white pictures widgets are tinted from.
#include <array>
#include <string>
#include <vector>

#include "tools/common/Image.hpp"

namespace ui {

struct SkinPiece {
  std::string name;              // resource name, e.g. "UI/Button"
  tools::Image image;
  bool nineSlice = false;
  std::array<int, 4> border{};   // left, top, right, bottom
};

std::vector<SkinPiece> Widgets();
std::vector<SkinPiece> MapPieces();
// Full-screen 480x270 loading pictures with the title lettering.
std::vector<tools::Image> LoadingScreens();

}  // namespace ui
