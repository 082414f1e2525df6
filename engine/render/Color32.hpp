/*
 * Converts between float colours and packed four-byte pixels.
 */
#pragma once
// A colour as four bytes, the way texture pixels are stored.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.hpp"

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr Color32() = default;
  // Alpha defaults to opaque here, while a default-constructed colour is fully transparent.
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color32&) const = default;

  static Color32 From(Color c) {
    // Clamping first keeps out-of-range values from wrapping, so 1.2 becomes 255; 0.5 gives 127.5,
    // which rounds to 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  }
  Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};
static_assert(sizeof(Color32) == 4, "pixels are uploaded as packed RGBA bytes");

}  // namespace engine
