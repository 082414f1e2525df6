#pragma once
// A texture that cameras draw into (the minimap, the character preview). Draw it like any other
// texture; ReadBack() copies what was drawn into the CPU pixels when game code needs them.
#include "engine/render/Texture.hpp"

namespace engine {

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, std::string name = {}) : Texture(width, height, std::move(name)) {}

  // Copies the device's pixels into GetPixels32() (bottom row first). Call outside drawing; false
  // when the texture has not been drawn to yet or the device refuses.
  bool ReadBack();
  // Nothing has drawn into it yet.
  bool created() const { return boundDevice() != nullptr && boundId() != 0; }

 protected:
  bool IsRenderTarget() const override { return true; }
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
