/*
 * Turns a talent's icon path into a sprite, or null when none loads.
 */
#include "game/characters/TalentSystem/UI/TalentIcons.hpp"

#include "engine/render/TextureCache.hpp"

namespace game {

engine::SpritePtr TalentIcons::Load(const std::string& path) {
  if (path.empty()) return nullptr;
  std::string resolved = path;
  // For example, "Icons/Fire" is loaded as "icons/Icons/Fire"; other paths stay unchanged.
  if (resolved.rfind("Icons/", 0) == 0) resolved = "icons/" + resolved;
  engine::SpritePtr sprite = engine::TextureCache::LoadSprite(resolved);
  if (!sprite || engine::TextureCache::IsPlaceholder(sprite->texture)) return nullptr;
  return sprite;
}

}  // namespace game
