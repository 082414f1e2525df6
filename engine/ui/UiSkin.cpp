/*
 * Answers lookups of skin pictures and palette colours from a manifest that is read at the first
 * request. One shared state holds the parsed manifest, the finished sprites and the names already
 * reported missing. Get looks in the sprite cache first and only then builds a sprite from the
 * manifest entry, while Has and PaletteColor read the manifest alone.
 */
#include "engine/ui/UiSkin.hpp"

#include <fstream>
#include <map>
#include <string>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/RichText.hpp"

namespace engine {

namespace {

struct SkinState {
  bool loaded = false;
  Json manifest;
  std::map<std::string, SpritePtr, std::less<>> sprites;
  std::map<std::string, bool, std::less<>> missingLogged;
};

SkinState& S() {
  static SkinState s;
  return s;
}

const Json& Manifest() {
  SkinState& s = S();
  if (s.loaded) return s.manifest;
  // Set before the file is read, so a missing or broken manifest is neither opened nor logged
  // again. The manifest then stays a null value, in which every find gives end().
  s.loaded = true;
  const std::string file = AssetPaths::Resolve("ui/manifest.json");
  if (file.empty()) {
    Log::Error("UiSkin: ui/manifest.json not found in the generated assets; UI pictures show as placeholders");
    return s.manifest;
  }
  std::ifstream in(file);
  Json j = Json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("UiSkin: " + file + " is not valid JSON; UI pictures show as placeholders");
    return s.manifest;
  }
  s.manifest = std::move(j);
  return s.manifest;
}

const Json* Entry(std::string_view name) {
  const Json& m = Manifest();
  auto images = m.find("images");
  if (images == m.end() || !images->is_object()) return nullptr;
  auto it = images->find(std::string(name));
  return it == images->end() || !it->is_object() ? nullptr : &*it;
}

// Gives 0 for a value that is no array, is too short or holds no number at that place: a pivot of
// [0.5] becomes (0.5, 0).
float Number(const Json& array, size_t i) {
  return array.is_array() && i < array.size() && array[i].is_number() ? array[i].get<float>() : 0.0f;
}

}  // namespace

bool UiSkin::Has(std::string_view name) { return Entry(name) != nullptr; }

SpritePtr UiSkin::Get(std::string_view name) {
  SkinState& s = S();
  if (auto it = s.sprites.find(name); it != s.sprites.end()) return it->second;
  const Json* e = Entry(name);
  SpritePtr sprite;
  if (!e) {
    if (s.missingLogged.emplace(std::string(name), true).second)
      Log::Error("UiSkin: no picture named '" + std::string(name) + "' in ui/manifest.json; showing a placeholder");
    sprite = TextureCache::LoadSprite("ui/missing/" + std::string(name));
  } else {
    std::string file = e->value("file", std::string(name) + ".png");
    auto texture = TextureCache::Load("ui/" + file);
    Vector2 pivot{0.5f, 0.5f};
    if (auto p = e->find("pivot"); p != e->end()) pivot = {Number(*p, 0), Number(*p, 1)};
    sprite = Sprite::Whole(texture, pivot, Sprite::kGamePixelsPerUnit, std::string(name));
    if (auto b = e->find("border"); b != e->end() && !TextureCache::IsPlaceholder(texture)) {
      // The manifest lists left, top, right, bottom.
      sprite->border = {Number(*b, 0), Number(*b, 3), Number(*b, 2), Number(*b, 1)};
    }
  }
  // Placeholders are cached too, so a picture added later shows up only after Reset.
  s.sprites.emplace(std::string(name), sprite);
  return sprite;
}

std::optional<Color> UiSkin::PaletteColor(std::string_view name) {
  const Json& m = Manifest();
  auto meta = m.find("meta");
  if (meta == m.end() || !meta->is_object()) return std::nullopt;
  auto palette = meta->find("palette");
  if (palette == meta->end() || !palette->is_object()) return std::nullopt;
  auto it = palette->find(std::string(name));
  if (it == palette->end() || !it->is_string()) return std::nullopt;
  return RichText::ParseColor(it->get<std::string>());
}

void UiSkin::Reset() { S() = SkinState{}; }

}  // namespace engine
