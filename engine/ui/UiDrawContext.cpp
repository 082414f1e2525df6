/*
 * Draws rectangles and textures on whole pixels inside a stack of nested clips. Each pushed clip
 * is cut to the one below it, so the top entry alone describes the visible area and is what Apply
 * hands to the device. Drawing calls skip whatever falls wholly outside it.
 */
#include "engine/ui/UiDrawContext.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

UiDrawContext::~UiDrawContext() {
  // Clips left on the stack must not affect what the device draws next.
  if (!clips_.empty()) device_.SetClip(std::nullopt);
}

PixelRect UiDrawContext::Snap(Rect r) {
  // Edges are rounded, not the size, so neighbours meet without a gap: x 0.4 and width 10.4 become
  // 0 to 11, and a rectangle starting at 10.8 starts at 11.
  int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  int x1 = static_cast<int>(std::lround(r.x + r.width)), y1 = static_cast<int>(std::lround(r.y + r.height));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void UiDrawContext::PushClip(Rect screenRect) {
  PixelRect r = Snap(screenRect);
  if (!clips_.empty()) {
    const PixelRect& c = clips_.back();
    int x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
    int x1 = std::min(r.x + r.w, c.x + c.w), y1 = std::min(r.y + r.h, c.y + c.h);
    // Clips that do not overlap give an empty area, not a negative size.
    r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  clips_.push_back(r);
  Apply();
}

void UiDrawContext::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  Apply();
}

std::optional<PixelRect> UiDrawContext::clip() const {
  if (clips_.empty()) return std::nullopt;
  return clips_.back();
}

void UiDrawContext::Apply() {
  if (clips_.empty())
    device_.SetClip(std::nullopt);
  else
    device_.SetClip(clips_.back());
}

bool UiDrawContext::Culled(Rect screenRect) const {
  PixelRect r = Snap(screenRect);
  if (r.w <= 0 || r.h <= 0) return true;
  if (clips_.empty()) return false;
  const PixelRect& c = clips_.back();
  // Touching is not overlapping: with a clip ending at 100, a rectangle starting at 100 is culled.
  return c.w <= 0 || c.h <= 0 || r.x >= c.x + c.w || r.y >= c.y + c.h || r.x + r.w <= c.x || r.y + r.h <= c.y;
}

void UiDrawContext::FillRect(Rect screenRect, Color color) {
  if (color.a <= 0 || Culled(screenRect)) return;
  PixelRect r = Snap(screenRect);
  device_.FillRect({static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)},
                   color);
}

void UiDrawContext::DrawTexture(TextureId texture, PixelRect src, Rect screenRect, Color tint, bool flipX, bool flipY) {
  if (texture == 0 || tint.a <= 0 || src.w <= 0 || src.h <= 0 || Culled(screenRect)) return;
  PixelRect r = Snap(screenRect);
  Vector2 size{static_cast<float>(r.w), static_cast<float>(r.h)};
  // The device takes a centre; an 11 pixel width at x 0 gives 5.5, which keeps both edges on whole
  // pixels.
  Vector2 center{r.x + size.x / 2, r.y + size.y / 2};
  device_.DrawTexture(texture, src, center, size, 0, flipX, flipY, tint);
}

}  // namespace engine
