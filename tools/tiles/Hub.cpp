/*
 * Draws the hub's tiles and sprites in code: paths, cobbles, building fronts, portal frames, props
 * and chests. Most sprites use two canvases, one for the soft ground shadow or glow and one for
 * the solid parts, which is outlined and then laid over the first. The houses share one painter,
 * DrawBuilding, fed by a BuildingStyle whose callbacks add the sign icon and the details of that
 * house. Variation comes from hashes of coordinates with fixed salts, not from a running random
 * generator, so calls can come in any order.
 */
#include "tools/tiles/Hub.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/tiles/Autotile.hpp"

namespace tiles {

using namespace tools::world;
using tools::Hex;
using tools::Mix;

namespace {

constexpr float kPi = 3.14159265f;

const Ramp& Dirt() {
  static const Ramp r = MakeRamp("#a8804e");
  return r;
}

}  // namespace

// Starts from a copy of the first biome, so whatever is not overridden here, such as trees, bushes
// and rock colours, follows that biome when it changes. Biomes() must not be empty. The copy is
// made once, on the first call.
const BiomeStyle& HubStyle() {
  static const BiomeStyle s = [] {
    BiomeStyle h = Biomes()[0];
    h.name = "Hub";
    h.seed = 53;
    h.groundRamp = MakeRamp("#6aa846");
    h.water = MakeRamp("#4590cc");
    h.shore = MakeRamp("#7a6040");
    return h;
  }();
  return s;
}

Image HubPath(int mask) {
  Image img(16, 16);
  const Ramp& d = Dirt();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // A negative distance means the pixel lies outside the path shape for this mask. It is left
      // unset so that the ground tile below shows through.
      float e = EdgeDistance(mask, x, y, 4.f);
      if (e < 0) continue;
      // The dither term shifts the noise a little per pixel, which breaks up the borders between
      // the dark, plain and light patches.
      float n = TileNoise(x, y, 4, 61) + (Bayer(x, y) - 0.5f) * 0.3f;
      Rgba c = n < 0.3f ? Mix(d.base, d.shadow, 0.5f) : n > 0.75f ? d.light : d.base;
      if (Hash(x, y, 62) % 29 == 0) c = d.highlight;
      // The rim tests come after the pebble highlight so that no bright pebble lands on the
      // outermost pixel. The second pixel inward is darkened only on half of the dither pattern,
      // which softens the step.
      if (e < 1.f) c = Mix(d.shadow, Hex("#3f6a2a"), 0.4f);
      else if (e < 2.f && Bayer(x, y) < 0.5f) c = d.shadow;
      img.Set(x, y, c);
    }
  return img;
}

// The stone centres do not depend on the variant, so all variants share one layout and their
// joints meet when they are mixed on a map. The variant changes only the stone colour, which
// stones are lighter, and the moss.
Image Cobble(int variant) {
  Image img(16, 16);
  Ramp stone = MakeRamp(variant == 2 ? "#a09888" : "#9a9aa4");
  // The jitter keeps each centre in the middle half of its 8 pixel cell: for i = 0 it falls
  // between 2 and 6, for i = 1 between 10 and 14. Two centres therefore never come close enough to
  // merge.
  const int n = 2;  // 2x2 jittered stone centres per tile, wrapped so the pattern tiles
  std::vector<std::pair<float, float>> seeds;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      seeds.push_back({(i + 0.25f + 0.5f * Rand01(i, j, 70)) * 16.f / n, (j + 0.25f + 0.5f * Rand01(i, j, 71)) * 16.f / n});
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Finds the nearest and second nearest centre, also trying copies of each one shifted by a
      // whole tile. The index kept is that of the unshifted stone, so a stone cut by the tile edge
      // gets the same tint on both sides.
      float best = 1e9f, second = 1e9f;
      int bi = 0;
      for (size_t k = 0; k < seeds.size(); ++k)
        for (int oy = -1; oy <= 1; ++oy)
          for (int ox = -1; ox <= 1; ++ox) {
            float dx = x + 0.5f - (seeds[k].first + ox * 16), dy = y + 0.5f - (seeds[k].second + oy * 16);
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < best) {
              second = best;
              best = d;
              bi = static_cast<int>(k);
            } else if (d < second) second = d;
          }
      Rgba c = (Hash(bi, 0, 72 + variant) % 3 == 0) ? Mix(stone.base, stone.light, 0.5f) : stone.base;
      // The difference is near zero where two stones are equally close and grows towards a stone's
      // middle. It serves as the distance from the joint: under 1.2 is the joint itself, under 2.4
      // a checkered shade.
      float edge = second - best;
      if (edge < 1.2f) c = Mix(stone.shadow, stone.outline, 0.3f);
      else if (edge < 2.4f) c = (x + y) % 2 ? stone.shadow : Mix(stone.base, stone.shadow, 0.5f);
      else if (edge < 3.6f && best > 2.f && (y + 0.5f) < seeds[bi].second) c = stone.light;
      if (variant == 1 && second - best < 1.1f && Hash(x, y, 73) % 3 == 0) c = Hex("#4f8a34");  // moss in the joints
      img.Set(x, y, c);
    }
  return img;
}

// ---------------------------------------------------------------- buildings

