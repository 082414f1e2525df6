/*
 * Writes a 44-byte header and then the samples as 16-bit integers, in the host's byte order, which
 * must be little-endian to match WAV.
 */
#include "tools/common/Wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace tools {

namespace {
void Put32(std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); }
}  // namespace

bool SaveWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk, 8 for the
  // data header.
  Put32(f, 36 + dataBytes);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, static_cast<uint32_t>(sampleRate));
  Put32(f, static_cast<uint32_t>(sampleRate * 2));
  Put16(f, 2);
  Put16(f, 16);
  f.write("data", 4);
  Put32(f, dataBytes);
  for (float s : samples) {
    // Clamping first keeps the cast in range: 1.5 becomes 32767, 0.5 becomes 16384.
    auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    Put16(f, static_cast<uint16_t>(v));
  }
  return static_cast<bool>(f);
}

}  // namespace tools
