#pragma once
// The generated world pictures (tiles/manifest.json): ground, walls, trees, buildings, props, by resource name.
#include <string_view>

#include "engine/core/StaticState.hpp"
#include "engine/render/Sprite.hpp"

namespace game {

class WorldArt {
 public:
  // One frame of a picture (frame 0 for a still one).
  static engine::SpritePtr Get(std::string_view name, int frame = 0);
  static int FrameCount(std::string_view name);
  static float FramesPerSecond(std::string_view name);
  static bool Loops(std::string_view name);
  static bool Has(std::string_view name);
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace game
