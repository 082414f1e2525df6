#pragma once
// The blob rule of the generated autotiles: a cell's mask is the OR of the bits of its same-kind
// neighbours (north is +y), a corner bit kept only when both sides next to it are set.
#include <functional>

namespace game {

class Autotile {
 public:
  static constexpr int N = 1, NE = 2, E = 4, SE = 8, S = 16, SW = 32, W = 64, NW = 128;
  static int Mask(int x, int y, const std::function<bool(int, int)>& sameKind);
};

}  // namespace game
