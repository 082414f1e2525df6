/*
 * Drawing helpers on top of Image: colour ramps, repeatable noise, shading and outlines,
 * vector-like shapes, rotations and two lettering styles. Shapes sample at pixel centres, hence
 * the + 0.5f in their distance tests. Helpers that look at neighbours read from a copy of the
 * picture, and random values depend only on position and seed, so the same calls give the same
 * picture. DrawTitle combines several of them: it paints letters on a layer, derives a shadow,
 * outlines the layer and then blends both onto the target.
 */
#include "tools/common/WorldDraw.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace tools::world {

namespace {

constexpr Rgba kInk{20, 12, 28, 255};
constexpr Rgba kCoolDark{43, 29, 58, 255};
constexpr Rgba kWarmLight{255, 243, 196, 255};

int Clamp255(float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

}  // namespace

// Runs from darkest at 0 to brightest at 4; indices outside that range take the nearest end.
Rgba Ramp::operator[](int i) const {
  switch (std::clamp(i, 0, 4)) {
    case 0: return outline;
    case 1: return shadow;
    case 2: return base;
    case 3: return light;
    default: return highlight;
  }
}

// Dark steps lean towards a cool violet and light steps towards a warm yellow, besides changing
// brightness. Grey 100 gets the shadow (65, 62, 68): the mix gives (83, 79, 87), and 0.78 darkens
// it.
Ramp MakeRamp(Rgba base) {
  Ramp r;
  r.base = base;
  r.shadow = Shade(Mix(base, kCoolDark, 0.30f), 0.78f);
  r.outline = Mix(Shade(Mix(base, kCoolDark, 0.5f), 0.45f), kInk, 0.55f);
  r.light = Shade(Mix(base, kWarmLight, 0.22f), 1.12f);
  r.highlight = Shade(Mix(base, kWarmLight, 0.55f), 1.18f);
  // Mix also blends alpha, and the tint colours are opaque, so a translucent base would gain
  // opacity without this.
  r.outline.a = r.shadow.a = r.light.a = r.highlight.a = base.a;
  return r;
}

Ramp MakeRamp(const std::string& hex) { return MakeRamp(Hex(hex)); }

Rgba Ink() { return kInk; }

Rgba WithAlpha(Rgba c, uint8_t a) {
  c.a = a;
  return c;
}

// Mixes position and seed with unsigned arithmetic, where overflow wraps by definition; negative
// coordinates work through the casts. Changing a constant changes the output of Rand01 and
// ValueNoise.
uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
float Rand01(int x, int y, uint32_t seed) { return (Hash(x, y, seed) >> 8) / 16777216.0f; }

// Blends random values at the four corners of the surrounding cell, giving a result in 0..1. cell
// must not be zero.
float ValueNoise(float x, float y, float cell, uint32_t seed) {
  float fx = x / cell, fy = y / cell;
  // floor, unlike a plain cast, keeps negative positions in the right cell: -1 with cell 4 gives
  // index -1 and fraction 0.75.
  int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  float tx = fx - ix, ty = fy - iy;
  // Eases the fraction so the slope is zero at cell borders and no creases show; 0.25 becomes
  // 0.156.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  float a = Rand01(ix, iy, seed), b = Rand01(ix + 1, iy, seed);
  float c = Rand01(ix, iy + 1, seed), d = Rand01(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Ordered-dither threshold from 0.03125 to 0.96875 with mean 0.5. The mask repeats the pattern
// every 4 pixels, for negative coordinates as well.
float Bayer(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return (m[y & 3][x & 3] + 0.5f) / 16.f;
}

void Outline(Image& img, Rgba color, bool corners) {
  // Neighbours are read from the copy; otherwise freshly drawn outline pixels would count as shape
  // and the outline would spread.
  Image src = img;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      // Only fully transparent pixels are coloured. Outside the picture nothing can be drawn, so a
      // shape needs a free margin to get a complete outline.
      if (src.Get(x, y).a > 0) continue;
      bool near = src.Get(x - 1, y).a > 128 || src.Get(x + 1, y).a > 128 || src.Get(x, y - 1).a > 128 ||
                  src.Get(x, y + 1).a > 128;
      if (!near && corners)
        near = src.Get(x - 1, y - 1).a > 128 || src.Get(x + 1, y - 1).a > 128 ||
               src.Get(x - 1, y + 1).a > 128 || src.Get(x + 1, y + 1).a > 128;
      if (near) img.Set(x, y, color);
    }
}

void InnerShadeBottomRight(Image& img, float factor) {
  Image src = img;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      Rgba c = src.Get(x, y);
      if (c.a == 0) continue;
      // Reads beyond the picture are transparent, so pixels on its right and bottom border count
      // as edges too.
      if (src.Get(x + 1, y).a == 0 || src.Get(x, y + 1).a == 0) img.Set(x, y, Shade(c, factor));
    }
}

// Shades the ellipse like the front half of a sphere lit from the upper left, choosing a ramp step
// per pixel. Pixels are replaced, not blended.
void LitEllipse(Image& img, float cx, float cy, float rx, float ry, const Ramp& ramp, float bias) {
  if (rx <= 0 || ry <= 0) return;
  const float lx = -0.55f, ly = -0.65f, lz = 0.52f;
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
      float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
      float d2 = nx * nx + ny * ny;
      if (d2 > 1.0f) continue;
      // Height of the unit sphere above this point, which completes the surface normal.
      float nz = std::sqrt(std::max(0.f, 1 - d2));
      float lit = nx * lx + ny * ly + nz * lz + bias;  // about -0.8 .. 1
      float t = lit + (Bayer(x, y) - 0.5f) * 0.18f;
      // At the exact centre with bias 0, lit is 0.52 and dithering moves it between about 0.44 and
      // 0.60, so step 3 is used. Step 0 is not chosen here; it is the outline colour.
      int idx = t > 0.78f ? 4 : t > 0.42f ? 3 : t > 0.02f ? 2 : 1;
      img.Set(x, y, ramp[idx]);
    }
}

