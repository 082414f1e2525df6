/*
 * Paints text as small filled squares, with no font file needed. Draw gets a 15-bit pattern for
 * each character from Glyph and fills one square per set bit. Nothing is kept between calls, so a
 * caller uses the returned width to place the text that follows.
 */
#include "tools/sounds/TinyFont.hpp"

#include <cctype>
#include <cstdint>

namespace tools::sounds {

namespace {
// Five rows of three bits, top row first, left pixel in the high bit.
uint16_t Glyph(char c) {
  // The first row lands in bits 14 to 12, the last in bits 2 to 0. 'L' is 4, 4, 4, 4, 7: the left
  // pixel four times, then a full bottom row.
  auto g = [](int a, int b, int c2, int d, int e) { return static_cast<uint16_t>(a << 12 | b << 9 | c2 << 6 | d << 3 | e); };
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A': return g(2, 5, 7, 5, 5);
    case 'B': return g(6, 5, 6, 5, 6);
    case 'C': return g(3, 4, 4, 4, 3);
    case 'D': return g(6, 5, 5, 5, 6);
    case 'E': return g(7, 4, 6, 4, 7);
    case 'F': return g(7, 4, 6, 4, 4);
    case 'G': return g(3, 4, 5, 5, 3);
    case 'H': return g(5, 5, 7, 5, 5);
    case 'I': return g(7, 2, 2, 2, 7);
    case 'J': return g(1, 1, 1, 5, 2);
    case 'K': return g(5, 5, 6, 5, 5);
    case 'L': return g(4, 4, 4, 4, 7);
    case 'M': return g(5, 7, 7, 5, 5);
    case 'N': return g(6, 5, 5, 5, 5);
    case 'O': return g(2, 5, 5, 5, 2);
    case 'P': return g(6, 5, 6, 4, 4);
    case 'Q': return g(2, 5, 5, 6, 3);
    case 'R': return g(6, 5, 6, 5, 5);
    case 'S': return g(3, 4, 2, 1, 6);
    case 'T': return g(7, 2, 2, 2, 2);
    case 'U': return g(5, 5, 5, 5, 7);
    case 'V': return g(5, 5, 5, 5, 2);
    case 'W': return g(5, 5, 7, 7, 5);
    case 'X': return g(5, 5, 2, 5, 5);
    case 'Y': return g(5, 5, 2, 2, 2);
    case 'Z': return g(7, 1, 2, 4, 7);
    case '0': return g(7, 5, 5, 5, 7);
    case '1': return g(2, 6, 2, 2, 7);
    case '2': return g(6, 1, 2, 4, 7);
    case '3': return g(6, 1, 2, 1, 6);
    case '4': return g(5, 5, 7, 1, 1);
    case '5': return g(7, 4, 6, 1, 6);
    case '6': return g(3, 4, 7, 5, 7);
    case '7': return g(7, 1, 2, 2, 2);
    case '8': return g(7, 5, 7, 5, 7);
    case '9': return g(7, 5, 7, 1, 6);
    case '_': return g(0, 0, 0, 0, 7);
    case '-': return g(0, 0, 7, 0, 0);
    case '.': return g(0, 0, 0, 0, 2);
    case ':': return g(0, 2, 0, 2, 0);
    case '/': return g(1, 1, 2, 4, 4);
    // Unknown characters, the space among them, paint nothing but still take up a cell in Draw.
    default: return 0;
  }
}
}  // namespace

int TinyFont::Draw(Image& image, int x, int y, const std::string& text, Rgba color, int scale) {
  int cx = x;
  for (char c : text) {
    const uint16_t bits = Glyph(c);
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        // Row 0, column 0 tests bit 14 and row 4, column 2 tests bit 0, matching the packing in
        // Glyph.
        if (bits & (1 << ((4 - row) * 3 + (2 - col)))) image.FillRect(cx + col * scale, y + row * scale, scale, scale, color);
      }
    }
    // Three pixel columns plus one blank; the last character's gap counts too, so the result
    // equals Width().
    cx += 4 * scale;
  }
  return cx - x;
}

}  // namespace tools::sounds
