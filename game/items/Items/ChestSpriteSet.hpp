#pragma once
// One look of a chest: its closed and its open picture.
#include "engine/render/Sprite.hpp"

namespace game {

struct ChestSpriteSet {
  engine::SpritePtr closedSprite;
  engine::SpritePtr openSprite;
};

}  // namespace game
