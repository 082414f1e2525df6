/*
 * Serves sprites and animation data from a JSON manifest that is read on the first lookup. Every
 * query goes through Entry, which loads the file once and reports problems once; Get then cuts the
 * requested frame out of a horizontal strip and caches the result. Missing or mistyped fields fall
 * back to defaults, so callers need no error handling.
 */
#include "game/art/ArtManifest.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/render/TextureCache.hpp"

namespace game {

namespace {
// Only JSON integers count: a value written as 4.0 or "4" gives the fallback.
int IntOf(const engine::Json& e, const char* key, int fallback) {
  auto it = e.find(key);
  return it != e.end() && it->is_number_integer() ? it->get<int>() : fallback;
}
}  // namespace

// The returned pointer points into images_, so it must not be kept across Reset.
const engine::Json* ArtManifest::Entry(std::string_view name, bool logMissing) {
  const std::string manifest = family_ + "/manifest.json";
  if (!loaded_) {
    // Set before reading, so a failed load isn't retried on each lookup; only Reset allows another
    // attempt.
    loaded_ = true;
    std::string file;
    auto j = engine::AssetPaths::LoadJson(manifest, owner_, &file);
    if (!j || !j->is_object() || !j->contains("images") || !(*j)["images"].is_object())
      engine::Log::Error(owner_ + ": " + (file.empty() ? manifest : file) +
                         " has no readable \"images\"; pictures show placeholders");
    else
      images_ = std::move((*j)["images"]);
  }
  auto it = images_.find(std::string(name));
  if (it == images_.end() || !it->is_object()) {
    // The emplace succeeds only for a name's first miss, which limits the log to one line per
    // name. Has passes false and leaves no mark, so a later Get still reports the name.
    if (logMissing && missingLogged_.emplace(std::string(name), true).second)
      engine::Log::Error(owner_ + ": no picture named '" + std::string(name) + "' in " + manifest);
    return nullptr;
  }
  return &*it;
}

int ArtManifest::FrameCount(std::string_view name) {
  const engine::Json* e = Entry(name);
  // At least 1, even for an unknown name or a count of 0, so dividing by it is safe.
  return e ? std::max(1, IntOf(*e, "frames", 1)) : 1;
}

float ArtManifest::FramesPerSecond(std::string_view name) {
  const engine::Json* e = Entry(name);
  if (!e) return 0;
  auto it = e->find("fps");
  return it != e->end() && it->is_number() ? it->get<float>() : 0.0f;
}

// Looping is the default; only an explicit false turns it off.
bool ArtManifest::Loops(std::string_view name) {
  const engine::Json* e = Entry(name);
  if (!e) return true;
  auto it = e->find("loop");
  return it == e->end() || !it->is_boolean() || it->get<bool>();
}

engine::SpritePtr ArtManifest::Get(std::string_view name, int frame) {
  // The key holds the frame as requested, before clamping. Asking for frame 9 of a 4-frame strip
  // caches frame 3 again under "#9".
  std::string key = std::string(name) + "#" + std::to_string(frame);
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
  const engine::Json* e = Entry(name);
  engine::SpritePtr sprite;
  if (!e) {
    sprite = engine::TextureCache::LoadSprite(family_ + "/missing/" + std::string(name));
  } else {
    auto texture = engine::TextureCache::Load(family_ + "/" + e->value("file", std::string(name) + ".png"));
    engine::Vector2 pivot{0.5f, 0.5f};
    if (auto p = e->find("pivot"); p != e->end() && p->is_array() && p->size() == 2 && (*p)[0].is_number() &&
                                   (*p)[1].is_number())
      pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
    int frames = std::max(1, IntOf(*e, "frames", 1));
    int fw = IntOf(*e, "frameWidth", texture->width());
    int fh = IntOf(*e, "frameHeight", texture->height());
    int f = std::clamp(frame, 0, frames - 1);
    // A placeholder doesn't have the manifest's dimensions, so it is used whole instead of being
    // cut into frames.
    if (engine::TextureCache::IsPlaceholder(texture))
      sprite = engine::Sprite::Whole(texture, pivot, 1.0f, std::string(name));
    else
      sprite = engine::Sprite::FromTopLeft(texture, {f * fw, 0, fw, fh}, pivot, engine::Sprite::kGamePixelsPerUnit,
                                           std::string(name));
  }
  sprites_[key] = sprite;
  return sprite;
}

// Forgets the manifest, the sprites and the logged names together, so the next lookup reads the
// file afresh and may report misses again.
void ArtManifest::Reset() {
  loaded_ = false;
  images_ = engine::Json::object();
  sprites_.clear();
  missingLogged_.clear();
}

}  // namespace game
