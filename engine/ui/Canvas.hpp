#pragma once
// A screen-space UI surface. A root canvas (no canvas above it) covers the whole screen and maps
// canvas units to pixels: with ScaleWithScreenSize the reference resolution is fitted to the screen,
// blending the width and height ratios by `matchWidthOrHeight` (0 width, 1 height) on a log scale.
// Canvases are drawn over the world in `sortingOrder` (higher on top); so are nested canvases with
// `overrideSorting`, otherwise a nested canvas draws as part of its parent.
#include "engine/core/Math.hpp"
#include "engine/ui/LayoutInputs.hpp"
#include "engine/ui/UiBehaviour.hpp"

namespace engine {

class Canvas : public UiBehaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  int sortingOrder = 0;
  bool overrideSorting = false;
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  float constantScaleFactor = 1;  // for ConstantPixelSize
  // Rounds the scale down to a whole number (at least 1) so pixel art stays crisp.
  bool integerScale = false;

  // Pixels per canvas unit (of the root canvas for a nested one).
  float scaleFactor() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // Draws as its own layer (a root canvas, or a nested one overriding the sorting).
  bool isSortingLayer() const { return isRootCanvas() || overrideSorting; }

  void Awake() override;
  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<Canvas>(*this); }

 private:
  friend class LayoutRebuilder;
  CanvasLayoutRecord layout_;  // what its last layout read (a root canvas)
};

}  // namespace engine
