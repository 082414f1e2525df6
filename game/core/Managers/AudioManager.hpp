#pragma once
// The one persistent sound and music manager. Gameplay sounds are asked for by key and position
// and played through a pool of positional sources, each key with a cool-down and a cap; interface
// sounds play flat through one source; music comes from a hub and a battle playlist chosen by the
// loaded scene's name, in random order with fades. The two master volumes live in the save store.
//
// Scene content fills the authored fields on an inactive object before activating it: the sound
// library and the pool are built when the manager is created.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Managers/SoundType.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace game {

class AudioManager : public engine::Component {
 public:
  static constexpr const char* SfxVolumeKey = "MasterSfxVolume";
  static constexpr const char* MusicVolumeKey = "MasterMusicVolume";
  static constexpr float DefaultStoredSfxVolume = 0.45f;
  static constexpr float DefaultStoredMusicVolume = 0.4f;

  // One entry of the sound library.
  struct Sound {
    SoundType type = SoundType::BowShot;
    std::vector<engine::AudioClipPtr> clips;  // one is picked at random per play
    float volume = 1;
    float cooldown = 0.1f;  // seconds before the same key starts again
    int maxInstances = 5;   // sounds of the key playing at once
  };

  static AudioManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  // ---- authored
  std::vector<engine::AudioClipPtr> coinPickup;
  std::vector<engine::AudioClipPtr> uiOpenSound;
  std::vector<engine::AudioClipPtr> clickSound;
  std::vector<engine::AudioClipPtr> positiveEffects;
  std::vector<engine::AudioClipPtr> bowSounds;
  engine::Ref<engine::AudioSource> oneShotAudioSource;
  engine::Ref<engine::AudioSource> musicAudioSource;
  std::vector<Sound> sounds;
  std::vector<engine::AudioClipPtr> hubMusicTracks;
  std::vector<engine::AudioClipPtr> battleMusicTracks;

  // ---- built
  std::map<SoundType, Sound> soundLibrary;
  std::map<SoundType, float> lastPlayedTime;
  std::map<SoundType, int> playingInstances;
  std::vector<engine::Ref<engine::AudioSource>> audioSourcePool;

  int poolSize = 20;
  float masterSfxVolume = 0.5f;
  float masterMusicVolume = 0.5f;
  float musicFadeTime = 1.5f;
  engine::RoutineHandle musicCoroutine;
  std::string currentPlaylistType;  // "Hub", "Battle" or ""
  float minSoundDistance = 15;
  float maxSoundDistance = 50;

  void PlaySound(SoundType type, engine::Vector3 position);
  void PlayWorldClip(const engine::AudioClipPtr& clip, engine::Vector3 position, float initialVolume);
  void PlayClickSound() { PlayFlat(clickSound); }
  void PlayUIOpenSound() { PlayFlat(uiOpenSound); }
  void PlayCoinPickup() { PlayFlat(coinPickup); }
  void PlayPositiveEffect() { PlayFlat(positiveEffects); }
  void PlayBowSound() { PlayFlat(bowSounds); }

  void HandleSceneMusic(const std::string& sceneName);
  void SetSfxVolume(float volume);
  void SetMusicVolume(float volume);
  float GetSfxVolume() const { return masterSfxVolume; }
  float GetMusicVolume() const { return masterMusicVolume; }
  void LoadVolumeSettings();

  // The playlist kind of a scene name: "Hub", "Battle" or "".
  static std::string PlaylistKindFor(const std::string& sceneName);
  // True once the delayed music start has run (scene music is held until then).
  bool musicStarted() const { return musicStarted_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void PlayFlat(const std::vector<engine::AudioClipPtr>& list);
  engine::AudioSource* FreePooledSource();
  void SwitchMusic(const std::string& sceneName);
  void StopMusic();
  void SaveVolumes();
  engine::Routine DelayedMusicStart();
  engine::Routine ReleaseInstance(SoundType type, float seconds);
  engine::Routine MusicRoutine(std::vector<engine::AudioClipPtr> playlist);
  engine::Routine FadeAndStop();
  engine::Routine Fade(engine::Ref<engine::AudioSource> source, float duration, float targetVolume);

  static inline FirstInstance<AudioManager> instance_;
  engine::RoutineHandle stopFade_;
  std::set<SoundType> warnedEmpty_;
  bool musicStarted_ = false;
};

}  // namespace game
