#pragma once
// The mixer used when no audio device opens and in logic tests: nothing is heard, but every
// channel remembers what it was told so tests can check levels and pans.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

namespace engine {

class NullAudioBackend : public AudioBackend {
 public:
  struct ChannelState {
    bool playing = false;
    std::string clipName;
    double startSeconds = 0;
    bool loop = false;
    float volume = 1;
    float pan = 0;
  };

  explicit NullAudioBackend(int channels = 64);

  std::string Name() const override { return "null"; }
  bool IsSilent() const override { return true; }
  int ChannelCount() const override { return static_cast<int>(channels_.size()); }
  bool Play(int channel, const AudioClip& clip, double startSeconds, bool loop) override;
  void Stop(int channel) override;
  bool IsChannelPlaying(int channel) const override;
  void SetVolume(int channel, float volume) override;
  void SetPan(int channel, float pan) override;
  float ChannelVolume(int channel) const override;
  float ChannelPan(int channel) const override;

  const ChannelState& State(int channel) const { return channels_.at(channel); }
  int PlayCount() const { return playCount_; }

 private:
  bool Valid(int channel) const { return channel >= 0 && channel < static_cast<int>(channels_.size()); }

  std::vector<ChannelState> channels_;
  int playCount_ = 0;
};

}  // namespace engine
