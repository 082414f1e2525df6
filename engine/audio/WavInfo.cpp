/*
 * Finds a WAV file's format and length by walking its RIFF chunks, without decoding samples. Read
 * checks the 12-byte file header, then takes chunks one by one: fmt fills the format fields and
 * the block size, data turns its byte count into frames and ends the walk, and others are skipped.
 * The frame count needs the block size, so fmt has to come first.
 */
#include "engine/audio/WavInfo.hpp"

#include <algorithm>
#include <array>
#include <fstream>

namespace engine {

namespace {

// Reads little-endian bytes whatever the host's order. The top byte is widened to unsigned first,
// since 0x80 or more shifted by 24 does not fit a signed int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool WavInfo::Read(const std::string& path, WavInfo& info, std::string& error) {
  // Old contents go first, but a failure after fmt was read leaves the format fields filled, so
  // only the return value tells success.
  info = {};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open file";
    return false;
  }
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
      std::string(reinterpret_cast<char*>(riff.data()), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(riff.data() + 8), 4) != "WAVE") {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFormat = false;
  uint16_t blockAlign = 0;
  // Chunks are walked in order; a data chunk before fmt is malformed.
  for (int guard = 0; guard < 4096; ++guard) {
    std::array<unsigned char, 8> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) break;
    std::string id(reinterpret_cast<char*>(header.data()), 4);
    uint32_t size = U32(header.data() + 4);
    if (id == "fmt ") {
      if (size < 16 || size > 1024) {
        error = "bad fmt chunk size " + std::to_string(size);
        return false;
      }
      std::array<unsigned char, 1024> fmt{};
      if (!in.read(reinterpret_cast<char*>(fmt.data()), size)) {
        error = "truncated fmt chunk";
        return false;
      }
      uint16_t format = U16(fmt.data());
      info.channels = U16(fmt.data() + 2);
      info.sampleRate = static_cast<int>(U32(fmt.data() + 4));
      blockAlign = U16(fmt.data() + 12);
      info.bitsPerSample = U16(fmt.data() + 14);
      // The extensible form keeps the real format code at offset 24. A chunk too short to hold it
      // stays at 0xFFFE and is refused below.
      if (format == kFormatExtensible && size >= 26) format = U16(fmt.data() + 24);
      if (format != kFormatPcm && format != kFormatFloat) {
        error = "unsupported sample format " + std::to_string(format);
        return false;
      }
      if (info.channels <= 0 || info.sampleRate <= 0 || blockAlign == 0) {
        error = "bad fmt values";
        return false;
      }
      haveFormat = true;
      if (size % 2) in.ignore(1);
    } else if (id == "data") {
      if (!haveFormat) {
        error = "data chunk before fmt chunk";
        return false;
      }
      // Writers that stream sometimes leave the size at 0xFFFFFFFF; trust the file's real size then.
      std::streampos start = in.tellg();
      in.seekg(0, std::ios::end);
      uint64_t available = static_cast<uint64_t>(in.tellg() - start);
      uint64_t bytes = std::min<uint64_t>(size, available);
      // Whole frames only: 10 bytes with a block of 4 give 2 frames.
      info.frameCount = bytes / blockAlign;
      return true;
    } else {
      in.seekg(size + (size % 2), std::ios::cur);
      if (!in) break;
    }
  }
  error = haveFormat ? "no data chunk" : "no fmt chunk";
  return false;
}

}  // namespace engine
