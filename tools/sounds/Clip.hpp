#pragma once
// A mono sound being built: float samples at one sample rate, with the mixing steps the
// generators share.
#include <cstddef>
#include <vector>

namespace tools::sounds {

class Clip {
 public:
  Clip() = default;
  Clip(int sampleRate, float seconds);

  int SampleRate() const { return sampleRate_; }
  int Size() const { return static_cast<int>(samples_.size()); }
  float Seconds() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
  float TimeOf(int index) const { return static_cast<float>(index) / static_cast<float>(sampleRate_); }
  int IndexOf(float seconds) const;

  std::vector<float>& Samples() { return samples_; }
  const std::vector<float>& Samples() const { return samples_; }
  float& operator[](int i) { return samples_[static_cast<std::size_t>(i)]; }

  // Scales so the loudest sample reaches peak (a silent clip stays silent).
  void Normalize(float peak);
  // Short linear ramps at both ends so a clip never starts or stops on a click.
  void FadeEdges(float seconds);
  float Peak() const;
  float Rms() const;

 private:
  int sampleRate_ = 44100;
  std::vector<float> samples_;
};

}  // namespace tools::sounds
