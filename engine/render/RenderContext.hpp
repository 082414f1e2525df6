#pragma once
// What a renderer needs to draw itself through a camera: the device, and the mapping from world
// units to the target's pixels (orthographic, y up in the world, y down on screen).
#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

struct RenderContext {
  RenderDevice* device = nullptr;
  Vector2 cameraPosition{};
  float orthographicSize = 5;  // half the visible height in world units
  int targetWidth = 0, targetHeight = 0;
  uint32_t cullingMask = 0xFFFFFFFFu;  // object layers this camera draws
  bool pixelSnap = false;              // place unrotated quads on whole target pixels

  float PixelsPerUnit() const { return orthographicSize > 0 ? targetHeight / (2 * orthographicSize) : 1.0f; }
  Vector2 WorldToScreen(Vector2 w) const {
    float ppu = PixelsPerUnit();
    return {(w.x - cameraPosition.x) * ppu + targetWidth * 0.5f, (cameraPosition.y - w.y) * ppu + targetHeight * 0.5f};
  }
  Vector2 ScreenToWorld(Vector2 s) const {
    float ppu = PixelsPerUnit();
    return {(s.x - targetWidth * 0.5f) / ppu + cameraPosition.x, cameraPosition.y - (s.y - targetHeight * 0.5f) / ppu};
  }
  // The world rectangle in view (x, y = bottom-left).
  Rect VisibleWorld() const {
    float halfH = orthographicSize, halfW = orthographicSize * (targetHeight > 0 ? float(targetWidth) / targetHeight : 1);
    return {cameraPosition.x - halfW, cameraPosition.y - halfH, 2 * halfW, 2 * halfH};
  }
  // Draws texture pixels into a world rectangle centred at `center` with `size` (world units),
  // rotated counter-clockwise by `rotationDegrees`.
  void DrawWorldQuad(TextureId texture, PixelRect src, Vector2 center, Vector2 size, float rotationDegrees, bool flipX,
                     bool flipY, Color tint) const {
    if (!device || texture == 0) return;
    float ppu = PixelsPerUnit();
    Vector2 c = WorldToScreen(center);
    Vector2 s{std::fabs(size.x) * ppu, std::fabs(size.y) * ppu};
    if (pixelSnap && std::fmod(rotationDegrees, 360.0f) == 0.0f) {
      // Snap both edges, so neighbouring tiles meet without seams or overlaps.
      float left = std::round(c.x - s.x * 0.5f), right = std::round(c.x + s.x * 0.5f);
      float top = std::round(c.y - s.y * 0.5f), bottom = std::round(c.y + s.y * 0.5f);
      c = {(left + right) * 0.5f, (top + bottom) * 0.5f};
      s = {right - left, bottom - top};
    }
    device->DrawTexture(texture, src, c, s, rotationDegrees, flipX, flipY, tint);
  }
};

}  // namespace engine