namespace {

enum class WallStyle { Timber, Stone, Planks };
enum class RoofStyle { Hip, Spire, Awning };

// Describes one house for DrawBuilding. Sizes are in cells of 16 pixels, so 6 by 4 gives a 96 by
// 64 image.
struct BuildingStyle {
  std::string name;
  int cellsW, cellsH;
  WallStyle wall;
  RoofStyle roof;
  Ramp wallRamp, roofRamp, trimRamp;
  std::vector<int> windows;  // x of each window's left edge
  Rgba glass;
  bool chimney;
  // Gets the corner of the icon area inside the sign board, which has room for about 7 by 7
  // pixels. When it is empty, no board is drawn either.
  std::function<void(Image&, int x, int y)> signIcon;
  // Runs after the roof is merged and before the sign and the outline, so its drawing covers walls
  // and roof but can itself be covered by the sign. May be empty.
  std::function<void(Image&, int wallTop)> extra;
};

void Mug(Image& img, int x, int y) {
  img.FillRect(x + 1, y + 1, 4, 5, Hex("#e8b040"));
  img.FillRect(x + 1, y + 1, 4, 1, Hex("#fff8e0"));
  img.Set(x + 5, y + 2, Hex("#c08020"));
  img.Set(x + 6, y + 3, Hex("#c08020"));
  img.Set(x + 5, y + 4, Hex("#c08020"));
}
void Anvil(Image& img, int x, int y) {
  Rgba m = Hex("#d0d4dc"), s = Hex("#7a808c");
  img.FillRect(x, y + 1, 7, 2, m);
  img.FillRect(x + 2, y + 3, 3, 2, s);
  img.FillRect(x + 1, y + 5, 5, 1, s);
}
void Coin(Image& img, int x, int y) {
  img.FillCircle(x + 3, y + 3, 3, Hex("#f0c040"));
  img.Line(x + 3, y + 1, x + 3, y + 5, Hex("#a07010"));
  img.Set(x + 2, y + 1, Hex("#fff0a0"));
}
void ShieldIcon(Image& img, int x, int y) {
  FillPolygon(img, {{x + 0.f, y + 0.f}, {x + 7.f, y + 0.f}, {x + 7.f, y + 3.f}, {x + 3.5f, y + 7.f}, {x + 0.f, y + 3.f}}, Hex("#c83a3a"));
  img.Line(x + 3, y + 1, x + 3, y + 5, Hex("#f0d040"));
  img.Line(x + 1, y + 2, x + 5, y + 2, Hex("#f0d040"));
}
void Flask(Image& img, int x, int y) {
  img.FillRect(x + 2, y, 3, 2, Hex("#d8e0e8"));
  img.FillCircle(x + 3, y + 4, 3, Hex("#60e070"));
  img.Set(x + 2, y + 3, Hex("#d0ffd0"));
}

// Light that fades with the square of the distance to the rim. With strength 0.5, a pixel halfway
// out gets alpha 255 * 0.5 * 0.25, about 31. The radius must be above zero and the strength within
// 0 to 1, or the alpha no longer fits its byte.
void Glow(Image& img, float cx, float cy, float r, Rgba c, float strength) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
      if (d < 1) img.Blend(x, y, WithAlpha(c, static_cast<uint8_t>(255 * strength * (1 - d) * (1 - d))));
    }
}

// The position is the corner of the 8 by 8 glass, not of the whole window. The frame reaches one
// pixel further and the sill two, so leave that much room when placing one.
void Window(Image& img, int x, int y, Rgba glass, const Ramp& trim) {
  img.FillRect(x - 1, y - 1, 10, 10, trim.shadow);
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) img.Set(x + i, y + j, Mix(Mix(glass, Hex("#fff8d0"), 0.5f), glass, j / 7.f));
  img.Line(x + 4, y, x + 4, y + 7, trim.base);
  img.Line(x, y + 4, x + 7, y + 4, trim.base);
  img.FillRect(x - 2, y + 8, 12, 2, trim.light);  // sill
  img.Line(x - 2, y + 9, x + 9, y + 9, trim.shadow);
}

// Paints an arched door whose frame lies one pixel outside the given width; the bottom row is
// exclusive. Use an even width, since the left edge is found by integer division while the arch
// uses the exact half.
void Door(Image& img, int cx, int bottom, int w, int h, const Ramp& wood, const Ramp& trim) {
  int x0 = cx - w / 2;
  for (int y = bottom - h; y < bottom; ++y)
    for (int x = x0 - 1; x < x0 + w + 1; ++x) {
      // Height of the arch in this column, from a circle one pixel wider than half the door. For
      // the tavern door (w 12, h 18, bottom 62) it starts near row 43 in the middle and near 47.4
      // at the frame columns. The max keeps the root from going negative.
      float top = bottom - h + (w / 2.f) - std::sqrt(std::max(0.f, (w / 2.f + 1) * (w / 2.f + 1) - (x + 0.5f - cx) * (x + 0.5f - cx)));
      if (y < top) continue;
      bool frame = x < x0 || x >= x0 + w || y < top + 1;
      img.Set(x, y, frame ? trim.light : ((x - x0) % 3 == 2 ? wood.shadow : wood.base));
    }
  img.Set(cx + w / 2 - 2, bottom - h / 2, Hex("#f0c040"));
  img.Line(x0, bottom - 1, x0 + w - 1, bottom - 1, wood.outline);
}

