#pragma once
// Pictures loaded by asset path ("tiles/Tiles/Forest/Ground0.png"), found through
// AssetPaths::Resolve and kept for the whole run. A path without an extension gets ".png".
// A missing or unreadable picture is logged once and answered with a 1x1 magenta placeholder, so
// it shows on screen instead of crashing.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/StaticState.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class TextureCache {
 public:
  static std::shared_ptr<Texture> Load(std::string_view path);
  // A sprite of the whole picture, cached per path, pivot and scale (a placeholder is one unit).
  static std::shared_ptr<Sprite> LoadSprite(std::string_view path, Vector2 pivot = {0.5f, 0.5f},
                                            float pixelsPerUnit = Sprite::kGamePixelsPerUnit);
  static bool IsPlaceholder(const std::shared_ptr<Texture>& texture);
  // A shared 1x1 white texture (lines, quads).
  static std::shared_ptr<Texture> White();
  static size_t Count();
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace engine
