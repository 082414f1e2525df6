#pragma once
// What the engine needs to know about a WAV file without an audio device: its format and length.
// The mixer decodes the samples itself; this only reads the RIFF chunks.
#include <cstdint>
#include <string>

namespace engine {

class WavInfo {
 public:
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  uint64_t frameCount = 0;  // samples per channel

  double LengthSeconds() const { return sampleRate > 0 ? static_cast<double>(frameCount) / sampleRate : 0.0; }

  // False with `error` set when the file is missing, not RIFF/WAVE, or has no usable fmt/data chunk.
  static bool Read(const std::string& path, WavInfo& info, std::string& error);
};

}  // namespace engine
