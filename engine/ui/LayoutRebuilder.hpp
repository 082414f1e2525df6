#pragma once
// Runs the layout controllers (layout groups, size fitters) of a subtree now: widths for the whole
// subtree first, then heights, parents before children. The UI module does this for every canvas
// each frame before drawing; call it directly when code needs the new rectangles at once.
namespace engine {

class RectTransform;
class World;

class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform& root);
  static void ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root) ForceRebuildLayoutImmediate(*root);
  }
  // Every canvas of the world.
  static void RebuildAll(World& world);
};

}  // namespace engine
