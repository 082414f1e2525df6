#pragma once
// A w x h RGBA picture of opaque, half-transparent and empty texels in a pattern that shows any
// shift, flip or turn; `seed` moves the pattern, so two pictures differ everywhere.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

inline std::vector<uint8_t> PatternPicture(int w, int h, int seed) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      const int v = x * 7 + y * 13 + seed;
      p[0] = static_cast<uint8_t>(v * 11);
      p[1] = static_cast<uint8_t>(v * 5 + 40);
      p[2] = static_cast<uint8_t>(255 - v * 3);
      p[3] = (x + y) % 5 == 0 ? 0 : (x * y) % 3 == 0 ? 128 : 255;
    }
  return rgba;
}

}  // namespace testsupport
