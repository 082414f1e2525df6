#pragma once
// Holds the sprite library a character's animation frames are looked up in. The animator finds it
// on its sprite renderer's object or above, else on its own object or below.
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/render/SpriteLibrary.hpp"

namespace engine {

class SpriteLibraryComponent : public Component {
 public:
  std::shared_ptr<const SpriteLibrary> spriteLibraryAsset;

  std::shared_ptr<Sprite> GetSprite(std::string_view category, std::string_view label) const {
    return spriteLibraryAsset ? spriteLibraryAsset->GetSprite(category, label) : nullptr;
  }
};

}  // namespace engine
