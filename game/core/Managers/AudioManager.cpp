/*
 * Plays pooled positional sounds, flat one-shots and looping scene music, scaled by two master
 * volumes. Awake builds the library and the pool that PlaySound and PlayWorldClip draw from. Start
 * launches a routine that waits for the VoziDAZ store, loads the volumes and only then raises
 * musicStarted_, so scene changes before that point leave the music alone. After that, SwitchMusic
 * compares the scene's playlist kind with the current one and runs either the music loop or a
 * fade-out.
 */
#include "game/core/Managers/AudioManager.hpp"

#include <algorithm>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/UI/SettingsPanel.hpp"

namespace game {

using engine::AudioClipPtr;
using engine::AudioSource;

void AudioManager::Awake() {
  // A refused claim leaves before anything is built, so a second manager gets no sources, library
  // or pool.
  if (!instance_.Claim(*this, InstanceLife::Run)) return;

  if (!oneShotAudioSource) {
    auto* s = gameObject().AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->spatialBlend = 0;
    oneShotAudioSource = s;
  }
  if (!musicAudioSource) musicAudioSource = gameObject().AddComponent<AudioSource>();
  musicAudioSource->playOnAwake = false;
  musicAudioSource->spatialBlend = 0;
  musicAudioSource->loop = false;
  musicAudioSource->volume = masterMusicVolume;

  for (const Sound& s : sounds) {
    // The first entry of a type wins; later duplicates are skipped.
    if (soundLibrary.count(s.type)) continue;
    soundLibrary[s.type] = s;
    // Far enough in the past that a key can play at time 0: with a cool-down of 0.1, 0 is not
    // below -99.9.
    lastPlayedTime[s.type] = -100;
    playingInstances[s.type] = 0;
  }

  for (int i = 0; i < poolSize; ++i) {
    engine::GameObject* child = world().CreateObject(engine::Format("Pooled_AudioSource_{0}", i), &transform());
    auto* s = child->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->spatialBlend = 1;
    s->rolloffMode = engine::AudioRolloffMode::Logarithmic;
    s->minDistance = minSoundDistance;
    s->maxDistance = maxSoundDistance;
    audioSourcePool.emplace_back(s);
  }
}

void AudioManager::OnDestroy() { instance_.Release(*this); }

void AudioManager::Start() { StartRoutine(DelayedMusicStart()); }

engine::Routine AudioManager::DelayedMusicStart() {
  co_await engine::WaitUntil([] { return VoziDAZ::isInitialized; });
  LoadVolumeSettings();
  // Real seconds, so a paused or slowed game clock does not hold the music back.
  co_await engine::WaitRealSeconds{2.0f};
  musicStarted_ = true;
  // Asks for the scene active now, because HandleSceneMusic dropped every call made before the
  // flag was set.
  SwitchMusic(world().scenes().ActiveSceneName());
}

void AudioManager::LoadVolumeSettings() {
  masterSfxVolume = VoziDAZ::GetFloat(SfxVolumeKey, DefaultStoredSfxVolume);
  masterMusicVolume = VoziDAZ::GetFloat(MusicVolumeKey, DefaultStoredMusicVolume);
  if (musicAudioSource) musicAudioSource->volume = masterMusicVolume;
  if (SettingsPanel* panel = SettingsPanel::Instance()) panel->InitializeSliders();
}

void AudioManager::SetSfxVolume(float volume) {
  masterSfxVolume = engine::math::Clamp01(volume);
  SaveVolumes();
}

void AudioManager::SetMusicVolume(float volume) {
  masterMusicVolume = engine::math::Clamp01(volume);
  // While nothing plays only the field changes; MusicRoutine fades the next track to the new
  // value.
  if (musicAudioSource && musicAudioSource->isPlaying()) musicAudioSource->volume = masterMusicVolume;
  SaveVolumes();
}

void AudioManager::SaveVolumes() {
  VoziDAZ::SetFloat(SfxVolumeKey, masterSfxVolume);
  VoziDAZ::SetFloat(MusicVolumeKey, masterMusicVolume);
  VoziDAZ::Save(false);
}

AudioSource* AudioManager::FreePooledSource() {
  for (auto& ref : audioSourcePool)
    if (AudioSource* s = ref.Get(); s && s->isActiveAndEnabled() && !s->isPlaying()) return s;
  // All sources are busy or disabled: callers drop the new sound rather than cut off a running
  // one.
  return nullptr;
}

void AudioManager::PlaySound(SoundType type, engine::Vector3 position) {
  auto it = soundLibrary.find(type);
  if (it == soundLibrary.end()) {
    engine::Log::Warning(engine::Format("Sound type {0} not found in library.", ToString(type)), &gameObject());
    return;
  }
  const Sound& sound = it->second;
  float now = engine::Time::time();
  // With a cool-down of 0.1 and a last play at 10.0, a request at 10.05 is dropped and one at 10.2
  // passes.
  if (now < lastPlayedTime[type] + sound.cooldown) return;
  if (playingInstances[type] >= sound.maxInstances) return;
  AudioSource* source = FreePooledSource();
  if (!source) return;
  std::vector<AudioClipPtr> usable;
  for (const auto& c : sound.clips)
    if (c) usable.push_back(c);
  if (usable.empty()) {
    // The insert succeeds only the first time, so each type warns once and not on every request.
    if (warnedEmpty_.insert(type).second)
      engine::Log::Warning(engine::Format("Sound type {0} has no clips in the library; it stays silent.", ToString(type)),
                           &gameObject());
    return;
  }
  // Cool-down and count are charged only here, after every early return, so a refused request uses
  // up neither.
  lastPlayedTime[type] = now;
  playingInstances[type] += 1;
  source->transform().SetPosition(position);
  source->clip = usable[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(usable.size())))];
  source->volume = sound.volume * masterSfxVolume;
  source->Play();
  // The instance count is given back by a timer of the clip's length, not by watching the source.
  StartRoutine(ReleaseInstance(type, source->clip->length()));
}

