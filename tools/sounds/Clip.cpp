/*
 * Measures and shapes a clip in place: Peak gives Normalize its divisor, while IndexOf turns
 * seconds into the nearest sample index for fades.
 */
#include "tools/sounds/Clip.hpp"

#include <algorithm>
#include <cmath>

namespace tools::sounds {

Clip::Clip(int sampleRate, float seconds)
    : sampleRate_(sampleRate),
      samples_(static_cast<size_t>(std::max(0.0f, std::round(seconds * static_cast<float>(sampleRate)))), 0.0f) {}

int Clip::IndexOf(float seconds) const {
  return static_cast<int>(std::lround(seconds * static_cast<float>(sampleRate_)));
}

void Clip::Normalize(float peak) {
  const float current = Peak();
  // Near silence would otherwise divide by zero or be blown up to full level.
  if (current < 1e-6f) return;
  const float scale = peak / current;
  for (float& s : samples_) s *= scale;
}

void Clip::FadeEdges(float seconds) {
  // Half the clip is the limit, so the two ramps cannot overlap. For 0.002 s at 44100 Hz, n is 88.
  const int n = std::min(IndexOf(seconds), Size() / 2);
  for (int i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    samples_[static_cast<size_t>(i)] *= g;
    samples_[samples_.size() - 1 - static_cast<size_t>(i)] *= g;
  }
}

float Clip::Peak() const {
  float peak = 0.0f;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

float Clip::Rms() const {
  if (samples_.empty()) return 0.0f;
  double sum = 0.0;
  for (float s : samples_) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

}  // namespace tools::sounds
