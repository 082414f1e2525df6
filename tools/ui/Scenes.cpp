// The loading pictures: three 480x270 scenes of the game's world with the title lettering.
#include <algorithm>
#include <cmath>

#include "tools/common/WorldDraw.hpp"
#include "tools/ui/Skin.hpp"

namespace ui {

using namespace tools::world;
using tools::Hex;
using tools::Image;
using tools::Mix;
using tools::Rgba;

namespace {

// The drawing helpers loop over these sizes instead of asking the image, so the pictures passed to
// them must be W x H.
constexpr int W = 480, H = 270;
constexpr float kPi = 3.14159265f;

// Smooth one-dimensional noise: a random value at each whole x, eased between neighbours. At x =
// 2.25 the eased t is 0.156, so the result is about 84% of the value at 2 and 16% of the value at
// 3. floor keeps this right for negative x too.
float Noise1(float x, uint32_t seed) {
  int i = static_cast<int>(std::floor(x));
  float t = x - i;
  t = t * t * (3 - 2 * t);
  return Rand01(i, 0, seed) * (1 - t) + Rand01(i + 1, 0, seed) * t;
}

// Three waves of about 60, 23 and 9 pixels. The weights add up to 1, so the sum stays in the range
// of Noise1, which Ridge relies on for its height.
float Fractal(float x, uint32_t seed) { return Noise1(x / 60, seed) * 0.6f + Noise1(x / 23, seed + 1) * 0.3f + Noise1(x / 9, seed + 2) * 0.1f; }

// Stops must not be empty and must rise strictly in position, from 0 at the top to 1 at the
// bottom; two equal positions would divide by zero.
void Sky(Image& img, const std::vector<std::pair<float, Rgba>>& stops) {
  for (int y = 0; y < H; ++y) {
    float t = static_cast<float>(y) / H;
    Rgba c = stops.back().second;
    for (size_t i = 0; i + 1 < stops.size(); ++i)
      if (t >= stops[i].first && t <= stops[i + 1].first) {
        float k = (t - stops[i].first) / (stops[i + 1].first - stops[i].first);
        // Banded, as pixel art skies are: quantise the blend into steps with a dither seam.
        float q = std::floor(k * 6 + Bayer(0, y) * 0.9f) / 6;
        c = Mix(stops[i].second, stops[i + 1].second, std::clamp(q, 0.f, 1.f));
      }
    for (int x = 0; x < W; ++x) img.Set(x, y, c);
  }
}

void Stars(Image& img, int count, int maxY, uint32_t seed) {
  for (int i = 0; i < count; ++i) {
    // Positions come from hashing the star's index, so a seed gives the same sky on each run. maxY
    // must be above 0 and keeps stars in the upper rows.
    int x = static_cast<int>(Hash(i, 0, seed) % W), y = static_cast<int>(Hash(i, 1, seed) % maxY);
    // About one star in six is bright and gets four faint arms.
    bool bright = Hash(i, 2, seed) % 6 == 0;
    img.Blend(x, y, Rgba{255, 250, 230, static_cast<uint8_t>(bright ? 255 : 150)});
    if (bright) {
      img.Blend(x - 1, y, Rgba{255, 250, 230, 90});
      img.Blend(x + 1, y, Rgba{255, 250, 230, 90});
      img.Blend(x, y - 1, Rgba{255, 250, 230, 90});
      img.Blend(x, y + 1, Rgba{255, 250, 230, 90});
    }
  }
}

void GlowDisc(Image& img, float cx, float cy, float r, Rgba core, Rgba glow, float glowR) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // The glow fades with the square of the distance: alpha 110 at the centre, about 27 halfway
      // to glowR, 0 at the edge. The disc is set afterwards and covers the glow inside r.
      if (d < glowR) img.Blend(x, y, WithAlpha(glow, static_cast<uint8_t>(110 * (1 - d / glowR) * (1 - d / glowR))));
      if (d < r) img.Set(x, y, d > r - 1.5f ? Mix(core, glow, 0.4f) : core);
    }
}

