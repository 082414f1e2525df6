#pragma once
// Seeded randomness for the generators: white noise and ranges, the same stream on every machine.
#include <cstdint>

namespace tools::sounds {

class Noise {
 public:
  explicit Noise(uint32_t seed);

  uint32_t NextBits();
  float Uniform(float lo, float hi);
  int Range(int lo, int hiExclusive);
  float White() { return Uniform(-1.0f, 1.0f); }

 private:
  uint32_t state_;
};

}  // namespace tools::sounds
