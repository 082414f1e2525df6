/*
 * Keeps two independent generators of the same kind, one behind Random and one behind
 * ShuffleRandom, so draws from one leave the other's sequence alone. Each number starts as a raw
 * 32-bit draw, which seeds the stream first if needed and is then mapped to a range, a float or a
 * point. Every draw advances shared state, so adding, removing or reordering calls changes the
 * values that follow.
 */
#include "engine/core/Random.hpp"

#include <cmath>
#include <random>

namespace engine {

namespace {

// xoshiro128**: small, fast, and plain integer arithmetic, so a seed repeats everywhere.
class RandomStream {
 public:
  void Seed(uint32_t seed) {
    // splitmix64 spreads one 32-bit seed over the whole state (never all zero).
    uint64_t x = seed;
    // Each pass produces 64 bits and fills two state words, so two passes cover all four.
    for (int i = 0; i < 4; i += 2) {
      uint64_t z = (x += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      z ^= z >> 31;
      s_[i] = static_cast<uint32_t>(z);
      s_[i + 1] = static_cast<uint32_t>(z >> 32);
    }
    seeded_ = true;
  }

  void SeedFromOs() { Seed(std::random_device{}()); }

  void EnsureSeeded() {
    if (!seeded_) SeedFromOs();
  }

  void Forget() { seeded_ = false; }

  uint32_t NextUInt() {
    EnsureSeeded();
    // The result is taken from the state before the update; the xor steps below depend on their
    // order, so rearranging them changes every seeded sequence.
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
  }

  // Uniform in [0, bound) by rejection, so no value is favoured.
  uint32_t Below(uint32_t bound) {
    if (bound == 0) return 0;
    // Unsigned wrap-around makes this 2^32 mod bound. For bound 360 it is 256, so draws 0 to 255
    // are retried and the remaining count divides evenly by 360.
    uint32_t threshold = (0u - bound) % bound;
    for (;;) {
      uint32_t r = NextUInt();
      if (r >= threshold) return r % bound;
    }
  }

  int Range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits because b - a can overflow an int; the full int span still fits in 32
    // unsigned bits.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(static_cast<int64_t>(a) + Below(span));
  }

  // 2^24 + 1 evenly spaced values from 0 to 1, both included.
  float Value() { return static_cast<float>(NextUInt() >> 8) / 16777215.0f; }

  float Range(float a, float b) {
    float t = Value();
    // Returns b itself at the top, and the clamp below stops rounding from leaving the range. The
    // min and max let a be larger than b.
    if (t >= 1.0f) return b;
    float v = a + (b - a) * t;
    return std::clamp(v, std::min(a, b), std::max(a, b));
  }

  Vector2 InsideUnitCircle() {
    for (;;) {
      // Braces evaluate left to right, so x is drawn before y. Points in the square's corners are
      // retried, so the number of draws per call varies.
      Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
      if (p.SqrLength() <= 1.0f) return p;
    }
  }

  Vector2 OnUnitCircle() {
    for (;;) {
      Vector2 p = InsideUnitCircle();
      float sq = p.SqrLength();
      // Retries points near the centre, where dividing by a tiny length would be imprecise or a
      // division by zero.
      if (sq > 1e-4f) return p / std::sqrt(sq);
    }
  }

 private:
  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  uint32_t s_[4] = {};
  bool seeded_ = false;
};

RandomStream& SharedStream() {
  static RandomStream stream;
  return stream;
}

RandomStream& GeneralStream() {
  static RandomStream stream;
  return stream;
}

}  // namespace

void Random::Seed(uint32_t seed) { SharedStream().Seed(seed); }
int Random::Range(int a, int b) { return SharedStream().Range(a, b); }
float Random::Range(float a, float b) { return SharedStream().Range(a, b); }
float Random::Value() { return SharedStream().Value(); }
Vector2 Random::InsideUnitCircle() { return SharedStream().InsideUnitCircle(); }
Vector2 Random::OnUnitCircle() { return SharedStream().OnUnitCircle(); }
int Random::Index(size_t count) {
  if (count == 0) return -1;
  return static_cast<int>(SharedStream().Below(static_cast<uint32_t>(std::min<size_t>(count, UINT32_MAX))));
}
void Random::Reset() { SharedStream().Seed(0); }

void ShuffleRandom::Seed(uint32_t seed) { GeneralStream().Seed(seed); }
void ShuffleRandom::Reset() { GeneralStream().Forget(); }
int ShuffleRandom::Next() { return static_cast<int>(GeneralStream().Below(0x7FFFFFFFu)); }
int ShuffleRandom::Range(int a, int b) { return GeneralStream().Range(a, b); }
float ShuffleRandom::Value() { return GeneralStream().Value(); }

std::string ShuffleRandom::NewGuid() {
  uint8_t bytes[16];
  for (int i = 0; i < 16; i += 4) {
    uint32_t r = GeneralStream().NextUInt();
    for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(r >> (8 * k));
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  // Only the top bits are replaced: 0xFF in byte 6 became 0x4F above, and here 0xFF in byte 8
  // becomes 0xBF.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static const char* hex = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(hex[bytes[i] >> 4]);
    text.push_back(hex[bytes[i] & 0x0F]);
  }
  return text;
}

}  // namespace engine
