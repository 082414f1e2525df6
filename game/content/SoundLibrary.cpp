/*
 * Fills the AudioManager's sounds, clip lists and music from a JSON manifest. Author reads the
 * sections in turn, and Clips and Playlist turn their paths into loaded clips. Only an unusable
 * manifest makes it fail; a missing section, a bad entry or a clip that does not load is passed
 * over and the rest still goes in.
 */
#include "game/content/SoundLibrary.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "game/core/Managers/AudioManager.hpp"

namespace game {

namespace {

using engine::Json;

// Clips of an entry, by paths relative to the manifest's folder ("sfx/BowShot_1.wav").
std::vector<engine::AudioClipPtr> Clips(const Json& entry, const std::string& where) {
  std::vector<engine::AudioClipPtr> clips;
  auto it = entry.find("clips");
  if (it == entry.end() || !it->is_array()) {
    engine::Log::Error(std::string("SoundLibrary: ") + SoundLibrary::kManifest + " entry " + where + " has no clips");
    return clips;
  }
  for (const Json& path : *it) {
    if (!path.is_string()) continue;
    // A file that fails to load is left out, so the result can be shorter than the manifest's
    // list, or empty.
    if (auto clip = engine::AudioClip::Load("sounds/" + path.get<std::string>())) clips.push_back(std::move(clip));
  }
  return clips;
}

// Tracks are objects with a "path", not plain strings as in Clips, and a missing list gives an
// empty playlist without a log message.
std::vector<engine::AudioClipPtr> Playlist(const Json& music, const char* key) {
  std::vector<engine::AudioClipPtr> tracks;
  auto it = music.find(key);
  if (it == music.end() || !it->is_array()) return tracks;
  for (const Json& t : *it)
    if (t.is_object() && t.contains("path") && t["path"].is_string())
      if (auto clip = engine::AudioClip::Load("sounds/" + t["path"].get<std::string>())) tracks.push_back(clip);
  return tracks;
}

}  // namespace

bool SoundLibrary::Author(AudioManager& manager) {
  std::string file;
  std::optional<Json> read = engine::AssetPaths::LoadJson(kManifest, "SoundLibrary", &file);
  if (!read || !read->is_object()) {
    engine::Log::Error(std::string("SoundLibrary: ") + kManifest + " cannot be used; the game runs without sound");
    return false;
  }
  const Json& manifest = *read;
  if (auto types = manifest.find("soundTypes"); types != manifest.end() && types->is_array()) {
    for (const Json& entry : *types) {
      if (!entry.is_object()) continue;
      // The reader carries the file and the entry's type name, or "?" if it has none, so its
      // errors point to the entry.
      engine::DataReader r(entry, file, entry.value("type", std::string("?")));
      std::optional<SoundType> type = SoundTypeFromName(r.String("type"));
      if (!type) {
        r.Error("type", "is not a SoundType name");
        continue;
      }
      AudioManager::Sound sound;
      sound.type = *type;
      sound.clips = Clips(entry, r.entry());
      sound.volume = r.Float("volume", 1);
      sound.cooldown = r.Float("cooldown", 0.1f);
      sound.maxInstances = r.Int("maxInstances", 5);
      // Entries are appended without a check for duplicates, so a type listed twice, or a second
      // call on the same manager, leaves two sounds of that type.
      manager.sounds.push_back(std::move(sound));
    }
  }
  if (auto lists = manifest.find("lists"); lists != manifest.end() && lists->is_object()) {
    auto list = [&](const char* key) {
      auto it = lists->find(key);
      // An absent key gives an empty list silently, while an entry without a clips array is logged
      // by Clips. Either way the manager's earlier list is replaced.
      return it != lists->end() && it->is_object() ? Clips(*it, key) : std::vector<engine::AudioClipPtr>{};
    };
    manager.coinPickup = list("coinPickup");
    manager.uiOpenSound = list("uiOpenSound");
    manager.clickSound = list("clickSound");
    manager.positiveEffects = list("positiveEffects");
    manager.bowSounds = list("bowSounds");
  }
  if (auto music = manifest.find("music"); music != manifest.end() && music->is_object()) {
    manager.hubMusicTracks = Playlist(*music, "hubMusicTracks");
    manager.battleMusicTracks = Playlist(*music, "battleMusicTracks");
  }
  // Looks for each SoundType value among the sounds and warns about gaps. An entry whose clips all
  // failed to load still counts as found, and a gap does not change the result.
  for (int i = 0; i < kSoundTypeCount; ++i) {
    SoundType t = static_cast<SoundType>(i);
    bool found = false;
    for (const auto& s : manager.sounds) found = found || s.type == t;
    if (!found) engine::Log::Warning("SoundLibrary: " + file + " has no entry for " + std::string(ToString(t)));
  }
  return true;
}

}  // namespace game
