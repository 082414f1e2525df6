#pragma once
// A sound loaded from a WAV file by asset path ("sounds/sfx/BowShot_1.wav"), shared and cached.
// The clip knows its length without an audio device, so a silent run keeps the same timing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/StaticState.hpp"

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, std::string path, double lengthSeconds, int frequency, int channels);

  std::string name;  // the file name without folder and extension

  // Seconds of sound at normal pitch.
  float length() const { return static_cast<float>(length_); }
  double lengthAsDouble() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // The file on disk; empty for a clip made by Create (it plays as silence of its length).
  const std::string& path() const { return path_; }

  // Resolved through AssetPaths (generated tree first, then assets/); ".wav" is added when the
  // path has no extension. None, with an error naming the path, when the file is missing or not
  // a WAV we can read; the failure is remembered so it is logged once.
  static std::shared_ptr<AudioClip> Load(std::string_view assetPath);
  // A clip of silence with a name and length, for placeholders and logic tests.
  static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);
  // Forgets every cached clip (clips still held elsewhere stay valid).
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
  static size_t CachedCount();

 private:
  std::string path_;
  double length_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