// A silhouette ridge: everything below the line gets the colour; the top edge catches a rim light.
void Ridge(Image& img, float base, float amp, uint32_t seed, Rgba c, Rgba rim, Rgba snow = Rgba{}) {
  for (int x = 0; x < W; ++x) {
    float f = Fractal(static_cast<float>(x), seed);
    // Noise lifts the line by up to amp above base: base 190, amp 70 and noise 0.5 put the top at
    // row 155.
    int top = static_cast<int>(base - amp * f);
    for (int y = std::max(0, top); y < H; ++y) {
      Rgba p = c;
      if (y == top) p = rim;
      // A snow colour with alpha 0 turns the caps off. Otherwise only columns with noise above
      // 0.45 get snow, deeper on higher peaks: amp 100 and noise 0.75 give 12 to 14 rows. Hashing
      // x / 2 makes the lower edge ragged in two-pixel steps.
      if (snow.a && f > 0.45f) {
        int depth = 2 + static_cast<int>(amp * 0.35f * (f - 0.45f)) + static_cast<int>(Hash(x / 2, 0, seed) % 3);
        if (y < top + depth) p = (y == top) ? Mix(snow, Hex("#ffffff"), 0.5f) : snow;
      }
      img.Set(x, y, p);
    }
  }
}

void Pine(Image& img, int cx, int bottom, int h, Rgba c) {
  int half = h / 3;
  for (int tier = 0; tier < 3; ++tier) {
    // The tiers overlap so that no gap shows between them. For h = 30 they span 30 to 18, 23 to 12
    // and 15 to 6 pixels above bottom, with half-widths 6, 8.5 and 11, and the trunk fills the
    // last 6.
    int top = bottom - h + tier * h / 4, bot = bottom - h / 5 - (2 - tier) * h / 5;
    float w = half * (0.6f + tier * 0.25f);
    FillPolygon(img, {{static_cast<float>(cx), static_cast<float>(top)}, {cx + w, static_cast<float>(bot)}, {cx - w, static_cast<float>(bot)}}, c);
  }
  img.FillRect(cx - 1, bottom - h / 5, 3, h / 5, c);
}

// x is the middle of the figure and bottom the ground line under it. The raised blade is the
// highest point, 22 pixels up.
void Hero(Image& img, int x, int bottom, Rgba c) {
  FillPolygon(img, {{x - 5.f, bottom + 0.f}, {x + 5.f, bottom + 0.f}, {x + 4.f, bottom - 14.f}, {x - 4.f, bottom - 14.f}}, c);  // cloak
  img.FillCircle(x, bottom - 17, 3, c);
  img.FillRect(x - 2, bottom - 4, 2, 4, c);
  img.Line(x + 5, bottom - 9, x + 12, bottom - 22, c);  // a raised sword
  // A second line one pixel to the right makes the blade two pixels thick.
  img.Line(x + 6, bottom - 9, x + 13, bottom - 22, c);
  img.Line(x + 3, bottom - 13, x + 8, bottom - 10, c);
}

void Vignette(Image& img) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float dx = (x + 0.5f - W / 2.f) / (W / 2.f), dy = (y + 0.5f - H / 2.f) / (H / 2.f);
      float d = dx * dx * 0.7f + dy * dy * 0.9f;
      // Darkening starts at d = 0.55. The middle of a side edge has d = 0.7 and gets alpha 39,
      // while a corner at 1.6 would pass 255, so the cap of 150 also keeps the value inside a
      // byte.
      if (d > 0.55f) img.Blend(x, y, Rgba{10, 6, 18, static_cast<uint8_t>(std::min(150.f, (d - 0.55f) * 260))});
    }
}

void Title(Image& img) {
  // The width depends on the scale, so it is measured first to centre the lettering. Scenes call
  // Title after Vignette, so the letters are not darkened.
  const int scale = 5, w = TitleWidth(scale);
  DrawTitle(img, (W - w) / 2, 20, scale, Hex("#e8a838"), Hex("#fff4c0"), Ink());
}

