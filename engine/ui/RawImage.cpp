/*
 * Draws the selected part of a texture, or a plain tinted rectangle, over the object's screen
 * rectangle.
 */
#include "engine/ui/RawImage.hpp"

#include <cmath>

#include "engine/ui/RectTransform.hpp"

namespace engine {

void RawImage::Draw(UiDrawContext& context) {
  Color tint = DrawColor(context);
  Rect dest = rectTransform().ScreenRect();
  if (tint.a <= 0 || context.Culled(dest)) return;
  if (!texture) {
    context.FillRect(dest, tint);
    return;
  }
  TextureId id = texture->DeviceTexture(context.device());
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  int x0 = static_cast<int>(std::lround(uvRect.x * w));
  int x1 = static_cast<int>(std::lround((uvRect.x + uvRect.width) * w));
  // uvRect counts up from the bottom, source rows down from the top: height 100, y 0.25 and uv
  // height 0.5 select rows 25 to 75.
  int top = static_cast<int>(std::lround((1 - uvRect.y - uvRect.height) * h));
  int bottom = static_cast<int>(std::lround((1 - uvRect.y) * h));
  // A negative uv width or height swaps the edges, which is drawn as a flip.
  bool flipX = x1 < x0, flipY = bottom < top;
  PixelRect src{std::min(x0, x1), std::min(top, bottom), std::abs(x1 - x0), std::abs(bottom - top)};
  context.DrawTexture(id, src, dest, tint, flipX, flipY);
}

}  // namespace engine