// Even-odd scanline fill: for each pixel row it collects where the edges cross the row's centre
// line, sorts the crossings and fills between pairs, so concave shapes work. Fewer than three
// points draw nothing.
void FillPolygon(Image& img, const std::vector<std::pair<float, float>>& pts, Rgba c) {
  if (pts.size() < 3) return;
  float minY = pts[0].second, maxY = pts[0].second;
  for (auto& p : pts) {
    minY = std::min(minY, p.second);
    maxY = std::max(maxY, p.second);
  }
  for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
    float sy = y + 0.5f;
    std::vector<float> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      auto a = pts[i], b = pts[(i + 1) % pts.size()];
      // Counting just one end of an edge makes a shared corner cross once, and it leaves out
      // horizontal edges, which would divide by zero below.
      if ((a.second <= sy && b.second > sy) || (b.second <= sy && a.second > sy))
        xs.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5f)); x <= static_cast<int>(std::floor(xs[i + 1] - 0.5f)); ++x)
        img.Blend(x, y, c);
  }
}

void ThickLine(Image& img, float x0, float y0, float x1, float y1, float width, Rgba c) {
  float len = std::hypot(x1 - x0, y1 - y0);
  // About two stamps per pixel of length leave no gaps. The minimum of 1 avoids dividing by zero
  // and turns a zero-length line into a dot.
  int steps = std::max(1, static_cast<int>(len * 2));
  float r = width / 2.f;
  // Overlapping stamps replace one another on this layer, which is blended once at the end;
  // blending them directly would darken a translucent line.
  Image layer(img.Width(), img.Height());
  for (int s = 0; s <= steps; ++s) {
    float t = static_cast<float>(s) / steps;
    float px = x0 + (x1 - x0) * t, py = y0 + (y1 - y0) * t;
    for (int y = static_cast<int>(std::floor(py - r)); y <= static_cast<int>(std::ceil(py + r)); ++y)
      for (int x = static_cast<int>(std::floor(px - r)); x <= static_cast<int>(std::ceil(px + r)); ++x) {
        float dx = x + 0.5f - px, dy = y + 0.5f - py;
        // The 0.25 keeps thin lines from breaking up: at width 1 the limit is 0.5, the squared
        // distance from a pixel's corner to its centre.
        if (dx * dx + dy * dy <= r * r + 0.25f) layer.Set(x, y, c);
      }
  }
  img.Draw(layer, 0, 0);
}

void Tint(Image& img, Rgba c, float amount) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      Rgba p = img.Get(x, y);
      if (p.a == 0) continue;
      Rgba m = Mix(p, c, amount);
      // Keeps the shape's own alpha, so amount 1 gives a flat silhouette in c with the original
      // soft edges.
      m.a = p.a;
      img.Set(x, y, m);
    }
}

void Fade(Image& img, float alpha) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      Rgba p = img.Get(x, y);
      p.a = static_cast<uint8_t>(Clamp255(p.a * alpha));
      img.Set(x, y, p);
    }
}