Image RiftWoods() {
  Image img(W, H);
  // The scene is painted from back to front, so the order of the calls decides what covers what.
  Sky(img, {{0.f, Hex("#1e1838")}, {0.35f, Hex("#5a3070")}, {0.6f, Hex("#c8607a")}, {0.72f, Hex("#f0a070")}, {1.f, Hex("#f0a070")}});
  Stars(img, 90, 90, 3);
  Ridge(img, 190, 70, 11, Hex("#6a4a7a"), Hex("#8a6a9a"));
  Ridge(img, 210, 50, 12, Hex("#4a3462"), Hex("#6a4a7a"));
  for (int i = 0; i < 40; ++i) Pine(img, static_cast<int>(Hash(i, 0, 21) % W), 232 + static_cast<int>(Hash(i, 1, 21) % 10), 30 + static_cast<int>(Hash(i, 2, 21) % 25), Hex("#2a2040"));
  // Drawn after the pines, whose feet end between rows 232 and 241, so trunks that reach lower
  // sink into the ground.
  img.FillRect(0, 238, W, H - 238, Hex("#1e1830"));
  // The rift: a tall swirling tear held by standing stones.
  const float cx = 240, cy = 182;
  for (int y = 120; y < 245; ++y)
    for (int x = 190; x < 290; ++x) {
      // Scales the distance so that d = 1 is the edge of an ellipse 24 pixels wide and 52 high on
      // each side of the centre; the glow reaches on to 2.2.
      float dx = (x + 0.5f - cx) / 24.f, dy = (y + 0.5f - cy) / 52.f;
      float d = std::sqrt(dx * dx + dy * dy);
      if (d < 2.2f) img.Blend(x, y, Rgba{200, 120, 255, static_cast<uint8_t>(std::max(0.f, 90 * (1 - d / 2.2f)))});
      if (d < 1) {
        float a = std::atan2(dy, dx);
        // The angle times 3 makes three arms and d * 10 twists them into a spiral. The factor on
        // the angle must be a whole number, or a seam shows where atan2 jumps from pi to -pi.
        float v = std::sin(a * 3 + d * 10);
        Rgba c = Mix(Hex("#3a1a6a"), Hex("#a060f0"), 0.5f + 0.5f * v);
        if (d < 0.25f) c = Mix(Hex("#f0e0ff"), c, d / 0.25f);
        img.Set(x, y, c);
      }
    }
  for (int s = 0; s < 2; ++s) {
    // The stones cover columns 200 to 213 and 266 to 279, just outside the rift's edges at 216 and
    // 264.
    int sx = s ? 266 : 200;
    img.FillRect(sx, 200, 14, 40, Hex("#3a3450"));
    img.FillRect(sx, 200, 4, 40, Hex("#5a5270"));
    img.FillRect(sx + 3, 212, 6, 3, Hex("#c090ff"));
  }
  Hero(img, 232, 246, Hex("#100c1a"));
  for (int i = 0; i < 25; ++i) {
    int x = static_cast<int>(Hash(i, 0, 31) % W), y = 150 + static_cast<int>(Hash(i, 1, 31) % 100);
    img.Blend(x, y, Rgba{220, 255, 150, 230});
    img.Blend(x + 1, y, Rgba{220, 255, 150, 90});
  }
  Vignette(img);
  Title(img);
  return img;
}

Image DesertRuins() {
  Image img(W, H);
  Sky(img, {{0.f, Hex("#3a2a5a")}, {0.3f, Hex("#a04a5a")}, {0.55f, Hex("#f07a40")}, {0.75f, Hex("#ffc060")}, {1.f, Hex("#ffc060")}});
  // The sun is drawn before the dunes so that they can cover its lower part.
  GlowDisc(img, 330, 175, 34, Hex("#fff0b0"), Hex("#ffa040"), 110);
  for (int layer = 0; layer < 3; ++layer) {
    Rgba c = layer == 0 ? Hex("#c86a40") : layer == 1 ? Hex("#a04a38") : Hex("#6a2a30");
    Rgba rim = layer == 0 ? Hex("#f0a060") : layer == 1 ? Hex("#d07050") : Hex("#a04a40");
    for (int x = 0; x < W; ++x) {
      // Two sine waves move the crest by at most 22 rows around 200, 222 and 244, so it stays
      // inside the picture and needs no clamping. Nearer layers lie lower and are drawn later.
      int top = static_cast<int>(200 + layer * 22 - 16 * std::sin(x / (60.f + layer * 17) + layer * 2) - 6 * std::sin(x / 23.f + layer));
      for (int y = top; y < H; ++y) img.Set(x, y, y == top ? rim : c);
    }
  }
  Rgba ruin = Hex("#3a1a28");
  for (auto [x, h] : {std::pair{70, 70}, {100, 45}, {395, 80}, {430, 30}}) {
    // h is the column's height above row 232; the 10 extra rows run on below that. The next two
    // calls add a wider slab at the top and a narrow stub above it.
    img.FillRect(x, 232 - h, 16, h + 10, ruin);
    img.FillRect(x - 3, 232 - h, 22, 5, ruin);
    img.FillRect(x + 3, 232 - h - 6, 8, 6, ruin);
  }
  for (int x = 135; x < 215; ++x)
    for (int y = 160; y < 242; ++y) {
      float dx = (x + 0.5f - 175) / 40.f, dy = (y + 0.5f - 200) / 40.f;
      // Solid pixels are two piers, columns 135 to 149 and 200 to 214, joined by a lintel above
      // row 170. The hero is placed at x = 176, in the opening between them.
      bool arch = (x < 150 || x >= 200 || y < 170) && !(std::hypot(dx, dy) < 0.62f && y > 175 - 10);
      if (arch && y > 160) img.Set(x, y, ruin);
    }
  for (int p = 0; p < 2; ++p) {
    int px = p ? 282 : 250;
    ThickLine(img, px, 240, px + 3, 215, 3.f, ruin);
    ThickLine(img, px + 3, 215, px + 7, 192, 2.6f, ruin);
    for (int f = 0; f < 6; ++f) {
      float dir = f < 3 ? -1.f : 1.f, k = static_cast<float>(f % 3);
      // Three fronds go left and three right, each bent at (mx, my). For f = 4, dir is 1 and k is
      // 1, so the bend is at px + 17, row 186, and the tip hangs 7 further right at row 195.
      float mx = px + 7 + dir * (7 + k * 3), my = 186 - 2 + k * 2;
      ThickLine(img, px + 7.f, 191, mx, my, 3.f, ruin);
      ThickLine(img, mx, my, mx + dir * (6 + k), my + 7 + k * 2, 2.f, ruin);
    }
  }
  Hero(img, 176, 244, Hex("#1a0c14"));
  Vignette(img);
  Title(img);
  return img;
}

