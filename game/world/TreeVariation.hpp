#pragma once
// One look of a 2 x 2 tree: the tile painted on each of its four cells, the bottom-left one on the
// tree's own cell.
#include <string>

namespace game {

struct TreeVariation {
  std::string name = "Tree";
  std::string bottomLeft;
  std::string bottomRight;
  std::string topLeft;
  std::string topRight;
};

}  // namespace game