Image Rotated90(const Image& img, int quarterTurns) {
  // Brings negative turns into 0..3, so -1 becomes 3.
  quarterTurns = ((quarterTurns % 4) + 4) % 4;
  Image out = img;
  for (int q = 0; q < quarterTurns; ++q) {
    Image r(out.Height(), out.Width());
    // One clockwise turn: the top-left pixel moves to the top right, and width and height swap.
    for (int y = 0; y < out.Height(); ++y)
      for (int x = 0; x < out.Width(); ++x) r.Set(out.Height() - 1 - y, x, out.Get(x, y));
    out = r;
  }
  return out;
}

Image MirroredX(const Image& img) {
  Image out(img.Width(), img.Height());
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) out.Set(img.Width() - 1 - x, y, img.Get(x, y));
  return out;
}

// Goes backwards from each output pixel to the source pixel under it, so no holes appear. Positive
// angles turn clockwise, and parts that do not fit the square output are cut off.
Image RotatedAny(const Image& img, float degrees, int size) {
  Image out(size, size);
  float a = degrees * 3.14159265f / 180.f, ca = std::cos(a), sa = std::sin(a);
  float scx = img.Width() / 2.f, scy = img.Height() / 2.f, dc = size / 2.f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - dc, dy = y + 0.5f - dc;
      float sx = dx * ca + dy * sa + scx, sy = -dx * sa + dy * ca + scy;
      int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
      if (img.Contains(ix, iy)) out.Set(x, y, img.Get(ix, iy));
    }
  return out;
}

constexpr float kPiF = 3.14159265f;

void Star(Image& img, float cx, float cy, float outer, float inner, int points, Rgba c) {
  std::vector<std::pair<float, float>> pts;
  for (int i = 0; i < points * 2; ++i) {
    // Starts at the top, as y grows downwards. Five points make ten corners 36 degrees apart,
    // alternating between outer and inner.
    float a = -kPiF / 2 + i * kPiF / points;
    float r = i % 2 ? inner : outer;
    pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  FillPolygon(img, pts, c);
}

void Swirl(Image& img, float cx, float cy, float r, float turns, Rgba c, float width) {
  // Sixty segments per turn; angle and radius grow together from the centre, while the width rises
  // from half to full.
  int steps = static_cast<int>(60 * turns);
  float px = cx, py = cy;
  for (int i = 1; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps;
    float a = t * turns * 2 * kPiF, rr = r * t;
    float x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
    ThickLine(img, px, py, x, y, width * (0.5f + 0.5f * t), c);
    px = x;
    py = y;
  }
}

void Ring(Image& img, float cx, float cy, float r, float width, Rgba c) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (std::abs(d - r) <= width / 2) img.Blend(x, y, c);
    }
}

void Glow(Image& img, float cx, float cy, float r, Rgba c, float strength) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
      // Fades with the square of the distance: at half the radius and strength 1, alpha is 63. It
      // replaces the alpha of c, and strength must stay within 0..1 because the cast does not
      // clamp.
      if (d < 1) img.Blend(x, y, WithAlpha(c, static_cast<uint8_t>(255 * strength * (1 - d) * (1 - d))));
    }
}

void Sparkle(Image& img, int x, int y, Rgba c) {
  img.Set(x, y, Rgba{255, 255, 255, 255});
  img.Set(x - 1, y, c);
  img.Set(x + 1, y, c);
  img.Set(x, y - 1, c);
  img.Set(x, y + 1, c);
}

