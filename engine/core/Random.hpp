#pragma once
// Random numbers. `Random` is the one shared, seedable generator all gameplay draws come from;
// `ShuffleRandom` is a separate general-purpose stream for shuffles, GUIDs and other draws that
// must not shift the gameplay sequence. Both use our own xoshiro128** generator and integer-only
// mapping, so a seed gives the same numbers on every platform and standard library.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/StaticState.hpp"

namespace engine {

class Random {
 public:
  static void Seed(uint32_t seed);
  // Integer range [a, b) excludes b; returns a when b <= a.
  static int Range(int a, int b);
  // Float range [a, b] includes both ends.
  static float Range(float a, float b);
  // Uniform in [0, 1], both ends included.
  static float Value();
  // Uniform point of the disc of radius 1.
  static Vector2 InsideUnitCircle();
  // Uniform point on the circle of radius 1.
  static Vector2 OnUnitCircle();
  // A whole angle in degrees, 0..359.
  static int WholeAngle() { return Range(0, 360); }
  // Index of a uniformly chosen element of a list of `count` elements; -1 for an empty list.
  static int Index(size_t count);
  // Until seeded, the stream starts from a seed drawn from the OS; Reset seeds it with 0 so a
  // test that forgets to seed still repeats.
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

 private:
};

class ShuffleRandom {
 public:
  static void Seed(uint32_t seed);
  // Back to an unseeded stream (seeded from the OS at next use).
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
  // Non-negative integer in [0, 2^31 - 1).
  static int Next();
  static int Range(int a, int b);
  static float Value();
  // Random GUID text, 36 lower-case characters 8-4-4-4-12 (version 4 layout).
  static std::string NewGuid();

  // Orders the elements by one random integer drawn per element (a stable sort on the keys).
  template <class T>
  static void Shuffle(std::vector<T>& items) {
    std::vector<std::pair<int, size_t>> keys(items.size());
    for (size_t i = 0; i < items.size(); ++i) keys[i] = {Next(), i};
    std::stable_sort(keys.begin(), keys.end(), [](auto& x, auto& y) { return x.first < y.first; });
    std::vector<T> ordered;
    ordered.reserve(items.size());
    for (auto& k : keys) ordered.push_back(std::move(items[k.second]));
    items = std::move(ordered);
  }
};

}  // namespace engine
