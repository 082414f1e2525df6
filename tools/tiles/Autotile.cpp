/*
 * Turns a cell's like neighbours into a reduced mask and measures how far a tile's pixels lie from
 * an open edge. MaskAt and BlobMasks both rely on ReduceMask, so their masks agree.
 */
#include "tools/tiles/Autotile.hpp"

#include <algorithm>
#include <cmath>

namespace tiles {

int ReduceMask(int mask) {
  mask &= 255;
  // N and NE without E is 3, which becomes 1.
  if (!(mask & kN) || !(mask & kE)) mask &= ~kNE;
  if (!(mask & kS) || !(mask & kE)) mask &= ~kSE;
  if (!(mask & kS) || !(mask & kW)) mask &= ~kSW;
  if (!(mask & kN) || !(mask & kW)) mask &= ~kNW;
  return mask;
}

const std::vector<int>& BlobMasks() {
  static const std::vector<int> masks = [] {
    std::vector<int> m;
    for (int i = 0; i < 256; ++i)
      if (ReduceMask(i) == i) m.push_back(i);
    return m;
  }();
  return masks;
}

int MaskAt(int x, int y, const std::function<bool(int, int)>& same) {
  int m = 0;
  if (same(x, y + 1)) m |= kN;
  if (same(x + 1, y + 1)) m |= kNE;
  if (same(x + 1, y)) m |= kE;
  if (same(x + 1, y - 1)) m |= kSE;
  if (same(x, y - 1)) m |= kS;
  if (same(x - 1, y - 1)) m |= kSW;
  if (same(x - 1, y)) m |= kW;
  if (same(x - 1, y + 1)) m |= kNW;
  return ReduceMask(m);
}

float EdgeDistance(int mask, int x, int y, float round) {
  const float px = x + 0.5f, py = y + 0.5f;  // image coordinates: y down, north at the top
  const bool west = x < 8, north = y < 8;
  // Only the pixel's own quadrant counts: pixel (2, 1) checks W, N and NW.
  const bool sameH = mask & (west ? kW : kE);
  const bool sameV = mask & (north ? kN : kS);
  const int diagBit = north ? (west ? kNW : kNE) : (west ? kSW : kSE);
  const bool sameD = mask & diagBit;
  const float dx = west ? px : 16 - px, dy = north ? py : 16 - py;
  if (!sameH && !sameV) {
    // With round 5, pixel (0, 0) gives 5 - hypot(4.5, 4.5) = -1.36.
    if (dx < round && dy < round) return round - std::hypot(round - dx, round - dy);
    return std::min(dx, dy);
  }
  if (!sameH) return dx;
  if (!sameV) return dy;
  // Both sides match, so only the tile's corner point is open.
  if (!sameD) return std::hypot(dx, dy);
  return 99.f;
}

}  // namespace tiles
