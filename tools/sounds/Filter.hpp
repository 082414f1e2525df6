#pragma once
// A state-variable filter (trapezoidal form, stable for sweeps up to near Nyquist).

namespace tools::sounds {

class Filter {
 public:
  enum class Mode { LowPass, HighPass, BandPass };

  Filter(Mode mode, int sampleRate);

  // Filters one sample; cutoff in Hz may change every sample.
  float Process(float in, float cutoff, float q = 0.707f);

 private:
  void Tune(float cutoff, float q);

  Mode mode_;
  float sampleRate_;
  float lastCutoff_ = -1.0f, lastQ_ = -1.0f;
  float a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
  float ic1_ = 0, ic2_ = 0;
};

}  // namespace tools::sounds
