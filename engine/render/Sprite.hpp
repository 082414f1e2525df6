#pragma once
// A rectangle of a texture with a pivot and a pixels-per-unit scale: what sprite renderers, tiles,
// UI images and animation frames show.
#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

// Nine-slice border in texture pixels; all zero means the sprite is not sliced.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite {
 public:
  static constexpr float kGamePixelsPerUnit = 16;

  std::shared_ptr<Texture> texture;
  // In texture pixels, origin at the BOTTOM-left of the texture (as Texture indexes pixels).
  Rect rect;
  // Normalised within the rect: (0, 0) bottom-left, (1, 1) top-right.
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = kGamePixelsPerUnit;
  SpriteBorder border;
  std::string name;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = kGamePixelsPerUnit, SpriteBorder border = {},
                                        std::string name = {});
  // The whole texture.
  static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f},
                                       float pixelsPerUnit = kGamePixelsPerUnit, std::string name = {});
  // A rect given the way image editors show it: origin at the top-left of the picture.
  static std::shared_ptr<Sprite> FromTopLeft(std::shared_ptr<Texture> texture, PixelRect topLeftRect,
                                             Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = kGamePixelsPerUnit,
                                             std::string name = {});

  // Size in world units.
  Vector2 size() const;
  // Bounds in local units, relative to the pivot.
  Rect LocalBounds() const;
  bool HasBorder() const { return border.left > 0 || border.bottom > 0 || border.right > 0 || border.top > 0; }
  // The rect in device terms (origin top-left of the texture).
  PixelRect SourceRect() const;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
