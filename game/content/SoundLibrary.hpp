#pragma once
// Authors the audio manager from the generated sound manifest (sounds/manifest.json): one library
// entry per SoundType with its clips, volume, cool-down and cap, the five interface lists, and the
// hub and battle playlists. Call it on the manager's inactive object, before activation.
namespace game {

class AudioManager;

class SoundLibrary {
 public:
  static constexpr const char* kManifest = "sounds/manifest.json";
  // False (logged, naming the file and entry) when the manifest is missing or unreadable; the
  // manager then stays silent where entries are missing.
  static bool Author(AudioManager& manager);
};

}  // namespace game
