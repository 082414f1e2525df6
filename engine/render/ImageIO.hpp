#pragma once
// Reading and writing PNG pictures. The platform backend implements these (engine/backend/sdl).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// RGBA8 pixels, top row first (as image files and RenderDevice::ReadPixels have them).
struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// None (and an error naming the file logged) when the file is missing or not a readable picture.
std::optional<ImageData> LoadImageFile(const std::string& path);
// Writes a PNG; false (and logged) when the image is malformed or the file cannot be written.
bool SaveImageFile(const std::string& path, const ImageData& image);

}  // namespace engine