// Builds the front from back to front: walls, windows, roof, extras, sign. The ground shadow goes
// straight to the final image so that it takes no outline.
Image DrawBuilding(const BuildingStyle& s) {
  const int W = s.cellsW * 16, H = s.cellsH * 16;
  Image img(W, H), layer(W, H);
  for (int x = 1; x < W - 1; ++x)
    for (int y = H - 4; y < H; ++y) img.Blend(x, y, Rgba{20, 12, 28, static_cast<uint8_t>(40 + 15 * (y - (H - 4)))});
  // A spire gets a taller roof and a shorter wall. For a 64 pixel height the wall starts at row 35
  // under a spire and at row 28 otherwise. Multiplying before dividing matters, as 55 / 100 alone
  // is zero in integers.
  const int wallTop = s.roof == RoofStyle::Spire ? H * 55 / 100 : H * 45 / 100;
  const int x0 = 3, x1 = W - 4, bottom = H - 2;
  // Walls.
  for (int y = wallTop - 2; y <= bottom; ++y)
    for (int x = x0; x <= x1; ++x) {
      const Ramp& w = s.wallRamp;
      Rgba c = w.base;
      switch (s.wall) {
        case WallStyle::Timber: {
          float n = Rand01(x, y, 80);
          c = n < 0.1f ? w.shadow : n > 0.92f ? w.light : w.base;
          // Beams are two pixels wide at both sides and at every 24 pixels between them, with a
          // rail along the top and another at half height.
          bool beam = x <= x0 + 1 || x >= x1 - 1 || y <= wallTop || (x - x0) % 24 == 11 || (x - x0) % 24 == 12 ||
                      y == wallTop + (bottom - wallTop) / 2;
          if (beam) c = ((x + y) % 7 == 0) ? s.trimRamp.shadow : s.trimRamp.base;
          break;
        }
        case WallStyle::Stone: {
          // Courses are four rows high with blocks eight pixels wide, and odd courses shift by
          // half a block. In course 1 the upright joints fall at x = 4, 12, 20 and so on.
          int row = (y - wallTop) / 4, off = (row % 2) * 4;
          bool mortar = (y - wallTop) % 4 == 3 || (x + off) % 8 == 0;
          // Hashing the block and course numbers instead of the pixel gives a whole stone one
          // tint.
          uint32_t h = Hash((x + off) / 8, row, 81);
          c = mortar ? w.shadow : (h % 3 == 0 ? Mix(w.base, w.light, 0.5f) : w.base);
          if (!mortar && ((y - wallTop) % 4 == 0 || (x + off) % 8 == 1)) c = Mix(c, w.highlight, 0.3f);
          break;
        }
        case WallStyle::Planks:
          c = (x % 4 == 0) ? w.shadow : (x % 4 == 1 ? w.light : w.base);
          if (Hash(x / 4, y, 82) % 37 == 0) c = w.shadow;
          break;
      }
      // Comes after the switch so that the lowest three rows become foundation whatever the wall
      // is made of.
      if (y > bottom - 3) c = ((x + (y % 2) * 3) % 6 == 0) ? Hex("#4a4656") : Hex("#6e6a7a");  // foundation
      layer.Set(x, y, c);
    }
  // Windows and door.
  for (int wx : s.windows) Window(layer, wx, wallTop + 5, s.glass, s.trimRamp);
  // Roof.
  const Ramp& r = s.roofRamp;
  // The roof is filled on its own layer first, and its alpha then tells the shingle pass which
  // pixels belong to it. A new roof shape needs only another polygon here.
  std::vector<std::pair<float, float>> roof;
  int roofTop = 3;
  if (s.roof == RoofStyle::Spire) roof = {{0, wallTop + 1.f}, {W + 0.f, wallTop + 1.f}, {W / 2.f + 4, 1.f}, {W / 2.f - 4, 1.f}};
  else roof = {{0, wallTop + 1.f}, {W + 0.f, wallTop + 1.f}, {W - 9.f, roofTop + 0.f}, {9.f, roofTop + 0.f}};
  Image roofLayer(W, H);
  FillPolygon(roofLayer, roof, r.base);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (roofLayer.Get(x, y).a == 0) continue;
      int row = (y - roofTop) / 3;
      Rgba c = y < roofTop + (wallTop - roofTop) / 3 ? r.light : r.base;
      // Shingle rows are three pixels high and end in a shadow line. The upright joints repeat
      // every six pixels and move by three from row to row, so they alternate like bricks.
      if ((y - roofTop) % 3 == 2) c = r.shadow;
      else if ((x + row * 3) % 6 == 0) c = Mix(c, r.shadow, 0.6f);
      if (y >= wallTop - 1) c = r.outline;
      if (y <= 1 + (s.roof == RoofStyle::Spire ? 0 : roofTop)) c = r.highlight;
      roofLayer.Set(x, y, c);
    }
  // Must follow the shingle pass, which repaints every opaque pixel of this layer and would turn
  // the chimney into roof.
  if (s.chimney) {
    int cx = W - 22;
    roofLayer.FillRect(cx, 0, 7, wallTop / 2 + 2, Hex("#8a6a5a"));
    for (int y = 1; y < wallTop / 2 + 2; y += 3) roofLayer.Line(cx, y, cx + 6, y, Hex("#6a4a40"));
    roofLayer.FillRect(cx - 1, 0, 9, 2, Hex("#5a4448"));
  }
  if (s.roof == RoofStyle::Awning) {
    // The cloth hangs seven rows down over the wall. Its stripes are five pixels wide, and the gap
    // at x % 5 == 2 falls in the middle of each one.
    for (int y = wallTop; y < wallTop + 7; ++y)
      for (int x = 1; x < W - 1; ++x) {
        bool stripe = (x / 5) % 2 == 0;
        Rgba c = stripe ? Hex("#d84848") : Hex("#f4ece0");
        if (y == wallTop + 6 && (x % 5 == 2)) continue;  // scalloped edge
        if (y >= wallTop + 5) c = stripe ? Hex("#a83038") : Hex("#c8c0b8");
        roofLayer.Set(x, y, c);
      }
  }
  layer.Draw(roofLayer, 0, 0);
  if (s.extra) s.extra(layer, wallTop);
  if (s.signIcon) {
    // The board normally hangs at the left, covering columns 7 to 17, which just clears the
    // tavern's first window sill at column 18. Under an awning, or on a stone house at least six
    // cells wide, it is centred instead.
    int sx = s.roof == RoofStyle::Awning ? W / 2 - 5 : x0 + 4, sy = wallTop + 3;
    if (s.wall == WallStyle::Stone && s.roof == RoofStyle::Hip && s.cellsW >= 6) sx = W / 2 - 5;
    layer.FillRect(sx, sy, 11, 9, Hex("#6a4428"));
    layer.Rect(sx, sy, 11, 9, Hex("#3a2418"));
    s.signIcon(layer, sx + 2, sy + 1);
  }
  // Done once everything is on the layer, so house, extras and sign share one outer line.
  Outline(layer, Ink());
  img.Draw(layer, 0, 0);
  return img;
}

}  // namespace

