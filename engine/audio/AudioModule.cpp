#include "engine/audio/AudioModule.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.hpp"
#include "engine/backend/headless/NullAudioBackend.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

// Below this much sound left, a channel that ran dry is not restarted (mixer and clock differ by
// a buffer or so at the end of a clip).
constexpr double kRestartMargin = 0.1;
// How far positional sources lean to one side; full hard panning is tiring on headphones.
constexpr float kPanWidth = 0.6f;

}  // namespace

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  channels_.resize(std::max(0, backend_->ChannelCount()));
}

AudioModule::~AudioModule() {
  for (int i = 0; i < static_cast<int>(channels_.size()); ++i)
    if (channels_[i].used) backend_->Stop(i);
}

void AudioModule::SetMasterVolume(float volume) {
  masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

float AudioModule::Attenuation(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
  minDistance = std::max(minDistance, 1e-3f);
  maxDistance = std::max(maxDistance, minDistance);
  if (!(distance <= maxDistance)) return 0;  // NaN too
  if (distance <= minDistance) return 1;
  if (mode == AudioRolloffMode::Linear) return 1 - (distance - minDistance) / (maxDistance - minDistance);
  return minDistance / distance;
}

AudioModule::Mix AudioModule::MixFor(const AudioSource& source, float volumeScale, const Vector2* listener) const {
  Mix mix;
  if (source.mute) return mix;
  float base = std::clamp(source.volume, 0.0f, 1.0f) * volumeScale * masterVolume_;
  float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  float gain = 1, pan = 0;
  if (listener && blend > 0) {
    // Depth (z) is draw order in this game, not distance, so positions are compared in the plane.
    Vector2 offset = source.transform().position().xy() - *listener;
    float distance = offset.Length();
    gain = Attenuation(source.rolloffMode, distance, source.minDistance, source.maxDistance);
    pan = std::clamp(offset.x / std::max(distance, std::max(source.minDistance, 1e-3f)), -1.0f, 1.0f) * kPanWidth;
  }
  mix.volume = std::clamp(base * (1 - blend + blend * gain), 0.0f, 1.0f);
  mix.pan = pan * blend;
  return mix;
}

int AudioModule::FindChannel(const AudioSource* source, uint64_t voiceId) const {
  for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
    const Channel& c = channels_[i];
    if (c.used && c.voiceId == voiceId && c.source.Get() == source) return i;
  }
  return -1;
}

int AudioModule::ChannelOf(const AudioSource& source) const {
  for (int i = 0; i < static_cast<int>(channels_.size()); ++i)
    if (channels_[i].used && channels_[i].source.Get() == &source) return i;
  return -1;
}

int AudioModule::ChannelsInUse() const {
  return static_cast<int>(std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.used; }));
}

int AudioModule::AllocateChannel(int priority) {
  int worst = -1;
  for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
    if (!channels_[i].used) return i;
    if (channels_[i].priority > priority && (worst < 0 || channels_[i].priority > channels_[worst].priority))
      worst = i;
  }
  // Every channel busy: a less important voice gives its channel up (it keeps its clock and is
  // heard again when a channel frees).
  if (worst >= 0) Release(worst);
  return worst;
}

void AudioModule::Release(int channel) {
  backend_->Stop(channel);
  channels_[channel] = Channel{};
}

void AudioModule::OnRender(World& world) {
  Vector2 listenerPos;
  const Vector2* listener = nullptr;
  for (AudioListener* l : world.FindAll<AudioListener>())
    if (l->isActiveAndEnabled()) {
      listenerPos = l->transform().position().xy();
      listener = &listenerPos;
      break;
    }

  // 1. Free channels whose voice is gone, paused or ended.
  for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
    Channel& c = channels_[i];
    if (!c.used) continue;
    AudioSource* s = c.source.Get();
    bool keep = false;
    if (s && s->isActiveAndEnabled()) {
      for (const auto& v : s->Voices())
        if (v.id == c.voiceId) {
          keep = !v.paused;
          break;
        }
    }
    if (!keep) Release(i);
  }

  // 2. Start, restart and mix every audible voice.
  bool anyPositional = false;
  for (AudioSource* s : world.FindAll<AudioSource>()) {
    if (!s->isActiveAndEnabled()) continue;
    double now = s->Clock();
    for (const auto& v : s->Voices()) {
      if (v.paused) continue;
      if (s->spatialBlend > 0) anyPositional = true;
      int ch = FindChannel(s, v.id);
      double position = v.Position(now);
      bool restart = false;
      if (ch >= 0) {
        Channel& c = channels_[ch];
        double left = v.loop ? INFINITY : v.clip->lengthAsDouble() - position;
        bool ranDry = !c.failed && !backend_->IsChannelPlaying(ch) && left > kRestartMargin;
        if (c.generation != v.generation || ranDry) {
          backend_->Stop(ch);
          restart = true;
        }
      } else {
        ch = AllocateChannel(s->priority);
        if (ch < 0) continue;
        restart = true;
      }
      Mix mix = MixFor(*s, v.volumeScale, listener);
      if (restart) {
        // Set the level first so the first buffer is not heard at the old channel volume.
        backend_->SetVolume(ch, mix.volume);
        backend_->SetPan(ch, mix.pan);
        Channel& c = channels_[ch];
        c.source = s;
        c.voiceId = v.id;
        c.generation = v.generation;
        c.priority = s->priority;
        c.used = true;
        // Undecodable or a silent placeholder: the voice keeps its channel and clock, unheard.
        c.failed = !backend_->Play(ch, *v.clip, position, v.loop);
        continue;
      }
      backend_->SetVolume(ch, mix.volume);
      backend_->SetPan(ch, mix.pan);
    }
  }
  if (anyPositional && !listener && !warnedNoListener_) {
    warnedNoListener_ = true;
    Log::Warning("Audio: no active AudioListener in the scene; positional sounds play flat");
  }
}

}  // namespace engine
