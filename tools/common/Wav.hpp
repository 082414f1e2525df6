#pragma once
// Mono 16-bit PCM WAV output for the sound generators.
#include <string>
#include <vector>

namespace tools {

constexpr int kSampleRate = 44100;

// Samples in -1..1 (clipped); written as 16-bit mono at kSampleRate.
bool SaveWav(const std::string& path, const std::vector<float>& samples, int sampleRate = kSampleRate);

}  // namespace tools