namespace {

// 3x5 glyphs, rows top to bottom, '#' = ink.
const std::map<char, const char*>& SmallFont() {
  // Built on first use. Letters are stored as capitals only, and '?' must stay because DrawText
  // falls back on it.
  static const std::map<char, const char*> f = {
      {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"},
      {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"}, {'F', "####..##.#..#.."},
      {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"},
      {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"},
      {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."},
      {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.##.#.##"}, {'R', "##.#.###.#.##.#"},
      {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"},
      {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"},
      {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"}, {'0', "####.##.##.####"},
      {'1', ".#.##..#..#.###"}, {'2', "##...#.#.#..###"}, {'3', "##...#.#...###."},
      {'4', "#.##.####..#..#"}, {'5', "####..##...###."}, {'6', ".###..####.####"},
      {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..###."},
      {'_', "............###"}, {'-', "......###......"}, {'/', "..#..#.#.#..#.."},
      {'.', ".............#."}, {':', "....#.....#...."}, {'!', ".#..#..#.....#."},
      {'?', "##...#.#.....#."}, {'+', "....#.###.#...."}, {'%', "#.#..#.#.#..#.#"},
      {'(', ".#.#..#..#...#."}, {')', ".#...#..#..#.#."}, {'#', "#.#####.#####.#"},
      {' ', "..............."}, {'\'', ".#..#.........."}, {',', "..........#.#.."},
  };
  return f;
}

// Each row string must be width characters long, since DrawTitle indexes it by column.
struct TitleGlyph {
  int width;
  const char* rows[8];
};

const std::vector<TitleGlyph>& TitleGlyphs() {
  static const std::vector<TitleGlyph> g = {
      {5, {"####.", "#...#", "#...#", "####.", "#..#.", "#...#", "#...#", "#...#"}},  // R
      {1, {".", "#", ".", "#", "#", "#", "#", "#"}},                                  // i
      {3, {".##", "#..", "#..", "###", "#..", "#..", "#..", "#.."}},                  // f
      {3, {"...", "#..", "#..", "###", "#..", "#..", "#..", ".##"}},                  // t
      {5, {".....", ".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},  // w
      {4, {"....", "....", "....", ".##.", "...#", ".###", "#..#", ".###"}},          // a
      {4, {"....", "....", "....", "#.##", "##..", "#...", "#...", "#..."}},          // r
      {4, {"...#", "...#", "...#", ".###", "#..#", "#..#", "#..#", ".###"}},          // d
      {4, {"....", "....", "....", ".##.", "#..#", "####", "#...", ".###"}},          // e
      {4, {"....", "....", "....", "###.", "#..#", "#..#", "#..#", "#..#"}},          // n
  };
  return g;
}

// "Riftwarden" spelled with the glyph indices above.
const int kTitleLetters[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

}  // namespace

void DrawText(Image& img, int x, int y, const std::string& text, Rgba c, int scale) {
  const auto& font = SmallFont();
  int cx = x;
  for (char ch : text) {
    char u = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    auto it = font.find(u);
    const char* g = it == font.end() ? font.at('?') : it->second;
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 3; ++i)
        if (g[j * 3 + i] == '#') img.FillRect(cx + i * scale, y + j * scale, scale, scale, c);
    cx += 4 * scale;
  }
}

int TextWidth(const std::string& text, int scale) {
  // Drops the gap after the last character: three characters at scale 2 measure 22, not 24.
  return text.empty() ? 0 : static_cast<int>(text.size()) * 4 * scale - scale;
}

int TitleWidth(int scale) {
  int w = 0;
  for (int idx : kTitleLetters) w += (TitleGlyphs()[idx].width + 1) * scale;
  // Widths of 37 plus ten gaps, less the last one, make 46 units, so scale 2 gives 92.
  return w - scale;
}

int DrawTitle(Image& img, int x, int y, int scale, Rgba fill, Rgba light, Rgba outline) {
  int w = TitleWidth(scale), h = 8 * scale;
  // The margin of 2 on each side makes room for the two outline passes.
  Image layer(w + 4, h + 4);
  int cx = 2;
  for (int idx : kTitleLetters) {
    const auto& g = TitleGlyphs()[idx];
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < g.width; ++i)
        if (g.rows[j][i] == '#') {
          for (int py = 0; py < scale; ++py)
            for (int px = 0; px < scale; ++px) {
              // Upper part of each stroke catches the light; a vertical fade gives the metal look.
              float t = (j * scale + py) / static_cast<float>(h);
              // The fade reaches the full fill colour at t = 0.625, five eighths of the way down.
              Rgba c = (py == 0 && j < 4) ? light : Mix(light, fill, std::min(1.f, t * 1.6f));
              layer.Set(cx + i * scale + px, 2 + j * scale + py, c);
            }
        }
    cx += (g.width + 1) * scale;
  }
  // Copied before outlining, so the shadow has the shape of the bare letters.
  Image shadow = layer;
  Tint(shadow, outline, 1.f);
  Outline(layer, outline, true);
  // This pass grows from the first one's pixels, giving a border of two pixels, provided the
  // outline's alpha is above 128.
  Outline(layer, outline, false);
  // The shadow goes first so the letters cover it. At scale 3 it sits 2 pixels right and 3 down;
  // the -2 cancels the layer's margin.
  img.Draw(shadow, x - 2 + scale / 2 + 1, y - 2 + scale / 2 + 2);
  img.Draw(layer, x - 2, y - 2);
  return w;
}

}  // namespace tools::world
