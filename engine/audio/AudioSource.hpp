#pragma once
// A component that plays clips: one main clip (Play, Stop, Pause, time) plus any number of
// one-shots on top. Playback is kept on a clock of real (unscaled) time, so a source behaves the
// same whether it is heard, silent for lack of a device, or in a world with no audio module: it
// reports playing and its time advances until the clip's length has passed.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/GameObject.hpp"

namespace engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // kept for callers; playback is always at normal speed
  bool loop = false;
  bool playOnAwake = true;  // plays `clip` whenever the source becomes enabled
  bool mute = false;        // keeps playing, heard at volume 0
  float spatialBlend = 0;   // 0 flat, 1 fully positional
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float minDistance = 1;
  float maxDistance = 500;
  int priority = 128;  // 0 most important .. 256 least; decides who keeps a channel when all are busy

  // Plays `clip` from the start (or from a time set while stopped); restarts when playing.
  void Play();
  // An extra voice of `clip` that does not touch the main clip; it ends on its own.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();

  // True while the main clip or any one-shot plays (not while paused).
  bool isPlaying() const;
  bool isPaused() const;
  // Play position of the main clip in seconds; 0 when stopped.
  float time() const;
  void SetTime(float seconds);

  // ---- for the mixer
  struct Voice {
    uint64_t id = 0;
    AudioClipPtr clip;
    float volumeScale = 1;
    bool loop = false;
    bool oneShot = false;
    bool paused = false;
    double startClock = 0;   // clock reading at which position 0 played
    double pausedAt = 0;     // position held while paused
    uint32_t generation = 0; // bumped on seek or resume, so the mixer restarts its channel

    double Position(double now) const;
    bool Ended(double now) const;
  };
  // Live voices after dropping the ones that have ended.
  const std::vector<Voice>& Voices();
  double Clock() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Prune() const;
  Voice* MainVoice() const;

  mutable std::vector<Voice> voices_;
  double pendingStart_ = 0;
  uint64_t nextVoiceId_ = 0;  // ids are unique per source
};

}  // namespace engine
