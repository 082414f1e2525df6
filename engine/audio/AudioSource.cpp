/*
 * Keeps the timing of the sounds a source plays, without touching an audio device. A voice's
 * position is the world's unscaled time minus its start clock, or a stored value while paused.
 * Play replaces the main voice while one-shots pile up beside it, and ended voices are pruned when
 * the list is read. AudioModule follows the voices each frame, and a raised generation makes it
 * restart the channel.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace engine {

// Five seconds into a looping 2-second clip gives 1; a clip that does not loop stops at its
// length.
double AudioSource::Voice::Position(double now) const {
  double elapsed = paused ? pausedAt : now - startClock;
  if (elapsed < 0) elapsed = 0;
  double length = clip ? clip->lengthAsDouble() : 0;
  if (loop && length > 0) return std::fmod(elapsed, length);
  return std::min(elapsed, length);
}

// A looping clip of zero length counts as ended, otherwise it would never be pruned.
bool AudioSource::Voice::Ended(double now) const {
  if (!clip) return true;
  if (loop && clip->lengthAsDouble() > 0) return false;
  double elapsed = paused ? pausedAt : now - startClock;
  return elapsed >= clip->lengthAsDouble();
}

double AudioSource::Clock() const { return world().time().unscaledTime; }

void AudioSource::Prune() const {
  double now = Clock();
  std::erase_if(voices_, [now](const Voice& v) { return v.Ended(now); });
}

AudioSource::Voice* AudioSource::MainVoice() const {
  Prune();
  for (auto& v : voices_)
    if (!v.oneShot) return &v;
  return nullptr;
}

const std::vector<AudioSource::Voice>& AudioSource::Voices() {
  Prune();
  return voices_;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource: cannot play a disabled audio source", &gameObject());
    return;
  }
  // One-shots play on; the old main voice goes even when no clip is set.
  std::erase_if(voices_, [](const Voice& v) { return !v.oneShot; });
  // A start saved by SetTime serves one Play.
  double start = pendingStart_;
  pendingStart_ = 0;
  if (!clip) return;
  Voice v;
  v.id = ++nextVoiceId_;
  v.clip = clip;
  v.loop = loop;
  double length = clip->lengthAsDouble();
  if (start < 0 || start >= length) start = 0;
  v.startClock = Clock() - start;
  voices_.push_back(std::move(v));
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("AudioSource: PlayOneShot was called without a clip", &gameObject());
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource: cannot play a disabled audio source", &gameObject());
    return;
  }
  Voice v;
  v.id = ++nextVoiceId_;
  v.clip = oneShot;
  v.oneShot = true;
  v.volumeScale = std::max(0.0f, volumeScale);
  v.startClock = Clock();
  voices_.push_back(std::move(v));
}

void AudioSource::Stop() {
  voices_.clear();
  pendingStart_ = 0;
}

void AudioSource::Pause() {
  double now = Clock();
  // Ended voices go first, so they are not frozen as paused.
  Prune();
  for (auto& v : voices_)
    if (!v.paused) {
      v.pausedAt = now - v.startClock;
      v.paused = true;
    }
}

void AudioSource::UnPause() {
  double now = Clock();
  for (auto& v : voices_)
    if (v.paused) {
      // Started at 10 and paused at 13, a voice stores 3; resumed at 20 it gets start 17, so it
      // continues from 3.
      v.startClock = now - v.pausedAt;
      v.paused = false;
      // If pause and resume fall between two renders, the channel was never released, and this is
      // what restarts it.
      ++v.generation;
    }
}

bool AudioSource::isPlaying() const {
  Prune();
  for (auto& v : voices_)
    if (!v.paused) return true;
  return false;
}

bool AudioSource::isPaused() const {
  Prune();
  for (auto& v : voices_)
    if (v.paused) return true;
  return false;
}

float AudioSource::time() const {
  if (Voice* v = MainVoice()) return static_cast<float>(v->Position(Clock()));
  return static_cast<float>(pendingStart_);
}

// Without a main voice the position waits for the next Play.
void AudioSource::SetTime(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  Voice* v = MainVoice();
  if (!v) {
    pendingStart_ = seconds;
    return;
  }
  double length = v->clip->lengthAsDouble();
  double t = std::min<double>(seconds, length);
  // Seeking to 7 in a looping 3-second clip lands on 1.
  if (v->loop && length > 0) t = std::fmod(static_cast<double>(seconds), length);
  if (v->paused)
    v->pausedAt = t;
  else
    v->startClock = Clock() - t;
  ++v->generation;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

// Stop also clears the saved start, so a later enable does not resume from it.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
