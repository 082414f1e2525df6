/*
 * Loads sound descriptions and shares them through one cache. Load looks the path up there, and on
 * a miss resolves it to a file, reads the WAV's details and stores the outcome. No samples are
 * kept here: a clip holds its length, format and path. Clips from Create bypass the cache.
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/audio/WavInfo.hpp"
#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

// Misses are kept as null entries so a missing sound is reported once, not every play.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
  // std::less<> lets find take a string_view without building a string.
  static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
  return cache;
}

}  // namespace

AudioClip::AudioClip(std::string clipName, std::string path, double lengthSeconds, int frequency, int channels)
    : name(std::move(clipName)), path_(std::move(path)), length_(lengthSeconds), frequency_(frequency),
      channels_(channels) {}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view assetPath) {
  auto& cache = Cache();
  if (auto it = cache.find(assetPath); it != cache.end()) return it->second;

  std::string relative(assetPath);
  // "sounds/hit" is looked up as "sounds/hit.wav".
  if (std::filesystem::path(relative).extension().empty()) relative += ".wav";
  std::shared_ptr<AudioClip> clip;
  std::string resolved = relative.empty() ? std::string() : AssetPaths::Resolve(relative);
  if (resolved.empty()) {
    Log::Error("AudioClip: sound '" + std::string(assetPath) + "' not found (looked in " +
               AssetPaths::GeneratedRoot() + " and " + AssetPaths::SourceRoot() + ")");
  } else {
    WavInfo info;
    std::string error;
    if (!WavInfo::Read(resolved, info, error)) {
      Log::Error("AudioClip: cannot read '" + resolved + "': " + error);
    } else {
      clip = std::make_shared<AudioClip>(std::filesystem::path(resolved).stem().string(), resolved,
                                         info.LengthSeconds(), info.sampleRate, info.channels);
    }
  }
  // The key is the path as given, so a sound asked for with and without ".wav" has two entries.
  cache.emplace(std::string(assetPath), clip);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string clipName, float lengthSeconds) {
  // A negative length becomes 0.
  return std::make_shared<AudioClip>(std::move(clipName), std::string(), std::max(0.0f, lengthSeconds), 0, 0);
}

void AudioClip::Reset() { Cache().clear(); }

size_t AudioClip::CachedCount() {
  size_t n = 0;
  // Remembered failures are null and are not counted.
  for (auto& [key, clip] : Cache())
    if (clip) ++n;
  return n;
}

}  // namespace engine
