/*
 * Reads the current render target into an image and saves it to a file, reporting failure through
 * the return value.
 */
#include "engine/render/Screenshot.hpp"

#include "engine/core/Log.hpp"

namespace engine {

std::optional<ImageData> Screenshot::Capture(RenderDevice& device) {
  ImageData image;
  // A read that succeeds but gives an empty size counts as a failure.
  if (!device.ReadPixels(image.rgba, image.width, image.height) || image.width <= 0 || image.height <= 0) {
    Log::Error("Screenshot: the frame could not be read from the drawing device");
    return std::nullopt;
  }
  return image;
}

bool Screenshot::Save(RenderDevice& device, const std::string& path) {
  auto image = Capture(device);
  if (!image) return false;
  if (!SaveImageFile(path, *image)) return false;
  Log::Info("Screenshot saved to " + path);
  return true;
}

}  // namespace engine
