#include "engine/backend/sdl/SdlAudioBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/backend/headless/NullAudioBackend.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

// SDL_mixer has one device for the process; a second backend would share its channels.
bool deviceOpen = false;

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
// A looping clip started this close to its beginning plays from the start, so it can loop in
// the mixer instead of being restarted by the module after every pass.
constexpr double kLoopSnapSeconds = 0.05;

}  // namespace

struct SdlAudioBackend::Impl {
  struct ChannelState {
    Mix_Chunk* partial = nullptr;  // a view into a cached chunk for starts past 0; we free it
    float volume = 1;
    float pan = 0;
  };

  int frequency = kFrequency;
  int bytesPerFrame = 4;
  std::string driver;
  std::map<std::string, Mix_Chunk*> chunks;
  std::set<std::string> failed;
  std::vector<ChannelState> channels;

  Mix_Chunk* Chunk(const std::string& path) {
    if (auto it = chunks.find(path); it != chunks.end()) return it->second;
    if (failed.count(path)) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
      Log::Error("Audio: cannot decode '" + path + "': " + Mix_GetError());
      failed.insert(path);
      return nullptr;
    }
    chunks[path] = chunk;
    return chunk;
  }

  // SDL_mixer drops a channel's effects (panning included) when it stops, so the pan is set again
  // after every start.
  void ApplyPan(int channel) {
    float pan = channels[channel].pan;
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - pan)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + pan)));
    Mix_SetPanning(channel, left, right);
  }

  void FreePartial(int channel) {
    ChannelState& c = channels[channel];
    if (c.partial) {
      Mix_FreeChunk(c.partial);  // halts the channel if it is still playing it
      c.partial = nullptr;
    }
  }
};

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(int channels) {
  if (deviceOpen) {
    Log::Warning("Audio: the audio device is already open; this world runs silent");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("Audio: no audio driver (") + SDL_GetError() + "); running silent");
    return nullptr;
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
    Log::Info(std::string("Audio: no audio device (") + Mix_GetError() + "); running silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  int frequency = 0, outChannels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &outChannels) != 0) {
    impl->frequency = frequency;
    impl->bytesPerFrame = std::max(1, outChannels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  impl->driver = driver ? driver : "unknown";
  int allocated = Mix_AllocateChannels(std::max(1, channels));
  impl->channels.resize(allocated);
  deviceOpen = true;
  Log::Info("Audio: opened '" + impl->driver + "' at " + std::to_string(impl->frequency) + " Hz with " +
            std::to_string(allocated) + " channels");
  return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(impl)));
}

std::unique_ptr<AudioBackend> SdlAudioBackend::OpenOrSilent(int channels) {
  if (auto sdl = Open(channels)) return sdl;
  return std::make_unique<NullAudioBackend>(channels);
}

SdlAudioBackend::~SdlAudioBackend() {
  Mix_HaltChannel(-1);
  for (int i = 0; i < static_cast<int>(impl_->channels.size()); ++i) impl_->FreePartial(i);
  for (auto& [path, chunk] : impl_->chunks) Mix_FreeChunk(chunk);
  impl_->chunks.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

std::string SdlAudioBackend::Name() const { return "sdl-mixer (" + impl_->driver + ")"; }

int SdlAudioBackend::ChannelCount() const { return static_cast<int>(impl_->channels.size()); }

bool SdlAudioBackend::Play(int channel, const AudioClip& clip, double startSeconds, bool loop) {
  if (channel < 0 || channel >= ChannelCount() || clip.path().empty()) return false;
  Mix_Chunk* chunk = impl_->Chunk(clip.path());
  if (!chunk) return false;
  Mix_HaltChannel(channel);
  impl_->FreePartial(channel);

  if (loop && startSeconds < kLoopSnapSeconds) startSeconds = 0;
  Uint32 offset = 0;
  if (startSeconds > 0) {
    double frames = std::floor(startSeconds * impl_->frequency);
    double bytes = frames * impl_->bytesPerFrame;
    if (bytes >= chunk->alen) return true;  // nothing left to hear; the voice ends on its clock
    offset = static_cast<Uint32>(bytes);
  }
  Mix_Chunk* toPlay = chunk;
  int loops = loop ? -1 : 0;
  if (offset > 0) {
    // Plays the rest once; the module restarts a looping voice from the top when it runs dry.
    toPlay = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
    if (!toPlay) return false;
    impl_->channels[channel].partial = toPlay;
    loops = 0;
  }
  if (Mix_PlayChannel(channel, toPlay, loops) < 0) {
    Log::Warning("Audio: cannot play '" + clip.name + "' on channel " + std::to_string(channel) + ": " +
                 Mix_GetError());
    impl_->FreePartial(channel);
    return false;
  }
  if (impl_->channels[channel].pan != 0) impl_->ApplyPan(channel);
  return true;
}

void SdlAudioBackend::Stop(int channel) {
  if (channel < 0 || channel >= ChannelCount()) return;
  Mix_HaltChannel(channel);
  impl_->FreePartial(channel);
}

bool SdlAudioBackend::IsChannelPlaying(int channel) const {
  return channel >= 0 && channel < ChannelCount() && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::SetVolume(int channel, float volume) {
  if (channel < 0 || channel >= ChannelCount()) return;
  volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  impl_->channels[channel].volume = volume;
  Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::SetPan(int channel, float pan) {
  if (channel < 0 || channel >= ChannelCount()) return;
  pan = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
  auto& state = impl_->channels[channel];
  if (pan == state.pan) return;
  state.pan = pan;
  // Balance: the far side is turned down, the near side stays at full level.
  if (Mix_Playing(channel)) impl_->ApplyPan(channel);
}

float SdlAudioBackend::ChannelVolume(int channel) const {
  if (channel < 0 || channel >= ChannelCount()) return 0;
  return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

float SdlAudioBackend::ChannelPan(int channel) const {
  return channel >= 0 && channel < ChannelCount() ? impl_->channels[channel].pan : 0;
}

int SdlAudioBackend::LoadedClipCount() const { return static_cast<int>(impl_->chunks.size()); }

}  // namespace engine