// Each house is a style plus an extra callback that works mostly in absolute pixels. Those numbers
// fit the cell size given in the style, so changing cellsW or cellsH means moving them as well.
std::vector<BuildingFront> Buildings() {
  std::vector<BuildingFront> out;
  Ramp timber = MakeRamp("#6a4428");
  BuildingStyle tavern{"Tavern", 6, 4, WallStyle::Timber, RoofStyle::Hip, MakeRamp("#e8d8b8"), MakeRamp("#b8443a"), timber,
              {20, 66}, Hex("#f0b040"), true, Mug, nullptr};
  tavern.extra = [](Image& img, int wallTop) {
    // The bottom value 62 is the image height less two, so the door ends on row 61 and one row of
    // foundation stays visible below it.
    Door(img, 48, 62, 12, 18, MakeRamp("#7a4a2a"), MakeRamp("#a07850"));
    (void)wallTop;
    Image barrel(96, 64);
    LitEllipse(barrel, 82, 56, 4, 5, MakeRamp("#9a6432"));
    barrel.Line(78, 54, 86, 54, Hex("#4a4450"));
    barrel.Line(78, 58, 86, 58, Hex("#4a4450"));
    img.Draw(barrel, 0, 0);
  };
  out.push_back({tavern.name, DrawBuilding(tavern)});

  BuildingStyle forge{"Forge", 5, 4, WallStyle::Stone, RoofStyle::Hip, MakeRamp("#8a8694"), MakeRamp("#4a5068"), timber,
             {}, Hex("#f0a040"), true, nullptr, nullptr};
  forge.extra = [](Image& img, int wallTop) {
    // The open furnace: a glowing arch.
    for (int y = wallTop + 6; y < 62; ++y)
      for (int x = 12; x < 36; ++x) {
        float top = wallTop + 6 + 12 - std::sqrt(std::max(0.f, 144.f - (x + 0.5f - 24) * (x + 0.5f - 24)));
        if (y < top) continue;
        float t = (y - top) / 20.f;
        // The colour runs from dark to orange going down and is clamped, reaching full orange
        // about 14 pixels below the arch. Rows from 57 down are then overpainted as embers.
        img.Set(x, y, Mix(Hex("#2a1a20"), Hex("#ff8a30"), std::min(1.f, t * 1.4f)));
        if (y > 56) img.Set(x, y, (x % 3) ? Hex("#ffd070") : Hex("#ff6020"));
      }
    Glow(img, 24, 56, 14, Hex("#ffb050"), 0.5f);
    // The anvil has a canvas of its own so that Outline can trace it alone, giving it a dark edge
    // against the wall. The canvas matches the house size, so drawing it at 0, 0 keeps the
    // coordinates.
    Image anvil(80, 64);
    Ramp m = MakeRamp("#7a808c");
    anvil.FillRect(48, 50, 16, 4, m.light);
    anvil.FillRect(46, 50, 3, 2, m.light);
    anvil.FillRect(52, 54, 8, 4, m.base);
    anvil.FillRect(49, 58, 14, 3, m.shadow);
    Outline(anvil, Ink());
    img.Draw(anvil, 0, 0);
    // The forge passes no sign icon and paints this one straight on the wall, without a board.
    Anvil(img, 64, wallTop + 3);
  };
  out.push_back({forge.name, DrawBuilding(forge)});

  BuildingStyle shop{"Shop", 4, 4, WallStyle::Planks, RoofStyle::Awning, MakeRamp("#b08050"), MakeRamp("#5a7a3a"), timber,
            {}, Hex("#f0c060"), false, Coin, nullptr};
  shop.extra = [](Image& img, int wallTop) {
    // Counter with goods under the awning.
    img.FillRect(6, wallTop + 14, 52, 3, Hex("#8a5a34"));
    img.FillRect(6, wallTop + 17, 52, 10, Hex("#6a4428"));
    // Each item is four pixels high and starts four rows above the counter top, so it rests on the
    // counter. Change the two offsets together.
    for (int i = 0; i < 5; ++i) {
      Rgba c = i % 2 ? Hex("#d84848") : Hex("#48a8d8");
      img.FillRect(9 + i * 10, wallTop + 10, 5, 4, c);
      img.Set(9 + i * 10, wallTop + 10, Hex("#ffffff"));
    }
    // Drawn after the counter, because the door arch overlaps the lowest rows of the counter
    // front.
    Door(img, 51, 62, 8, 10, MakeRamp("#5a3a22"), MakeRamp("#a07850"));
  };
  out.push_back({shop.name, DrawBuilding(shop)});

  BuildingStyle barracks{"Barracks", 6, 4, WallStyle::Stone, RoofStyle::Hip, MakeRamp("#9a94a0"), MakeRamp("#3f5a8a"), timber,
                {8, 80}, Hex("#e0c070"), false, ShieldIcon, nullptr};
  barracks.extra = [](Image& img, int wallTop) {
    Door(img, 48, 62, 16, 18, MakeRamp("#6a4a2a"), MakeRamp("#8a8490"));
    img.Line(48, 46, 48, 61, Hex("#3a2418"));
    // The banners hang in the free strips between the windows and the door. The left one covers
    // columns 22 to 28, between a sill that ends at 17 and a door frame that starts at 39.
    for (int bx : {22, 68}) {
      img.FillRect(bx, wallTop + 2, 7, 16, Hex("#b83038"));
      img.Line(bx - 1, wallTop + 1, bx + 7, wallTop + 1, Hex("#5a3a22"));
      img.Set(bx + 3, wallTop + 17, Rgba{});
      img.Set(bx + 2, wallTop + 17, Hex("#801820"));
      img.Set(bx + 4, wallTop + 17, Hex("#801820"));
      img.FillRect(bx + 2, wallTop + 6, 3, 4, Hex("#f0d040"));
    }
  };
  out.push_back({barracks.name, DrawBuilding(barracks)});

  BuildingStyle alchemist{"Alchemist", 4, 4, WallStyle::Timber, RoofStyle::Spire, MakeRamp("#d8d0e8"), MakeRamp("#6a3a9a"),
                 MakeRamp("#4a3a5a"), {40}, Hex("#60e070"), false, Flask, nullptr};
  alchemist.extra = [](Image& img, int wallTop) {
    Door(img, 24, 62, 10, 15, MakeRamp("#4a6a3a"), MakeRamp("#8a7a9a"));
    // Centred on the window, whose left edge is 40 in the style above: 40 + 4 across and wallTop +
    // 5 + 4 down. Move both together.
    Glow(img, 44, wallTop + 9, 12, Hex("#80ff90"), 0.35f);
    Image pot(64, 64);
    LitEllipse(pot, 54, 58, 5, 3.5f, MakeRamp("#3a3a48"));
    pot.FillRect(50, 54, 9, 1, Hex("#60e070"));
    Outline(pot, Ink());
    img.Draw(pot, 0, 0);
    // The bubbles are set after the pot has been outlined and merged, so they get no dark ring of
    // their own.
    img.Set(53, 51, Hex("#a0ffb0"));
    img.Set(55, 49, Hex("#a0ffb0"));
  };
  out.push_back({alchemist.name, DrawBuilding(alchemist)});

  // The talent shrine is an open stone arch with a floating rune, not a house.
  {
    Image img(48, 64), layer(48, 64);
    Ramp st = MakeRamp("#a8a4b4");
    for (int x = 1; x < 47; ++x)
      for (int y = 60; y < 64; ++y) img.Blend(x, y, Rgba{20, 12, 28, 60});
    for (int step = 0; step < 3; ++step) layer.FillRect(2 + step * 3, 52 + step * 3 - 3 * 2 + 6 - 6, 44 - step * 6, 4, step % 2 ? st.base : st.light);
    layer.FillRect(2, 55, 44, 4, st.shadow);
    layer.FillRect(4, 52, 40, 3, st.base);
    layer.FillRect(6, 49, 36, 3, st.light);
    for (int px : {7, 35}) {
      for (int y = 16; y < 49; ++y)
        for (int x = px; x < px + 6; ++x) layer.Set(x, y, x == px ? st.light : x == px + 5 ? st.shadow : (y % 6 == 0 ? st.shadow : st.base));
      layer.FillRect(px - 1, 14, 8, 3, st.light);
      layer.FillRect(px - 1, 46, 8, 3, st.shadow);
    }
    // Upper half of an elliptical ring resting on the pillars. The distance here is squared, so
    // the limit of 0.55 puts the inner edge at about 0.74 of the radius, some 13 pixels from the
    // middle, where the pillars stand.
    for (int y = 2; y < 18; ++y)
      for (int x = 6; x < 42; ++x) {
        float dx = (x + 0.5f - 24) / 18.f, dy = (y + 0.5f - 18) / 16.f;
        float d = dx * dx + dy * dy;
        if (d <= 1.f && d > 0.55f) layer.Set(x, y, d > 0.85f ? st.light : st.base);
      }
    layer.FillRect(21, 1, 6, 5, Hex("#5ad0f0"));
    layer.Set(23, 2, Hex("#e0ffff"));
    Outline(layer, Ink());
    img.Draw(layer, 0, 0);
    // The glow goes over the finished stone so that the pillars catch the light, and before the
    // rune so that the rune stays crisp.
    Glow(img, 24, 31, 14, Hex("#7fe0ff"), 0.55f);
    Image rune(48, 64);
    Ramp cr = MakeRamp("#5ad0f0");
    FillPolygon(rune, {{24, 21}, {29, 31}, {24, 42}, {19, 31}}, cr.base);
    FillPolygon(rune, {{24, 21}, {24, 42}, {19, 31}}, cr.light);
    rune.Line(24, 24, 24, 38, cr.highlight);
    Outline(rune, cr.outline);
    img.Draw(rune, 0, 0);
    for (int i = 0; i < 4; ++i) img.Set(12 + i * 7, 51, Hex("#7fe0ff"));
    out.push_back({"TalentShrine", img});
  }
  return out;
}

