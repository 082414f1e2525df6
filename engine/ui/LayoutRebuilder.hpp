#pragma once
// Runs the layout controllers (layout groups, size fitters) of a subtree now: widths for the whole
// subtree first, then heights, parents before children. The UI module does this for every root
// canvas each frame before drawing, but only where something the layout reads has changed since
// the last pass (LayoutInputs); call it directly when code needs the new rectangles at once.
#include <cstdint>

namespace engine {

class RectTransform;
class World;

class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform& root);
  static void ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root) ForceRebuildLayoutImmediate(*root);
  }
  // Every root canvas of the world whose layout inputs changed: the whole canvas, or, when the
  // canvas's own object has no layout controller, each child subtree that changed. A pass that
  // moved something is followed by one more the next time, as every frame's pass used to, so a
  // layout that takes two passes to settle (a fitted child under a group) still settles.
  static void RebuildAll(World& world);
  // Subtree passes RebuildAll has run in this process (tests count them).
  static uint64_t PassCount();
};

}  // namespace engine
