/*
 * Synthesises single notes and adds them to what a clip already holds. Shape, Vibrato and Bend set
 * up the voice and return it for chaining. Play is const and builds a fresh Envelope and
 * Oscillator per note, so one voice can play many notes, even overlapping ones.
 */
#include "tools/sounds/Voice.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sounds/Envelope.hpp"

namespace tools::sounds {

Voice& Voice::Shape(float attack, float decay, float sustain, float release) {
  attack_ = attack;
  decay_ = decay;
  sustain_ = sustain;
  release_ = release;
  return *this;
}

Voice& Voice::Vibrato(float depth, float rate, float delay) {
  vibratoDepth_ = depth;
  vibratoRate_ = rate;
  vibratoDelay_ = delay;
  return *this;
}

Voice& Voice::Bend(float amount, float speed) {
  bendAmount_ = amount;
  bendSpeed_ = speed;
  return *this;
}

void Voice::Play(Clip& out, float start, float length, float frequency, float gain) const {
  const int first = out.IndexOf(start);
  if (first < 0 || first >= out.Size()) return;
  // Shortened before the envelope is built, so the envelope is given the time really left in the
  // clip.
  length = std::min(length, out.Seconds() - out.TimeOf(first));
  const Envelope env(attack_, decay_, sustain_, release_, length);
  Oscillator osc(wave_, out.SampleRate());
  osc.SetDuty(duty_);
  const int count = std::min(out.IndexOf(length), out.Size() - first);
  const float twoPi = 2.0f * std::numbers::pi_v<float>;
  for (int i = 0; i < count; ++i) {
    const float t = out.TimeOf(i);
    float f = frequency;
    // An amount of 0.5 starts the note at 1.5 times its frequency, then settles towards it.
    if (bendAmount_ != 0.0f) f *= 1.0f + bendAmount_ * std::exp(-t * bendSpeed_);
    if (vibratoDepth_ > 0.0f && t > vibratoDelay_) {
      // Fades the vibrato in over 0.1 s once the delay has passed.
      const float ramp = std::min(1.0f, (t - vibratoDelay_) / 0.1f);
      f *= 1.0f + ramp * vibratoDepth_ * std::sin(twoPi * vibratoRate_ * t);
    }
    out[first + i] += gain * env.At(t) * osc.Next(f);
  }
}

// Note 69 gives 440 Hz; note 81, an octave up, gives 880 Hz.
float Voice::MidiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

}  // namespace tools::sounds
