#pragma once
// The generated UI skin (generated/ui/, listed in its manifest.json): sprites by resource name
// ("UI/Button") with their nine-slice borders and pivots, and the skin's palette. A missing
// manifest or picture is logged once and answered with the texture cache's magenta placeholder.
#include <optional>
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

class UiSkin {
 public:
  static SpritePtr Get(std::string_view name);
  static bool Has(std::string_view name);
  // A colour of meta.palette ("gold", "ink", "panel", "text"...).
  static std::optional<Color> PaletteColor(std::string_view name);
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace engine
