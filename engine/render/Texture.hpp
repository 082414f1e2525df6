#pragma once
// A picture kept as CPU pixels and uploaded to the drawing device when it is first drawn and
// after each Apply().
//
// Pixel indexing: index = x + y * width with y = 0 the BOTTOM row (x grows right, y grows up),
// as the character sheet and fog code address them. Image files are top row first; loading and
// uploading flip the rows, so nobody else has to.
//
// Filtering is always point (nearest): the game is pixel art.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Color32.hpp"
#include "engine/render/ImageIO.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

enum class FilterMode { Point };

class Texture {
 public:
  // A transparent texture (sizes below 1 become 1).
  Texture(int width, int height, std::string name = {});
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> FromImage(const ImageData& image, std::string name = {});
  // A solid texture (placeholders, lines, quads).
  static std::shared_ptr<Texture> Solid(int width, int height, Color32 color, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  FilterMode filterMode = FilterMode::Point;

  // Out-of-range reads clamp to the edge; out-of-range writes are ignored.
  Color32 GetPixel32(int x, int y) const;
  Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
  void SetPixel32(int x, int y, Color32 color);
  void SetPixel(int x, int y, Color color) { SetPixel32(x, y, Color32::From(color)); }

  // Every pixel, bottom row first. Setting needs exactly width * height entries (else logged and ignored).
  const std::vector<Color32>& GetPixels32() const { return pixels_; }
  std::vector<Color> GetPixels() const;
  void SetPixels32(const std::vector<Color32>& pixels);
  void SetPixels(const std::vector<Color>& pixels);
  // A block with its bottom-left corner at (x, y), rows bottom first; false when it does not fit.
  bool SetPixels32(int x, int y, int blockWidth, int blockHeight, const Color32* pixels);
  std::vector<Color32> GetPixels32(int x, int y, int blockWidth, int blockHeight) const;
  // Direct access for bulk writers; call Apply() afterwards.
  std::vector<Color32>& MutablePixels() { return pixels_; }

  void Clear(Color32 color = {0, 0, 0, 0});
  // Makes the pixel changes visible: the device copy is refreshed at the next draw.
  void Apply() { dirty_ = true; }
  bool NeedsUpload() const { return dirty_; }

  // The device's copy, created or refreshed as needed; 0 when the device cannot make it.
  TextureId DeviceTexture(RenderDevice& device);
  // Drops every binding to `device` (each device calls this as it goes away).
  static void ForgetDevice(const RenderDevice* device);

  // Rows top first, as the device and image files want them.
  ImageData ToImage() const;

 protected:
  virtual bool IsRenderTarget() const { return false; }
  RenderDevice* boundDevice() const { return device_; }
  TextureId boundId() const { return id_; }
  void ReplacePixelsFromTopRows(const std::vector<uint8_t>& rgba);
  void MarkUploaded() { dirty_ = false; }

 private:
  void Release();
  std::vector<uint8_t> TopRowsRgba() const;

  int width_;
  int height_;
  std::string name_;
  std::vector<Color32> pixels_;  // bottom row first
  bool dirty_ = true;
  RenderDevice* device_ = nullptr;
  TextureId id_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
