/*
 * Holds pictures as bottom-up pixels in memory and manages their copy on a drawing device. The
 * pixel writers touch only the memory; Apply marks the device copy stale, and DeviceTexture
 * creates or refreshes it when asked for the id. Row order is flipped in just two helpers,
 * TopRowsRgba on the way out and ReplacePixelsFromTopRows on the way in. A registry of live
 * textures lets ForgetDevice unbind them from a device that goes away.
 */
#include "engine/render/Texture.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/core/Log.hpp"

namespace engine {

namespace {
// Every live texture, so a device going away can drop their ids. Never destroyed: textures held by
// static caches may outlive any ordinary static.
std::unordered_set<Texture*>& LiveTextures() {
  static auto* live = new std::unordered_set<Texture*>();
  return *live;
}
}  // namespace

// The pixel count uses the clamped members, not the arguments, which works because width_ and
// height_ are declared before pixels_ and so are initialised first.
Texture::Texture(int width, int height, std::string name)
    : width_(std::max(1, width)), height_(std::max(1, height)), name_(std::move(name)),
      pixels_(static_cast<size_t>(width_) * height_) {
  LiveTextures().insert(this);
}

Texture::~Texture() {
  // Calls into the bound device, so that device must still exist or have been dropped through
  // ForgetDevice.
  Release();
  LiveTextures().erase(this);
}

std::shared_ptr<Texture> Texture::FromImage(const ImageData& image, std::string name) {
  // The byte count must match exactly: a 2 by 2 picture needs 16 bytes. The check also guarantees
  // that the row copy below accepts the data.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    Log::Error("Picture '" + name + "' has no pixels or a wrong size; using a 1x1 blank texture");
    return std::make_shared<Texture>(1, 1, std::move(name));
  }
  auto texture = std::make_shared<Texture>(image.width, image.height, std::move(name));
  texture->ReplacePixelsFromTopRows(image.rgba);
  return texture;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color32 color, std::string name) {
  auto texture = std::make_shared<Texture>(width, height, std::move(name));
  texture->Clear(color);
  return texture;
}

Color32 Texture::GetPixel32(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // In a texture 8 wide, pixel (3, 2) is at index 3 + 2 * 8 = 19.
  return pixels_[static_cast<size_t>(x) + static_cast<size_t>(y) * width_];
}

void Texture::SetPixel32(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(x) + static_cast<size_t>(y) * width_] = color;
}

std::vector<Color> Texture::GetPixels() const {
  std::vector<Color> out;
  out.reserve(pixels_.size());
  for (Color32 p : pixels_) out.push_back(p.ToColor());
  return out;
}

void Texture::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != pixels_.size()) {
    Log::Error("Texture '" + name_ + "': SetPixels got " + std::to_string(pixels.size()) + " pixels, needs " +
               std::to_string(pixels_.size()) + "; ignored");
    return;
  }
  // Like the other writers, this leaves dirty_ alone, so an existing device copy keeps the old
  // picture until Apply is called.
  pixels_ = pixels;
}

void Texture::SetPixels(const std::vector<Color>& pixels) {
  if (pixels.size() != pixels_.size()) {
    Log::Error("Texture '" + name_ + "': SetPixels got " + std::to_string(pixels.size()) + " pixels, needs " +
               std::to_string(pixels_.size()) + "; ignored");
    return;
  }
  for (size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Color32::From(pixels[i]);
}

bool Texture::SetPixels32(int x, int y, int blockWidth, int blockHeight, const Color32* pixels) {
  // The whole block is checked before the first write, so a refused block changes nothing. An
  // empty block that lies in range succeeds without writing.
  if (!pixels || x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ ||
      y + blockHeight > height_) {
    Log::Error("Texture '" + name_ + "': pixel block out of range; ignored");
    return false;
  }
  for (int row = 0; row < blockHeight; ++row)
    std::copy_n(pixels + static_cast<size_t>(row) * blockWidth, blockWidth,
                pixels_.begin() + static_cast<ptrdiff_t>(x + static_cast<size_t>(y + row) * width_));
  return true;
}

std::vector<Color32> Texture::GetPixels32(int x, int y, int blockWidth, int blockHeight) const {
  std::vector<Color32> out;
  if (blockWidth <= 0 || blockHeight <= 0) return out;
  out.reserve(static_cast<size_t>(blockWidth) * blockHeight);
  // Reads go through GetPixel32, so parts outside the texture repeat its edge pixels, whereas the
  // block write refuses them.
  for (int row = 0; row < blockHeight; ++row)
    for (int col = 0; col < blockWidth; ++col) out.push_back(GetPixel32(x + col, y + row));
  return out;
}

void Texture::Clear(Color32 color) { std::fill(pixels_.begin(), pixels_.end(), color); }

std::vector<uint8_t> Texture::TopRowsRgba() const {
  std::vector<uint8_t> rgba(pixels_.size() * 4);
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  // Memory row y lands in output row height - 1 - y; of 3 rows, row 0 becomes row 2. Copying whole
  // rows depends on Color32 being exactly four bytes in the order the device and image files use.
  for (int y = 0; y < height_; ++y)
    std::memcpy(rgba.data() + static_cast<size_t>(height_ - 1 - y) * rowBytes,
                pixels_.data() + static_cast<size_t>(y) * width_, rowBytes);
  return rgba;
}

void Texture::ReplacePixelsFromTopRows(const std::vector<uint8_t>& rgba) {
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  // Data of the wrong size leaves the pixels as they were, without a log entry.
  if (rgba.size() != rowBytes * height_) return;
  for (int y = 0; y < height_; ++y)
    std::memcpy(pixels_.data() + static_cast<size_t>(y) * width_,
                rgba.data() + static_cast<size_t>(height_ - 1 - y) * rowBytes, rowBytes);
}

ImageData Texture::ToImage() const { return ImageData{width_, height_, TopRowsRgba()}; }

TextureId Texture::DeviceTexture(RenderDevice& device) {
  // A first use or a change of device drops the old copy and creates one from the current pixels,
  // so no separate update is needed. When creation fails the texture stays unbound, and the next
  // call tries again.
  if (device_ != &device) {
    Release();
    std::vector<uint8_t> rgba = TopRowsRgba();
    id_ = device.CreateTexture(width_, height_, rgba.data(), IsRenderTarget());
    if (id_ == 0) return 0;
    device_ = &device;
    dirty_ = false;
    return id_;
  }
  if (dirty_ && id_ != 0) {
    std::vector<uint8_t> rgba = TopRowsRgba();
    device.UpdateTexture(id_, rgba.data());
    dirty_ = false;
  }
  return id_;
}

// Returns to the unbound state, so calling it again destroys nothing. The pixels in memory stay
// and can be uploaded anew.
void Texture::Release() {
  if (device_ && id_ != 0) device_->DestroyTexture(id_);
  device_ = nullptr;
  id_ = 0;
  dirty_ = true;
}

// Nothing is destroyed through the device here; the ids are only forgotten, so later destructors
// do not call into it. Bindings are compared by address, so one left behind could match a new
// device created at the same place.
void Texture::ForgetDevice(const RenderDevice* device) {
  for (Texture* t : LiveTextures())
    if (t->device_ == device) {
      t->device_ = nullptr;
      t->id_ = 0;
      t->dirty_ = true;
    }
}

}  // namespace engine