// Draws eight frames, each advancing the phase by 45 degrees. The stone ring and base are the same
// in each; only the swirl and the sparks move.
std::vector<Image> PortalFrames() {
  std::vector<Image> frames;
  Ramp st = MakeRamp("#8a8698");
  for (int f = 0; f < 8; ++f) {
    Image img(48, 48), layer(48, 48);
    const float cx = 24, cy = 22, phase = f * 2 * kPi / 8;
    for (int x = 4; x < 44; ++x)
      for (int y = 43; y < 47; ++y) img.Blend(x, y, Rgba{20, 12, 28, 60});
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        float dx = (x + 0.5f - cx) / 18.f, dy = (y + 0.5f - cy) / 21.f;
        float d = std::sqrt(dx * dx + dy * dy);
        if (d > 1.f || y > 44) continue;
        if (d > 0.74f) {
          float ang = std::atan2(dy, dx);
          // Maps the angle to one of 14 blocks. Pointing right, the angle is 0, which gives 7.0:
          // block 7, at its very start, so the pixel is a seam. Seams take the first 9 percent of
          // a block.
          int block = static_cast<int>((ang + kPi) / (2 * kPi) * 14);
          bool seam = std::fmod((ang + kPi) / (2 * kPi) * 14, 1.f) < 0.09f;
          Rgba c = seam ? st.shadow : (block % 2 ? st.base : st.light);
          if (d > 0.95f) c = st.shadow;
          if (block == 10 && d < 0.86f) c = Hex("#b070ff");  // a glowing keystone rune
          layer.Set(x, y, c);
        } else {
          float ang = std::atan2(dy, dx);
          // Three arms, bent into a spiral by the distance term. The factor on the angle must stay
          // a whole number, or a visible cut appears at the left, where atan2 jumps from pi to
          // -pi. Each frame turns the arms by 22.5 degrees.
          float v = std::sin(ang * 3 + d * 9 - phase * 1.5f);
          Rgba c = Mix(Hex("#3a1a6a"), Hex("#7a3ad0"), 0.5f + 0.5f * v);
          if (v > 0.75f) c = Hex("#c080ff");
          // The bright core blends back to the swirl colour exactly at its rim, so no edge shows
          // at 0.22.
          if (d < 0.22f) c = Mix(Hex("#e0c0ff"), c, d / 0.22f);
          layer.Set(x, y, c);
        }
      }
    for (int i = 0; i < 6; ++i) {
      // Odd and even sparks circle in opposite directions. Their radius swings between 4 and 12
      // pixels, which keeps them inside the stone ring.
      float a = phase * (i % 2 ? 1 : -1) + i * 2 * kPi / 6;
      float rr = 8 + 4 * std::sin(phase + i);
      layer.Set(static_cast<int>(cx + std::cos(a) * rr), static_cast<int>(cy + std::sin(a) * rr * 1.15f), Hex("#ffffff"));
    }
    layer.FillRect(5, 41, 38, 4, st.shadow);
    layer.FillRect(7, 40, 34, 2, st.base);
    Outline(layer, Ink());
    img.Draw(layer, 0, 0);
    frames.push_back(img);
  }
  return frames;
}

