#pragma once
// What a UI graphic draws with: the device, the alpha of the canvas groups above it, and the clip
// of the masks above it (screen pixels). Rectangles are snapped to whole pixels so pixel art and
// pixel text never land between pixels.
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

class UiDrawContext {
 public:
  explicit UiDrawContext(RenderDevice& device) : device_(device) {}
  ~UiDrawContext();
  UiDrawContext(const UiDrawContext&) = delete;
  UiDrawContext& operator=(const UiDrawContext&) = delete;

  RenderDevice& device() const { return device_; }
  float alpha = 1;
  double time = 0;  // seconds, for graphics that animate their tint
  double unscaledTime = 0;

  // Masks: each pushed rectangle narrows the clip until it is popped.
  void PushClip(Rect screenRect);
  void PopClip();
  std::optional<PixelRect> clip() const;
  // Nothing of `screenRect` would show.
  bool Culled(Rect screenRect) const;

  void FillRect(Rect screenRect, Color color);
  void DrawTexture(TextureId texture, PixelRect src, Rect screenRect, Color tint, bool flipX = false,
                   bool flipY = false);

  static PixelRect Snap(Rect screenRect);

 private:
  void Apply();
  RenderDevice& device_;
  std::vector<PixelRect> clips_;
};

}  // namespace engine
