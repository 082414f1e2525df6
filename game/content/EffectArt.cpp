/*
 * Turns effect names into sprites and animation facts by looking them up in a JSON manifest. The
 * first lookup reads the manifest into one shared state, and later calls reuse it along with a
 * cache of cut sprites. Missing files, entries or fields fall back to defaults or placeholders
 * instead of failing, and a missing name is logged once.
 */
#include "game/content/EffectArt.hpp"

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/TextureCache.hpp"

namespace game {

namespace {

struct ArtState {
  bool loaded = false;
  engine::Json images = engine::Json::object();
  std::map<std::string, engine::SpritePtr, std::less<>> sprites;
  std::map<std::string, bool, std::less<>> missingLogged;
};

ArtState& S() {
  static ArtState s;
  return s;
}

// The returned pointer refers into the shared manifest, so it must not be kept across Reset().
const engine::Json* Entry(std::string_view name, bool logMissing = true) {
  ArtState& s = S();
  if (!s.loaded) {
    // Set before reading, so a missing or broken manifest is reported once and not reread on every
    // lookup.
    s.loaded = true;
    const std::string file = engine::AssetPaths::Resolve("effects/manifest.json");
    if (file.empty()) {
      engine::Log::Error("EffectArt: effects/manifest.json not found in the generated assets; effects show placeholders");
    } else {
      std::ifstream in(file);
      // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
      // catches.
      engine::Json j = engine::Json::parse(in, nullptr, false);
      if (j.is_discarded() || !j.is_object() || !j.contains("images") || !j["images"].is_object())
        engine::Log::Error("EffectArt: " + file + " has no readable \"images\"; effects show placeholders");
      else
        s.images = std::move(j["images"]);
    }
  }
  auto it = s.images.find(std::string(name));
  if (it == s.images.end() || !it->is_object()) {
    // emplace succeeds only for a new name, which limits the log to one line per name. A silent
    // query stops at logMissing and leaves the name free to be logged later.
    if (logMissing && s.missingLogged.emplace(std::string(name), true).second)
      engine::Log::Error("EffectArt: no picture named '" + std::string(name) + "' in effects/manifest.json");
    return nullptr;
  }
  return &*it;
}

// A number written as 4.0 is not an integer to the JSON library, so it yields the fallback.
int IntOf(const engine::Json& e, const char* key, int fallback) {
  auto it = e.find(key);
  return it != e.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

}  // namespace

bool EffectArt::Has(std::string_view name) { return Entry(name, false) != nullptr; }

// Never below 1, even for a missing entry or a zero in the manifest, so callers can test > 1 for a
// strip.
int EffectArt::FrameCount(std::string_view name) {
  const engine::Json* e = Entry(name);
  return e ? std::max(1, IntOf(*e, "frames", 1)) : 1;
}

float EffectArt::FramesPerSecond(std::string_view name) {
  const engine::Json* e = Entry(name);
  if (!e) return 0;
  auto it = e->find("fps");
  return it != e->end() && it->is_number() ? it->get<float>() : 0.0f;
}

// Looping is the default: only an explicit boolean false makes a strip play once.
bool EffectArt::Loops(std::string_view name) {
  const engine::Json* e = Entry(name);
  if (!e) return true;
  auto it = e->find("loop");
  return it == e->end() || !it->is_boolean() || it->get<bool>();
}

engine::SpritePtr EffectArt::Get(std::string_view name, int frame) {
  ArtState& s = S();
  // The key holds the requested frame, before clamping: frame 9 of a 4-frame strip shows frame 3
  // but is cached as "#9".
  std::string key = std::string(name) + "#" + std::to_string(frame);
  if (auto it = s.sprites.find(key); it != s.sprites.end()) return it->second;
  const engine::Json* e = Entry(name);
  engine::SpritePtr sprite;
  if (!e) {
    sprite = engine::TextureCache::LoadSprite("effects/missing/" + std::string(name));
  } else {
    auto texture = engine::TextureCache::Load("effects/" + e->value("file", std::string(name) + ".png"));
    engine::Vector2 pivot{0.5f, 0.5f};
    if (auto p = e->find("pivot"); p != e->end() && p->is_array() && p->size() == 2 && (*p)[0].is_number() &&
                                   (*p)[1].is_number())
      pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
    int frames = std::max(1, IntOf(*e, "frames", 1));
    int fw = IntOf(*e, "frameWidth", texture->width());
    int fh = IntOf(*e, "frameHeight", texture->height());
    // Frames lie side by side in one row: with a frame width of 32, frame 2 is cut from x = 64, y
    // = 0.
    int f = std::clamp(frame, 0, frames - 1);
    if (engine::TextureCache::IsPlaceholder(texture))
      sprite = engine::Sprite::Whole(texture, pivot, 1.0f, std::string(name));
    else
      sprite = engine::Sprite::FromTopLeft(texture, {f * fw, 0, fw, fh}, pivot, engine::Sprite::kGamePixelsPerUnit,
                                           std::string(name));
  }
  s.sprites[key] = sprite;
  return sprite;
}

// Drops the manifest, the sprite cache and the record of logged names together; the next lookup
// reads the file again.
void EffectArt::Reset() { S() = ArtState{}; }

}  // namespace game
