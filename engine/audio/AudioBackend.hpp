#pragma once
// What the audio module needs from a mixer: a fixed set of channels that each play one clip from
// a position, with a volume and a left/right pan. The SDL_mixer backend makes sound; the null
// backend (no device, tests) only records what it was told.
#include <string>

namespace engine {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual std::string Name() const = 0;
  // True when nothing is heard (no device); timing and state behave the same either way.
  virtual bool IsSilent() const = 0;
  virtual int ChannelCount() const = 0;

  // Starts `clip` on a free channel from `startSeconds`, looping when asked. False when the clip
  // cannot be played (no file, undecodable); the channel is left free then.
  virtual bool Play(int channel, const AudioClip& clip, double startSeconds, bool loop) = 0;
  virtual void Stop(int channel) = 0;
  // The mixer's own view: false once the channel has run out of samples.
  virtual bool IsChannelPlaying(int channel) const = 0;

  // volume 0..1; pan -1 (left) .. 1 (right).
  virtual void SetVolume(int channel, float volume) = 0;
  virtual void SetPan(int channel, float pan) = 0;
  virtual float ChannelVolume(int channel) const = 0;
  virtual float ChannelPan(int channel) const = 0;
};

}  // namespace engine
