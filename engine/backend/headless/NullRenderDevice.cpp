/*
 * Stands in for a drawing device by keeping books: texture calls maintain a table of sizes,
 * drawing calls only raise counters, and reading back gives zeroed pixels. Width, Height and
 * ReadPixels follow the current render target, where id 0 means the device's own frame.
 */
#include "engine/backend/headless/NullRenderDevice.hpp"

#include "engine/render/Texture.hpp"

namespace engine {

NullRenderDevice::~NullRenderDevice() { Texture::ForgetDevice(this); }

int NullRenderDevice::Width() const {
  // Ids start at 1, so target 0 is never in the table and gives the device's own size.
  auto it = textures_.find(target_);
  return it != textures_.end() ? it->second.width : width_;
}
int NullRenderDevice::Height() const {
  auto it = textures_.find(target_);
  return it != textures_.end() ? it->second.height : height_;
}

TextureId NullRenderDevice::CreateTexture(int width, int height, const uint8_t*, bool renderTarget) {
  if (width <= 0 || height <= 0) return 0;
  TextureId id = nextId_++;
  textures_[id] = {width, height, renderTarget};
  ++counts.uploads;
  return id;
}
void NullRenderDevice::UpdateTexture(TextureId id, const uint8_t*) {
  if (textures_.count(id)) ++counts.uploads;
}
void NullRenderDevice::DestroyTexture(TextureId id) {
  textures_.erase(id);
  if (target_ == id) target_ = 0;
}
void NullRenderDevice::SetRenderTarget(TextureId target) {
  auto it = textures_.find(target);
  // An unknown id, or a texture not created as a render target, selects the device's own frame
  // instead.
  target_ = it != textures_.end() && it->second.target ? target : 0;
}
void NullRenderDevice::Clear(Color) { ++counts.clears; }
void NullRenderDevice::DrawTexture(TextureId, PixelRect, Vector2, Vector2, float, bool, bool, Color) {
  ++counts.textures;
}
void NullRenderDevice::FillRect(Rect, Color) { ++counts.rects; }
void NullRenderDevice::DrawLine(Vector2, Vector2, Color) { ++counts.lines; }
void NullRenderDevice::SetClip(std::optional<PixelRect>) {}
bool NullRenderDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  width = Width();
  height = Height();
  // Widened before multiplying so that a big frame does not overflow int; 1280 by 720 gives
  // 3,686,400 bytes.
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  return true;
}
void NullRenderDevice::Present() { ++counts.presents; }
void NullRenderDevice::Resize(int width, int height) {
  if (width > 0 && height > 0) {
    width_ = width;
    height_ = height;
  }
}

}  // namespace engine
