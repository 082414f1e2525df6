#pragma once
// Captures what the device's current target shows (call before Present) into pixels or a PNG.
#include <optional>
#include <string>

#include "engine/render/ImageIO.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

class Screenshot {
 public:
  static std::optional<ImageData> Capture(RenderDevice& device);
  // False (and logged) when the frame cannot be read or the file not written.
  static bool Save(RenderDevice& device, const std::string& path);
};

}  // namespace engine
