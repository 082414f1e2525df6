/*
 * Produces a repeatable stream in which each draw advances one shared state, so callers must keep
 * their order of draws.
 */
#include "tools/sounds/Noise.hpp"

namespace tools::sounds {

// From zero, xorshift would stay at zero.
Noise::Noise(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

uint32_t Noise::NextBits() {
  // xorshift32: fast, and the same stream on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

float Noise::Uniform(float lo, float hi) {
  // 24 bits fit a float exactly, so unit stays below 1.
  const float unit = static_cast<float>(NextBits() >> 8) / static_cast<float>(1u << 24);
  return lo + (hi - lo) * unit;
}

int Noise::Range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  return lo + static_cast<int>(NextBits() % static_cast<uint32_t>(hiExclusive - lo));
}

}  // namespace tools::sounds
