#pragma once
// The generated effect pictures (effects/manifest.json): projectiles, explosions, auras, marks, by resource name.
#include <string>
#include <string_view>

#include "engine/core/StaticState.hpp"
#include "engine/render/Sprite.hpp"

namespace game {

class EffectArt {
 public:
  // One frame of a picture (frame 0 for a still one).
  static engine::SpritePtr Get(std::string_view name, int frame = 0);
  static int FrameCount(std::string_view name);
  static float FramesPerSecond(std::string_view name);
  static bool Loops(std::string_view name);
  static bool Has(std::string_view name);
  // The picture a template path shows: "Prefabs/Effects/X" shows "Effects/X". A path without an
  // "Effects/" part is logged and shows itself, which finds no picture.
  static std::string PictureOf(std::string_view templatePath);
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace game
