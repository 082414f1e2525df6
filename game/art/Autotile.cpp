/*
 * Asks the caller's predicate about the four sides first, then about a corner only when both sides
 * next to it matched.
 */
#include "game/art/Autotile.hpp"

namespace game {

int Autotile::Mask(int x, int y, const std::function<bool(int, int)>& same) {
  bool n = same(x, y + 1), e = same(x + 1, y), s = same(x, y - 1), w = same(x - 1, y);
  int mask = (n ? N : 0) | (e ? E : 0) | (s ? S : 0) | (w ? W : 0);
  // With only north, east and north-east alike, the mask is 1 + 4 + 2 = 7.
  if (n && e && same(x + 1, y + 1)) mask |= NE;
  if (s && e && same(x + 1, y - 1)) mask |= SE;
  if (s && w && same(x - 1, y - 1)) mask |= SW;
  if (n && w && same(x - 1, y + 1)) mask |= NW;
  return mask;
}

}  // namespace game
