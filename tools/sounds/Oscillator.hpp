#pragma once
// A phase-accumulating oscillator; square and saw are band-limited with PolyBLEP so the
// chiptune voices stay bright without harsh aliasing.

namespace tools::sounds {

class Oscillator {
 public:
  enum class Wave { Sine, Square, Triangle, Saw };

  Oscillator(Wave wave, int sampleRate);

  void SetDuty(float duty);  // square only, 0.05..0.95
  // Advances one sample at the given frequency and returns a value in -1..1.
  float Next(float frequency);

 private:
  Wave wave_;
  float sampleRate_;
  float duty_ = 0.5f;
  float phase_ = 0.0f;
};

}  // namespace tools::sounds
