#pragma once
// The 47-tile "blob" rule used for walls, water shores and hub paths.
//
// A cell's mask has one bit per neighbour that is of the same kind (a wall next to a wall):
// N=1, NE=2, E=4, SE=8, S=16, SW=32, W=64, NW=128, north being up on screen (+y in the world).
// A corner bit only matters when both sides next to it are set, so it is dropped otherwise
// (ReduceMask); that leaves 47 distinct masks, and the picture for a mask m is "<Kind>_<m>".
#include <functional>
#include <vector>

namespace tiles {

enum Neighbour { kN = 1, kNE = 2, kE = 4, kSE = 8, kS = 16, kSW = 32, kW = 64, kNW = 128 };

int ReduceMask(int mask);
// The 47 reduced masks in increasing order.
const std::vector<int>& BlobMasks();
// Mask of cell (x, y) in a grid where same(x, y) tells whether a cell is of the kind; y grows up.
int MaskAt(int x, int y, const std::function<bool(int, int)>& same);

// Distance in pixels from the centre of pixel (x, y) of a 16x16 tile to the nearest edge that
// faces a different neighbour, with rounded outer corners (radius `round`). Negative inside the
// rounded-off part of an outer corner. A large number when no side is open.
float EdgeDistance(int mask, int x, int y, float round);

}  // namespace tiles
