#pragma once
// Mixes every playing AudioSource through a backend once per frame (in the render step): gives
// each audible voice a channel, sets its volume and pan from the source, the listener distance and
// the master volume, and frees channels whose voice has ended, stopped or gone. Fades are plain
// per-frame volume changes on the source.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"

namespace engine {

class AudioModule : public WorldModule {
 public:
  // Without a backend the module mixes into the null backend (silent, same timing).
  explicit AudioModule(std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioModule() override;

  int Priority() const override { return 900; }
  void OnRender(World& world) override;

  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }

  AudioBackend& backend() { return *backend_; }
  bool silent() const { return backend_->IsSilent(); }

  // Channel of a source's main voice (or its first one-shot), -1 when it has none.
  int ChannelOf(const AudioSource& source) const;
  int ChannelsInUse() const;

  struct Mix {
    float volume = 0;
    float pan = 0;
  };
  // Distance gain of a positional source (1 inside minDistance, 0 beyond maxDistance).
  static float Attenuation(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);
  // What one voice of `source` is mixed at, heard from `listener` (none: flat).
  Mix MixFor(const AudioSource& source, float volumeScale, const Vector2* listener) const;

 private:
  struct Channel {
    Ref<AudioSource> source;
    uint64_t voiceId = 0;
    uint32_t generation = 0;
    int priority = 128;
    bool used = false;
    bool failed = false;  // the backend could not play the clip; not retried until a seek
  };

  int FindChannel(const AudioSource* source, uint64_t voiceId) const;
  int AllocateChannel(int priority);
  void Release(int channel);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Channel> channels_;
  float masterVolume_ = 1;
  bool warnedNoListener_ = false;
};

}  // namespace engine
