/*
 * Filters a signal sample by sample; ic1_ and ic2_ carry its past between calls, so each signal
 * needs its own Filter and must arrive in order.
 */
#include "tools/sounds/Filter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::sounds {

Filter::Filter(Mode mode, int sampleRate) : mode_(mode), sampleRate_(static_cast<float>(sampleRate)) {}

void Filter::Tune(float cutoff, float q) {
  cutoff = std::clamp(cutoff, 10.0f, sampleRate_ * 0.45f);
  q = std::max(q, 0.1f);
  // Skips the tan while settings hold still; the -1 starting values make the first call compute
  // the coefficients.
  if (cutoff == lastCutoff_ && q == lastQ_) return;
  lastCutoff_ = cutoff;
  lastQ_ = q;
  const float g = std::tan(std::numbers::pi_v<float> * cutoff / sampleRate_);
  k_ = 1.0f / q;
  a1_ = 1.0f / (1.0f + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

float Filter::Process(float in, float cutoff, float q) {
  Tune(cutoff, q);
  const float v3 = in - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  switch (mode_) {
    case Mode::LowPass: return v2;
    case Mode::BandPass: return v1;
    case Mode::HighPass: return in - k_ * v1 - v2;
  }
  return v2;
}

}  // namespace tools::sounds