engine::Routine AudioManager::ReleaseInstance(SoundType type, float seconds) {
  co_await engine::WaitSeconds{seconds};
  playingInstances[type] = std::max(0, playingInstances[type] - 1);
}

// Bypasses the library, so no cool-down or instance cap applies; a free pool source is the only
// limit.
void AudioManager::PlayWorldClip(const AudioClipPtr& clip, engine::Vector3 position, float initialVolume) {
  if (!clip) return;
  AudioSource* source = FreePooledSource();
  if (!source) return;
  source->transform().SetPosition(position);
  source->clip = clip;
  source->volume = masterSfxVolume * initialVolume;
  source->Play();
}

void AudioManager::PlayFlat(const std::vector<AudioClipPtr>& list) {
  if (list.empty() || !oneShotAudioSource) return;
  const AudioClipPtr& clip = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  if (clip) oneShotAudioSource->PlayOneShot(clip, masterSfxVolume);
}

std::string AudioManager::PlaylistKindFor(const std::string& sceneName) {
  // Case-sensitive substring match with "Hub" tested first, so a name holding both words counts as
  // "Hub". "MainMenu" holds neither and gives "", which makes SwitchMusic fade the music out.
  if (sceneName.find("Hub") != std::string::npos) return "Hub";
  if (sceneName.find("Battle") != std::string::npos) return "Battle";
  return "";
}

void AudioManager::HandleSceneMusic(const std::string& sceneName) {
  // Music waits for the stored volumes: the delayed start picks the active scene's music itself.
  if (!musicStarted_) return;
  SwitchMusic(sceneName);
}

void AudioManager::SwitchMusic(const std::string& sceneName) {
  std::string kind = PlaylistKindFor(sceneName);
  // Going from one battle scene to another keeps the current track instead of restarting it.
  if (kind == currentPlaylistType && musicAudioSource && musicAudioSource->isPlaying()) return;
  currentPlaylistType = kind;
  const std::vector<AudioClipPtr>* playlist = nullptr;
  // A kind with no tracks leaves the pointer null and ends in StopMusic, like an unknown scene.
  if (kind == "Hub" && !hubMusicTracks.empty()) playlist = &hubMusicTracks;
  if (kind == "Battle" && !battleMusicTracks.empty()) playlist = &battleMusicTracks;
  StopRoutine(musicCoroutine);
  musicCoroutine = {};
  if (playlist) {
    // A fade-out still running from an earlier stop would stop the new track.
    StopRoutine(stopFade_);
    stopFade_ = {};
    musicCoroutine = StartRoutine(MusicRoutine(*playlist));
  } else {
    StopMusic();
  }
}

void AudioManager::StopMusic() {
  // The loop has to end before the fade starts, since it writes the same volume and would start
  // another track.
  StopRoutine(musicCoroutine);
  musicCoroutine = {};
  StopRoutine(stopFade_);
  stopFade_ = StartRoutine(FadeAndStop());
}

engine::Routine AudioManager::FadeAndStop() {
  co_await Fade(musicAudioSource, musicFadeTime, 0);
  if (musicAudioSource) musicAudioSource->Stop();
}

engine::Routine AudioManager::MusicRoutine(std::vector<AudioClipPtr> playlist) {
  // The list is the routine's own copy, so removing null clips leaves the authored playlist as it
  // was.
  std::erase(playlist, nullptr);
  if (playlist.empty()) co_return;
  // A track from the previous playlist fades out before its clip is replaced below.
  if (musicAudioSource && musicAudioSource->isPlaying()) co_await Fade(musicAudioSource, musicFadeTime, 0);
  while (musicAudioSource) {
    AudioClipPtr held = musicAudioSource->clip;
    auto pick = [&] { return playlist[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(playlist.size())))]; };
    AudioClipPtr next = pick();
    // With a single track the redraw could never differ from the held clip and would spin forever,
    // so that track simply repeats.
    if (playlist.size() > 1)
      while (next == held) next = pick();
    musicAudioSource->clip = next;
    musicAudioSource->Play();
    co_await Fade(musicAudioSource, musicFadeTime, masterMusicVolume);
    if (!musicAudioSource) co_return;
    // Music plays on real time, so its waits and fades count real time too.
    if (musicAudioSource->clip)
      co_await engine::WaitRealSeconds{musicAudioSource->clip->length() - musicAudioSource->time() - musicFadeTime};
    // For a 120 s track and 1.5 s fades, the fade-in ends near 1.5 s, the wait is 120 - 1.5 - 1.5
    // = 117 s, and this fade-out covers the last 1.5 s.
    co_await Fade(musicAudioSource, musicFadeTime, 0);
  }
}

engine::Routine AudioManager::Fade(engine::Ref<AudioSource> source, float duration, float targetVolume) {
  if (!source) co_return;
  float start = source->volume;
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += engine::Time::unscaledDeltaTime();
    // The source may be destroyed while the routine is suspended, so the reference is checked
    // again each frame.
    if (!source) co_return;
    // From 0.4 to 0 over 1.5 s, at 0.75 s elapsed: 0.4 + 0.5 * (0 - 0.4) = 0.2.
    source->volume = start + engine::math::Clamp01(elapsed / duration) * (targetVolume - start);
    co_await engine::NextFrame{};
  }
  // Also covers a duration of 0, where the loop and its division never run and the volume jumps to
  // the target.
  if (source) source->volume = targetVolume;
}

}  // namespace game
