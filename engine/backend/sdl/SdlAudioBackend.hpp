#pragma once
// The SDL_mixer backend: one mixing channel per engine channel, clips decoded once per file.
// Open fails quietly (logged) when there is no device, and the game then runs silent.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.hpp"

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  // None when the audio subsystem or device cannot be opened, or another backend has it open.
  static std::unique_ptr<SdlAudioBackend> Open(int channels = 64);
  // The SDL backend when a device opens, otherwise the silent null backend.
  static std::unique_ptr<AudioBackend> OpenOrSilent(int channels = 64);

  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  std::string Name() const override;
  bool IsSilent() const override { return false; }
  int ChannelCount() const override;
  bool Play(int channel, const AudioClip& clip, double startSeconds, bool loop) override;
  void Stop(int channel) override;
  bool IsChannelPlaying(int channel) const override;
  void SetVolume(int channel, float volume) override;
  void SetPan(int channel, float pan) override;
  float ChannelVolume(int channel) const override;
  float ChannelPan(int channel) const override;

  // Clips decoded so far (files that failed are not counted).
  int LoadedClipCount() const;

 private:
  struct Impl;
  explicit SdlAudioBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
