#include "tools/sounds/Oscillator.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::sounds {

namespace {
// Smooths the step of a discontinuity that falls within one sample of t (0..1 phase).
float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}
}  // namespace

Oscillator::Oscillator(Wave wave, int sampleRate) : wave_(wave), sampleRate_(static_cast<float>(sampleRate)) {}

void Oscillator::SetDuty(float duty) { duty_ = std::clamp(duty, 0.05f, 0.95f); }

float Oscillator::Next(float frequency) {
  const float dt = std::clamp(frequency / sampleRate_, 0.0f, 0.49f);
  const float t = phase_;
  float out = 0.0f;
  switch (wave_) {
    case Wave::Sine:
      out = std::sin(2.0f * std::numbers::pi_v<float> * t);
      break;
    case Wave::Square: {
      out = t < duty_ ? 1.0f : -1.0f;
      out += PolyBlep(t, dt);
      float t2 = t - duty_;
      if (t2 < 0.0f) t2 += 1.0f;
      out -= PolyBlep(t2, dt);
      // Keep a narrow pulse centred on zero so duty changes do not thump.
      out -= 2.0f * duty_ - 1.0f;
      break;
    }
    case Wave::Triangle:
      out = t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
      break;
    case Wave::Saw:
      out = 2.0f * t - 1.0f - PolyBlep(t, dt);
      break;
  }
  phase_ += dt;
  if (phase_ >= 1.0f) phase_ -= 1.0f;
  return out;
}

}  // namespace tools::sounds
