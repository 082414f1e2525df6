/*
 * Draws text as filled squares: Glyph turns a character into a 15-character pattern, and Draw
 * walks it row by row, painting one FillRect per '#'. The pen moves on by the same amount for any
 * character, known or not, so the width depends only on the text length and the scale.
 */
#include "tools/common/TinyFont.hpp"

#include <cctype>
#include <cstring>

namespace tools {

namespace {
// Five rows of three columns per glyph, '#' set.
const char* Glyph(char c) {
  // Lower case shares the capitals' patterns. The cast matters because toupper is undefined for
  // negative char values.
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A': return ".#.#.#####.##.#";
    case 'B': return "##.#.###.#.###.";
    case 'C': return ".###..#..#...##";
    case 'D': return "##.#.##.##.###.";
    case 'E': return "####..##.#..###";
    case 'F': return "####..##.#..#..";
    case 'G': return ".###..#.##.#.##";
    case 'H': return "#.##.#####.##.#";
    case 'I': return "###.#..#..#.###";
    case 'J': return "..#..#..##.#.#.";
    case 'K': return "#.##.###.#.##.#";
    case 'L': return "#..#..#..#..###";
    case 'M': return "#.########.##.#";
    case 'N': return "##.#.##.##.##.#";
    case 'O': return ".#.#.##.##.#.#.";
    case 'P': return "##.#.###.#..#..";
    case 'Q': return ".#.#.##.##.#.##";
    case 'R': return "##.#.###.#.##.#";
    case 'S': return ".###...#...###.";
    case 'T': return "###.#..#..#..#.";
    case 'U': return "#.##.##.##.####";
    case 'V': return "#.##.##.##.#.#.";
    case 'W': return "#.##.########.#";
    case 'X': return "#.##.#.#.#.##.#";
    case 'Y': return "#.##.#.#..#..#.";
    case 'Z': return "###..#.#.#..###";
    case '0': return "####.##.##.####";
    case '1': return ".#.##..#..#.###";
    case '2': return "##...#.#.#..###";
    case '3': return "##...#.#...###.";
    case '4': return "#.##.####..#..#";
    case '5': return "####..##...###.";
    case '6': return ".###..####.####";
    case '7': return "###..#.#..#..#.";
    case '8': return "####.#####.####";
    case '9': return "####.####..###.";
    case '_': return "............###";
    case '-': return "......###......";
    case '[': return "##.#..#..#..##.";
    case ']': return ".##..#..#..#.##";
    case '#': return "#.#####.#####.#";
    case ':': return "....#.....#....";
    case '/': return "..#..#.#.#..#..";
    case '.': return ".............#.";
    // Space and characters without a pattern come out blank but still take up their place.
    default: return "...............";
  }
}
}  // namespace

int TinyFont::Draw(tools::Image& img, int x, int y, const std::string& text, tools::Rgba colour, int scale) {
  int cx = x;
  for (char ch : text) {
    const char* g = Glyph(ch);
    size_t n = std::strlen(g);
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col) {
        // Index 5 is row 1, column 2; for '7' it is set, so at scale 2 and origin (10, 20) it
        // fills a 2x2 square at (14, 22).
        size_t i = size_t(row * 3 + col);
        if (i < n && g[i] == '#') img.FillRect(cx + col * scale, y + row * scale, scale, scale, colour);
      }
    // Three columns plus one of spacing. The gap after the last character counts too, so two
    // characters at scale 2 return 16, the same as Width.
    cx += 4 * scale;
  }
  return cx - x;
}

}  // namespace tools