// These names must match the strings tested in Prop exactly.
const std::vector<std::string>& PropNames() {
  static const std::vector<std::string> names = {"Fence_H", "Fence_V", "Fence_Post", "Lamp", "Barrel", "Crate",
                                                  "Well", "Signpost", "Bench", "Flowerbed", "HayBale"};
  return names;
}

// Picks the drawing by name, and the image size depends on it: the lamp is 16 by 32, the well 32
// by 32, the bench 32 by 16 and the rest 16 by 16. A name that matches no test does not fail but
// yields the hay bale at the end.
Image Prop(const std::string& name) {
  Ramp wood = MakeRamp("#9a6a3e");
  if (name == "Fence_H" || name == "Fence_V" || name == "Fence_Post") {
    Image img(16, 16), layer(16, 16);
    auto post = [&](int x) {
      layer.FillRect(x, 5, 3, 10, wood.base);
      layer.Line(x, 5, x, 14, wood.light);
      layer.Set(x + 1, 4, wood.light);
    };
    if (name == "Fence_H") {
      // The rails span the full tile width so that neighbouring pieces join. The post is drawn
      // last to stand in front of them.
      layer.FillRect(0, 7, 16, 2, wood.light);
      layer.FillRect(0, 11, 16, 2, wood.base);
      layer.Line(0, 8, 15, 8, wood.shadow);
      layer.Line(0, 12, 15, 12, wood.shadow);
      post(6);
    } else if (name == "Fence_V") {
      layer.FillRect(7, 0, 2, 16, wood.base);
      layer.Line(7, 0, 7, 15, wood.light);
      post(6);
    } else {
      post(6);
    }
    Outline(layer, Ink());
    img.Draw(layer, 0, 0);
    return img;
  }
  if (name == "Lamp") {
    Image img(16, 32), layer(16, 32);
    // Lies on the lower canvas, centred on the lantern, so the light spreads behind the lamp and
    // takes no outline.
    Glow(img, 8, 7, 9, Hex("#ffd070"), 0.45f);
    Ramp iron = MakeRamp("#4a4a5a");
    layer.FillRect(7, 10, 2, 20, iron.base);
    layer.Line(7, 10, 7, 29, iron.light);
    layer.FillRect(5, 28, 6, 2, iron.shadow);
    layer.FillRect(4, 3, 8, 2, iron.base);
    layer.FillRect(5, 5, 6, 5, Hex("#ffd870"));
    layer.Set(6, 6, Hex("#fffbe0"));
    layer.Line(8, 5, 8, 9, iron.base);
    layer.FillRect(5, 10, 6, 1, iron.base);
    layer.Set(7, 2, iron.base);
    layer.Set(8, 2, iron.base);
    Outline(layer, Ink());
    img.Draw(layer, 0, 0);
    return img;
  }
  if (name == "Barrel") {
    Image img(16, 16), layer(16, 16);
    GroundShadow(img, 8, 14, 6, 1.5f);
    LitEllipse(layer, 8, 8.5f, 5.5f, 6.5f, MakeRamp("#a06a36"));
    // Clears the two lowest rows of the ellipse to give the barrel a flat foot.
    layer.FillRect(2, 14, 12, 2, Rgba{});
    for (int x = 3; x < 14; ++x) {
      layer.Set(x, 5, Hex("#5a5a68"));
      layer.Set(x, 11, Hex("#5a5a68"));
    }
    // Colours the seam only where the barrel is already opaque, so the line cannot stick out past
    // the shape.
    for (int y = 3; y < 14; ++y) layer.Set(8, y, layer.Get(8, y).a ? Hex("#7a4a24") : Rgba{});
    for (int y = 1; y < 4; ++y)
      for (int x = 4; x < 12; ++x) {
        float nx = (x + 0.5f - 8) / 4.2f, ny = (y + 0.5f - 2.8f) / 1.8f;
        if (nx * nx + ny * ny < 1) layer.Set(x, y, Hex("#c8945a"));
      }
    Outline(layer, Ink());
    img.Draw(layer, 0, 0);
    return img;
  }
  if (name == "Crate") {
    Image img(16, 16), layer(16, 16);
    GroundShadow(img, 8, 14, 7, 1.5f);
    Ramp w = MakeRamp("#b07a44");
    layer.FillRect(2, 3, 12, 11, w.base);
    layer.FillRect(2, 3, 12, 3, w.light);
    layer.Rect(2, 6, 12, 8, w.shadow);
    layer.Line(3, 7, 12, 12, w.shadow);
    layer.Line(3, 12, 12, 7, w.shadow);
    layer.Line(2, 3, 13, 3, w.highlight);
    Outline(layer, Ink());
    img.Draw(layer, 0, 0);
    return img;
  }
  if (name == "Well") {
    Image img(32, 32), layer(32, 32);
    GroundShadow(img, 16, 29, 12, 2.5f);
    Ramp st = MakeRamp("#9a96a6");
    for (int y = 16; y < 30; ++y)
      for (int x = 5; x < 27; ++x) {
        int row = (y - 16) / 3, off = (row % 2) * 3;
        layer.Set(x, y, ((y - 16) % 3 == 2 || (x + off) % 6 == 0) ? st.shadow : (x < 9 ? st.light : st.base));
      }
    // The mouth is an ellipse painted over the upper courses of the wall. Its inner part, below
    // 0.55, is water and the rest forms the rim. Posts and roof follow so that they stand in
    // front.
    for (int y = 12; y < 20; ++y)
      for (int x = 5; x < 27; ++x) {
        float nx = (x + 0.5f - 16) / 11.f, ny = (y + 0.5f - 16) / 3.6f;
        float d = nx * nx + ny * ny;
        if (d < 1) layer.Set(x, y, d < 0.55f ? Hex("#2a4a7a") : st.light);
      }
    layer.Set(13, 16, Hex("#6aa0e0"));
    layer.FillRect(6, 3, 2, 14, wood.base);
    layer.FillRect(24, 3, 2, 14, wood.shadow);
    FillPolygon(layer, {{3, 5}, {29, 5}, {24, 0}, {8, 0}}, Hex("#b8443a"));
    layer.Line(3, 5, 28, 5, Hex("#7a2a28"));
    layer.Line(8, 8, 24, 8, wood.light);
    layer.Line(16, 8, 16, 12, Hex("#d8d0c0"));
    layer.FillRect(15, 12, 3, 3, wood.base);
    Outline(layer, Ink());
    img.Draw(layer, 0, 0);
    return img;
  }
  if (name == "Signpost") {
    Image img(16, 16), layer(16, 16);
    GroundShadow(img, 8, 15, 3, 1);
    layer.FillRect(7, 4, 2, 11, wood.base);
    layer.Line(7, 4, 7, 14, wood.light);
    FillPolygon(layer, {{2, 2}, {12, 2}, {14.5f, 4.5f}, {12, 7}, {2, 7}}, wood.light);
    layer.Line(4, 4, 10, 4, wood.shadow);
    layer.Line(4, 5, 8, 5, wood.shadow);
    Outline(layer, Ink());
    img.Draw(layer, 0, 0);
    return img;
  }
  if (name == "Bench") {
    Image img(32, 16), layer(32, 16);
    GroundShadow(img, 16, 14, 13, 1.5f);
    layer.FillRect(2, 4, 28, 3, wood.light);
    layer.FillRect(2, 8, 28, 3, wood.base);
    layer.Line(2, 10, 29, 10, wood.shadow);
    for (int x : {4, 26}) layer.FillRect(x, 11, 2, 4, wood.shadow);
    Outline(layer, Ink());
    img.Draw(layer, 0, 0);
    return img;
  }
  if (name == "Flowerbed") {
    Image img(16, 16), layer(16, 16);
    layer.FillRect(1, 8, 14, 7, Hex("#7a5a3a"));
    layer.FillRect(1, 8, 14, 1, Hex("#9a7a52"));
    const char* cols[] = {"#e04a4a", "#f2d04b", "#e070c0", "#ffffff"};
    for (int i = 0; i < 7; ++i) {
      int x = 2 + i * 2, y = 6 + (i % 2) * 2;
      layer.Set(x, y + 1, Hex("#3f7a2c"));
      layer.Set(x, y + 2, Hex("#3f7a2c"));
      layer.Set(x, y, Hex(cols[i % 4]));
      layer.Set(x + 1, y, Mix(Hex(cols[i % 4]), Ink(), 0.3f));
    }
    Outline(layer, Ink());
    img.Draw(layer, 0, 0);
    return img;
  }
  // HayBale
  Image img(16, 16), layer(16, 16);
  GroundShadow(img, 8, 14, 7, 1.5f);
  Ramp hay = MakeRamp("#d8b050");
  layer.FillRect(2, 4, 12, 10, hay.base);
  layer.FillRect(2, 4, 12, 2, hay.light);
  // The modulo limits keep each straw mark on the bale, at columns 2 to 13 and rows 6 to 13, below
  // the lighter top.
  for (int i = 0; i < 10; ++i) layer.Set(2 + static_cast<int>(Hash(i, 0, 90) % 12), 6 + static_cast<int>(Hash(i, 1, 90) % 8), hay.shadow);
  layer.Line(5, 4, 5, 13, Hex("#8a5a2a"));
  layer.Line(10, 4, 10, 13, Hex("#8a5a2a"));
  Outline(layer, Ink());
  img.Draw(layer, 0, 0);
  return img;
}

