/*
 * Loads pictures and whole-picture sprites by path and shares them between callers. Load keeps one
 * texture per completed path, including the placeholder for a failed one, so a bad path is
 * searched for and logged once until Reset. LoadSprite builds on Load and adds a second cache
 * keyed by path, pivot and scale. Reset empties the shared state, but objects that callers still
 * hold live on.
 */
#include "engine/render/TextureCache.hpp"

#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/ImageIO.hpp"

namespace engine {

namespace {
struct CacheState {
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
  // The floats are compared exactly, so scales of 16 and 16.001 give separate sprites over the
  // same texture.
  std::map<std::tuple<std::string, float, float, float>, std::shared_ptr<Sprite>> sprites;
  std::shared_ptr<Texture> placeholder;
  std::shared_ptr<Texture> white;
};
CacheState& State() {
  static CacheState state;
  return state;
}

std::string WithExtension(std::string_view path) {
  std::string p(path);
  auto slash = p.find_last_of('/');
  auto dot = p.find_last_of('.');
  // A dot counts only after the last slash: "a.b/c" becomes "a.b/c.png", while "a/c.jpg" stays as
  // it is.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) p += ".png";
  return p;
}

std::shared_ptr<Texture> Placeholder() {
  auto& s = State();
  if (!s.placeholder) s.placeholder = Texture::Solid(1, 1, {255, 0, 255, 255}, "missing");
  return s.placeholder;
}
}  // namespace

std::shared_ptr<Texture> TextureCache::Load(std::string_view path) {
  auto& s = State();
  std::string key = WithExtension(path);
  if (auto it = s.textures.find(key); it != s.textures.end()) return it->second;

  std::shared_ptr<Texture> texture;
  std::string file = AssetPaths::Resolve(key);
  if (file.empty()) {
    Log::Error("Picture '" + key + "' not found in the asset folders; showing a magenta placeholder");
  } else if (auto image = LoadImageFile(file)) {
    // A decoded picture whose size is wrong comes back as FromImage's own blank texture, which
    // IsPlaceholder does not recognise.
    texture = Texture::FromImage(*image, key);
  } else {
    Log::Error("Picture '" + key + "' could not be read; showing a magenta placeholder");
  }
  if (!texture) texture = Placeholder();
  s.textures.emplace(key, texture);
  return texture;
}

std::shared_ptr<Sprite> TextureCache::LoadSprite(std::string_view path, Vector2 pivot, float pixelsPerUnit) {
  auto& s = State();
  // The key holds the scale asked for, not the one a placeholder is given below, so a repeated
  // request for a missing picture still hits the cache.
  auto key = std::make_tuple(WithExtension(path), pivot.x, pivot.y, pixelsPerUnit);
  if (auto it = s.sprites.find(key); it != s.sprites.end()) return it->second;
  auto texture = Load(path);
  // The 1x1 placeholder shows as one whole unit, so it is seen.
  float ppu = IsPlaceholder(texture) ? 1.0f : pixelsPerUnit;
  auto sprite = Sprite::Whole(std::move(texture), pivot, ppu, std::get<0>(key));
  s.sprites.emplace(key, sprite);
  return sprite;
}

bool TextureCache::IsPlaceholder(const std::shared_ptr<Texture>& texture) {
  // Compares identity, not colour. Until something fails to load the placeholder is null, and the
  // first test keeps a null texture from matching it.
  return texture && texture == State().placeholder;
}

std::shared_ptr<Texture> TextureCache::White() {
  auto& s = State();
  if (!s.white) s.white = Texture::Solid(1, 1, {255, 255, 255, 255}, "white");
  return s.white;
}

// Counts paths, so two missing pictures count as two although they share one texture.
size_t TextureCache::Count() { return State().textures.size(); }

void TextureCache::Reset() {
  auto& s = State();
  s.textures.clear();
  s.sprites.clear();
  s.placeholder.reset();
  s.white.reset();
}

}  // namespace engine
