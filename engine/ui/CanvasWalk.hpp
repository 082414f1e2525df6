#pragma once
// The one traversal that decides UI draw order, so what is drawn on top is also what the pointer
// hits: canvases as layers (root canvases and nested ones overriding the sorting) by sorting order,
// then each layer's objects depth first in sibling order, parents before children. Inactive
// objects, disabled canvases and the subtrees of sorting canvases nested inside are skipped.
#include <functional>
#include <vector>

#include "engine/core/World.hpp"

namespace engine {

class Canvas;
class Graphic;

class CanvasWalk {
 public:
  struct Visitor {
    // `visible` is false for a mask's hidden graphic; `alpha` is the canvas groups' alpha.
    std::function<void(Graphic& graphic, float alpha, bool visible)> graphic;
    std::function<void(const Rect& screenRect)> pushClip;
    std::function<void()> popClip;
  };

  // Sorting canvases of the world, bottom layer first.
  static std::vector<Canvas*> Layers(const World& world);
  static void Walk(Canvas& layer, const Visitor& visitor);
  static void WalkAll(const World& world, const Visitor& visitor);
};

}  // namespace engine
