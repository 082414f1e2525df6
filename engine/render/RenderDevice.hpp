#pragma once
// What drawing needs from a backend. Coordinates are screen pixels of the current target, origin
// at the top-left, y down. Textures are RGBA8 with point filtering.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

using TextureId = uint32_t;  // 0 is none

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Size of the current target (the window's drawable area, or the bound render texture).
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual TextureId CreateTexture(int width, int height, const uint8_t* rgba, bool renderTarget = false) = 0;
  virtual void UpdateTexture(TextureId id, const uint8_t* rgba) = 0;
  virtual void DestroyTexture(TextureId id) = 0;

  // 0 draws to the window again.
  virtual void SetRenderTarget(TextureId target) = 0;
  virtual void Clear(Color color) = 0;
  // Draws the `src` pixels of a texture into the rectangle centred at `center` with `size`,
  // rotated about its centre by `rotationDegrees` (counter-clockwise on screen), tinted.
  virtual void DrawTexture(TextureId texture, PixelRect src, Vector2 center, Vector2 size, float rotationDegrees,
                           bool flipX, bool flipY, Color tint) = 0;
  virtual void FillRect(Rect rect, Color color) = 0;
  virtual void DrawLine(Vector2 a, Vector2 b, Color color) = 0;
  virtual void SetClip(std::optional<PixelRect> clip) = 0;

  // Reads the current target as RGBA8 rows, top row first (call before Present).
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  virtual void Present() = 0;
};

}  // namespace engine