Image FrozenKeep() {
  Image img(W, H);
  Sky(img, {{0.f, Hex("#0a0a24")}, {0.45f, Hex("#1a2a5a")}, {0.8f, Hex("#3a5a8a")}, {1.f, Hex("#3a5a8a")}});
  Stars(img, 160, 160, 7);
  // Aurora: soft wavy green and violet curtains.
  for (int x = 0; x < W; ++x)
    for (int band = 0; band < 2; ++band) {
      float cy = 70 + band * 22 + 18 * std::sin(x / 55.f + band * 1.7f) + 7 * std::sin(x / 17.f);
      for (int y = static_cast<int>(cy) - 14; y < cy + 4; ++y) {
        // Opacity peaks five rows above cy at alpha 70 and falls to about 25 at both ends of the
        // strip.
        float k = 1 - std::abs(y - cy + 5) / 14.f;
        if (k > 0) img.Blend(x, y, WithAlpha(band ? Hex("#a070ff") : Hex("#60ffa0"), static_cast<uint8_t>(70 * k)));
      }
    }
  GlowDisc(img, 90, 70, 16, Hex("#f0f4ff"), Hex("#a0c0ff"), 60);
  Ridge(img, 200, 100, 41, Hex("#4a6290"), Hex("#8aa8d0"), Hex("#e8f0fa"));
  Ridge(img, 225, 60, 43, Hex("#2a3a64"), Hex("#5a7aa8"), Hex("#c8d8ec"));
  // The keep on its cliff.
  Rgba keep = Hex("#141a30");
  // The cliff runs to the bottom of the picture; the snow field painted later from row 244 hides
  // its foot.
  FillPolygon(img, {{300, 270}, {330, 190}, {420, 190}, {460, 270}}, keep);
  img.FillRect(340, 140, 60, 52, keep);
  // The towers overlap the ends of the wall, and their roofs stand out 3 pixels on both sides.
  for (int t : {330, 388}) {
    img.FillRect(t, 110, 22, 82, keep);
    FillPolygon(img, {{t - 3.f, 112}, {t + 25.f, 112}, {t + 11.f, 88}}, keep);
  }
  for (int x = 340; x < 400; x += 8) img.FillRect(x, 134, 5, 6, keep);
  for (auto [x, y] : {std::pair{338, 130}, {396, 128}, {356, 160}, {376, 160}, {366, 176}}) {
    img.FillRect(x, y, 3, 5, Hex("#ffd070"));
    img.Blend(x - 1, y - 1, Rgba{255, 210, 110, 80});
  }
  img.FillRect(0, 244, W, H - 244, Hex("#dce8f4"));
  for (int x = 0; x < W; ++x) img.Set(x, 244, Hex("#ffffff"));
  // Taking the position modulo 290 keeps the pine trunks left of the cliff, which starts at 300.
  for (int i = 0; i < 14; ++i) Pine(img, static_cast<int>(Hash(i, 0, 51) % 290), 248, 22 + static_cast<int>(Hash(i, 1, 51) % 16), Hex("#1c2a40"));
  Hero(img, 150, 252, Hex("#0c1020"));
  // Snowflakes come after the keep and the hero, so they fall in front of them, but before the
  // vignette, which dims those near the corners.
  for (int i = 0; i < 140; ++i) {
    int x = static_cast<int>(Hash(i, 0, 61) % W), y = static_cast<int>(Hash(i, 1, 61) % H);
    img.Blend(x, y, Rgba{255, 255, 255, 200});
  }
  Vignette(img);
  Title(img);
  return img;
}

}  // namespace

std::vector<Image> LoadingScreens() { return {RiftWoods(), DesertRuins(), FrozenKeep()}; }

}  // namespace ui
