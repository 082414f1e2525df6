#pragma once
// One instrument of the jingles and the music: a waveform with an envelope and delayed vibrato.
// Play() mixes a note into a clip and keeps it inside the clip, ending at zero.
#include "tools/sounds/Clip.hpp"
#include "tools/sounds/Oscillator.hpp"

namespace tools::sounds {

class Voice {
 public:
  explicit Voice(Oscillator::Wave wave, float duty = 0.5f) : wave_(wave), duty_(duty) {}

  Voice& Shape(float attack, float decay, float sustain, float release);
  Voice& Vibrato(float depth, float rate, float delay);
  // Each note's frequency falls (or rises) by this factor of itself over its first moments;
  // gives plucks and blips their snap.
  Voice& Bend(float amount, float speed);

  void Play(Clip& out, float start, float length, float frequency, float gain) const;

  static float MidiToHz(float midi);

 private:
  Oscillator::Wave wave_;
  float duty_;
  float attack_ = 0.005f, decay_ = 0.08f, sustain_ = 0.7f, release_ = 0.05f;
  float vibratoDepth_ = 0.0f, vibratoRate_ = 5.5f, vibratoDelay_ = 0.15f;
  float bendAmount_ = 0.0f, bendSpeed_ = 60.0f;
};

}  // namespace tools::sounds
