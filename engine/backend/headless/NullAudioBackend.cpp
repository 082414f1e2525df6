/*
 * Records the last play, volume and pan of each channel instead of making sound; Play refuses a
 * channel out of range, and the setters ignore it.
 */
#include "engine/backend/headless/NullAudioBackend.hpp"

#include <algorithm>

#include "engine/audio/AudioClip.hpp"

namespace engine {

NullAudioBackend::NullAudioBackend(int channels) : channels_(std::max(0, channels)) {}

// Nothing here follows the time, so even a clip that does not loop counts as playing until Stop.
// The volume and pan set earlier stay as they are.
bool NullAudioBackend::Play(int channel, const AudioClip& clip, double startSeconds, bool loop) {
  if (!Valid(channel)) return false;
  ChannelState& c = channels_[channel];
  c.playing = true;
  c.clipName = clip.name;
  c.startSeconds = startSeconds;
  c.loop = loop;
  // Refused calls have already returned, so only accepted plays are counted.
  ++playCount_;
  return true;
}

void NullAudioBackend::Stop(int channel) {
  if (Valid(channel)) channels_[channel].playing = false;
}

bool NullAudioBackend::IsChannelPlaying(int channel) const { return Valid(channel) && channels_[channel].playing; }

void NullAudioBackend::SetVolume(int channel, float volume) {
  if (Valid(channel)) channels_[channel].volume = volume;
}

void NullAudioBackend::SetPan(int channel, float pan) {
  if (Valid(channel)) channels_[channel].pan = pan;
}

float NullAudioBackend::ChannelVolume(int channel) const { return Valid(channel) ? channels_[channel].volume : 0; }

float NullAudioBackend::ChannelPan(int channel) const { return Valid(channel) ? channels_[channel].pan : 0; }

}  // namespace engine
