#pragma once
// Base of everything drawn in the world through a camera: sprites, tilemaps, particles, lines.
// The render module gathers every active renderer, sorts them by sorting layer, then order, then
// depth (higher z is further back), and asks each to draw.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/render/RenderContext.hpp"

namespace engine {

class Renderer : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // Drawn only while enabled (and the object is active).
  virtual void Draw(RenderContext& context) = 0;
  // World-space bounds for culling (x, y = bottom-left); an empty rect means "always draw".
  virtual Rect Bounds() const { return {}; }
};

}  // namespace engine
