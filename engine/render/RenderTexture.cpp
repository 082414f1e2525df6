/*
 * Copies a render texture's device pixels into its CPU copy, binding it as the target only for the
 * read.
 */
#include "engine/render/RenderTexture.hpp"

#include "engine/core/Log.hpp"

namespace engine {

bool RenderTexture::ReadBack() {
  RenderDevice* device = boundDevice();
  if (!device || boundId() == 0) return false;
  device->SetRenderTarget(boundId());
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  bool ok = device->ReadPixels(rgba, w, h);
  // Rebinds the window before the result is checked, so a failed read restores it too.
  device->SetRenderTarget(0);
  if (!ok || w != width() || h != height()) {
    Log::Error("Render texture '" + name() + "' could not be read back");
    return false;
  }
  ReplacePixelsFromTopRows(rgba);
  MarkUploaded();  // the CPU copy now matches the device
  return true;
}

}  // namespace engine