// The body fills the same rows whether open or closed, so the two images can be swapped without
// the chest appearing to move. The look changes only the wood and band colours.
Image Chest(ChestLook look, bool open) {
  Image img(16, 16), layer(16, 16);
  GroundShadow(img, 8, 14, 7, 1.6f);
  Ramp wood = look == ChestLook::Gold ? MakeRamp("#7a3a6a") : MakeRamp("#9a5e30");
  Ramp band = look == ChestLook::Wood ? MakeRamp("#8a8a96") : look == ChestLook::Iron ? MakeRamp("#b8bcc8") : MakeRamp("#f0c040");
  // Body.
  for (int y = 8; y <= 13; ++y)
    for (int x = 2; x <= 13; ++x) layer.Set(x, y, y == 10 ? wood.shadow : (y == 8 ? wood.light : wood.base));
  for (int y = 8; y <= 13; ++y) {
    layer.Set(4, y, band.base);
    layer.Set(11, y, band.base);
  }
  layer.Line(2, 13, 13, 13, wood.shadow);
  if (!open) {
    for (int y = 3; y <= 7; ++y)
      for (int x = 2; x <= 13; ++x) {
        // Skipping the two top corners gives the closed lid a rounded shape.
        if (y == 3 && (x == 2 || x == 13)) continue;
        layer.Set(x, y, y <= 4 ? wood.highlight : (y == 7 ? wood.shadow : wood.light));
      }
    for (int y = 3; y <= 7; ++y) {
      layer.Set(4, y, band.light);
      layer.Set(11, y, band.light);
    }
    // The lock plate covers rows 6 to 9, so it bridges lid and body and has to be drawn after
    // both.
    layer.FillRect(7, 6, 2, 4, band.light);
    layer.Set(7, 8, Ink());
  } else {
    for (int y = 1; y <= 5; ++y)
      for (int x = 2; x <= 13; ++x) layer.Set(x, y, y == 1 ? wood.light : wood.shadow);  // lid, inside face
    layer.Line(4, 1, 4, 5, band.shadow);
    layer.Line(11, 1, 11, 5, band.shadow);
    // Rows 6 and 7 lie between the raised lid and the body: a dark gap with a line of gold under
    // it. The two coins set afterwards poke up into the gap.
    for (int x = 3; x <= 12; ++x) {
      layer.Set(x, 6, Ink());
      layer.Set(x, 7, x % 3 == 0 ? Hex("#fff0a0") : Hex("#f0c040"));
    }
    layer.Set(6, 6, Hex("#f0c040"));
    layer.Set(9, 6, Hex("#fff8d0"));
  }
  Outline(layer, Ink());
  img.Draw(layer, 0, 0);
  return img;
}

}  // namespace tiles
