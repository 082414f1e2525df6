#pragma once
// One composed look, shared by every builder that shows it. Nothing that reads an entry may change
// it: the sheet, the frames and the library are handed to many characters at once.
#include <map>
#include <memory>
#include <string>

#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteLibrary.hpp"
#include "engine/render/Texture.hpp"

namespace game {

// Frame key ("Idle_0" .. "Death_3") -> frame.
using CharacterSprites = std::map<std::string, engine::SpritePtr, std::less<>>;

struct CharacterCacheData {
  std::shared_ptr<engine::Texture> Texture;
  std::shared_ptr<const CharacterSprites> Sprites;
  std::shared_ptr<const engine::SpriteLibrary> SpriteLibraryAsset;
};

}  // namespace game
