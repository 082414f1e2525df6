#pragma once
// What drawing needs from a backend. Coordinates are screen pixels of the current target, origin
// at the top-left, y down. Textures are RGBA8 with point filtering.
#include <cstdint>
#include <optional>
#include <unordered_set>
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
  RenderDevice() : serial_(++SerialCounter()) { LiveSerials().insert(serial_); }
  virtual ~RenderDevice() { LiveSerials().erase(serial_); }
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // Never reused by a later device, so texture ids kept with it are never taken for another
  // device's (a new device may live at the address of one gone).
  uint64_t serial() const { return serial_; }
  static bool IsLive(uint64_t serial) { return LiveSerials().count(serial) != 0; }
  // Bumped when the device lost what its textures held (a graphics reset): their ids stay, their
  // pixels must be given again. Caches of drawn pictures compare it.
  virtual uint64_t contentsGeneration() const { return 0; }

  // Size of the current target (the window's drawable area, or the bound render texture).
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual TextureId CreateTexture(int width, int height, const uint8_t* rgba, bool renderTarget = false) = 0;
  virtual void UpdateTexture(TextureId id, const uint8_t* rgba) = 0;
  virtual void DestroyTexture(TextureId id) = 0;
  // A texture known to have no transparent pixel may be drawn without blending (faster where the
  // device blends in software); it looks the same.
  virtual void SetTextureOpaque(TextureId, bool) {}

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

 private:
  static uint64_t& SerialCounter() {
    static uint64_t counter = 0;
    return counter;
  }
  // Never destroyed: a device kept by a static may go after any ordinary static.
  static std::unordered_set<uint64_t>& LiveSerials() {
    static auto* live = new std::unordered_set<uint64_t>();
    return *live;
  }
  uint64_t serial_;
};

}  // namespace engine
