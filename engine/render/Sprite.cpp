/*
 * Builds sprites and converts their rectangle between bottom-up texture pixels, world units around
 * the pivot and top-down device pixels. The other factories work out a rect and hand it to Create,
 * which fills in the object. The conversions are computed from the public fields on each call, so
 * edits to those fields take effect at once.
 */
#include "engine/render/Sprite.hpp"

#include <cmath>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, SpriteBorder border, std::string name) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(texture);
  sprite->rect = rect;
  sprite->pivot = pivot;
  // Zero, negative and NaN scales all fail this test and take the default, because size() divides
  // by the value.
  sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : kGamePixelsPerUnit;
  sprite->border = border;
  sprite->name = std::move(name);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture> texture, Vector2 pivot, float pixelsPerUnit,
                                      std::string name) {
  Rect rect{0, 0, texture ? float(texture->width()) : 0.0f, texture ? float(texture->height()) : 0.0f};
  return Create(std::move(texture), rect, pivot, pixelsPerUnit, {}, std::move(name));
}

std::shared_ptr<Sprite> Sprite::FromTopLeft(std::shared_ptr<Texture> texture, PixelRect r, Vector2 pivot,
                                            float pixelsPerUnit, std::string name) {
  float texHeight = texture ? float(texture->height()) : 0.0f;
  // In a texture 64 high, a 16-high rect at top-left y 0 gets bottom-up y 64 - 16 = 48; SourceRect
  // turns it back into 0.
  Rect rect{float(r.x), texHeight - float(r.y + r.h), float(r.w), float(r.h)};
  return Create(std::move(texture), rect, pivot, pixelsPerUnit, {}, std::move(name));
}

Vector2 Sprite::size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }

Rect Sprite::LocalBounds() const {
  Vector2 s = size();
  // A 2 by 1 unit sprite with pivot (0.5, 0) starts at (-1, 0).
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

PixelRect Sprite::SourceRect() const {
  int texHeight = texture ? texture->height() : 0;
  int x = static_cast<int>(std::lround(rect.x));
  int w = static_cast<int>(std::lround(rect.width));
  int h = static_cast<int>(std::lround(rect.height));
  int y = texHeight - static_cast<int>(std::lround(rect.y)) - h;
  return {x, y, w, h};
}

}  // namespace engine
