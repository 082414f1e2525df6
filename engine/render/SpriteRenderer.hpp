#pragma once
// Draws a sprite at its object's world position, rotated and scaled by the transform, with the
// sprite's pivot on the position. Flips mirror about the pivot (flipX = facing left for the hero).
// Sliced mode stretches a nine-slice sprite to `size` keeping its border pixels.
#include <memory>

#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  // World units before the transform's scale; used in Sliced mode. Zero means the sprite's own size.
  Vector2 size{0, 0};

  void Draw(RenderContext& context) override;
  Rect Bounds() const override;
  Rect bounds() const { return Bounds(); }

  // The size drawn before the transform's scale.
  Vector2 DrawnSize() const;
};

}  // namespace engine
