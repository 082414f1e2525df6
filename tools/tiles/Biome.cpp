/*
 * Paints the pixel art of the world: 16x16 ground, wall, water and border tiles, small decorations
 * and bushes, and 32x32 trees. Biomes() holds one style per biome, whose seed, kinds and colour
 * ramps steer the tile painters, while Tree and Bush take a kind and a seed and bring their own
 * colours. Variation comes from hashes of coordinates or indexes with a seed rather than from
 * running random state, so the order of calls does not matter. Most sprites are built on a
 * transparent layer, outlined there, and drawn over a shadow or glow at the end, so the outline
 * follows the object alone.
 */
#include "tools/tiles/Biome.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "tools/tiles/Autotile.hpp"

namespace tiles {

using namespace tools::world;
using tools::Hex;
using tools::Mix;
using tools::Shade;

namespace {

constexpr float kPi = 3.14159265f;

// Gives the in-between shades: two entries of one ramp are chosen by index and mixed, so a tile
// gains tones without needing more ramps.
Rgba M(const Ramp& r, int a, int b, float t) { return Mix(r[a], r[b], t); }

}  // namespace

// Smooth noise that repeats every 16 pixels, so tiles with the same seed join without a seam.
// Corner values sit on a lattice of 16 / cell points that wraps round: with cell 8, x = 15 lies
// between points 1 and 2, and point 2 wraps to point 0, the one x = 0 starts from. The cell must
// divide 16 for this to hold, and a cell above 16 would make n zero and the modulo invalid.
float TileNoise(int x, int y, int cell, uint32_t seed) {
  const int n = 16 / cell;
  float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
  int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  float tx = fx - ix, ty = fy - iy;
  // Eases the blend so the slope is flat at the lattice points and no creases show along them:
  // 0.25 becomes 0.0625 * 2.5 = 0.156.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // The double modulo keeps negative indexes in range: with n = 2, -1 gives -1, then 1.
  auto at = [&](int i, int j) { return Rand01(((i % n) + n) % n, ((j % n) + n) % n, seed); };
  float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Tints the pixels whose centre lies inside the ellipse. The scan box is a little larger than the
// ellipse, so truncating its bounds loses nothing. It blends at alpha 80 to let the ground show
// through, and painters call it on the final image before the sprite is drawn, which keeps it
// underneath. Both radii must be non-zero.
void GroundShadow(Image& img, float cx, float cy, float rx, float ry) {
  for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
    for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
      float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
      if (nx * nx + ny * ny <= 1.f) img.Blend(x, y, Rgba{20, 12, 28, 80});
    }
}

const std::vector<BiomeStyle>& Biomes() {
  // Built once, on the first call; later calls return the same vector, so references to its styles
  // stay valid. Each biome starts from a fresh BiomeStyle, so nothing carries over from the one
  // before.
  static const std::vector<BiomeStyle> biomes = [] {
    std::vector<BiomeStyle> v;
    BiomeStyle f;
    f.name = "Forest";
    f.seed = 11;
    // These three kinds select branches: ground in Ground, face in Wall and border in Border. A
    // new enum value needs a case there as well as an entry here.
    f.ground = GroundKind::Grass;
    f.face = FaceKind::Rock;
    f.border = BorderKind::DeepWater;
    f.groundRamp = MakeRamp("#5d9b3c");
    f.detailRamp = MakeRamp("#8a6a3e");
    // All three flower ramps have to be set, because Ground and Flower pick among them with an
    // index modulo 3.
    f.flowerRamps[0] = MakeRamp("#e0484a");
    f.flowerRamps[1] = MakeRamp("#f2d04b");
    f.flowerRamps[2] = MakeRamp("#7a8ff0");
    f.wallTop = MakeRamp("#8d9688");
    f.wallFace = MakeRamp("#6a6d80");
    f.topDetail = MakeRamp("#4f8a34");
    f.water = MakeRamp("#3f86c6");
    f.shore = MakeRamp("#6b5434");
    f.borderRamp = MakeRamp("#2a5a92");
    f.rock = MakeRamp("#8d8f9c");
    f.wood = MakeRamp("#8a5a34");
    f.trees = {TreeKind::Oak, TreeKind::Pine, TreeKind::Autumn};
    f.bushes = {BushKind::Leafy, BushKind::Berry, BushKind::Fern};
    v.push_back(f);

    BiomeStyle d;
    d.name = "Desert";
    d.seed = 23;
    d.ground = GroundKind::Sand;
    d.face = FaceKind::Strata;
    d.border = BorderKind::Dunes;
    d.groundRamp = MakeRamp("#dcb46e");
    d.detailRamp = MakeRamp("#b98a4f");
    d.flowerRamps[0] = MakeRamp("#e0609a");
    d.flowerRamps[1] = MakeRamp("#f0a040");
    d.flowerRamps[2] = MakeRamp("#e8e070");
    d.wallTop = MakeRamp("#cf8f52");
    d.wallFace = MakeRamp("#a65e38");
    d.topDetail = MakeRamp("#e6b070");
    d.water = MakeRamp("#38b0b8");
    d.shore = MakeRamp("#b98a4f");
    d.borderRamp = MakeRamp("#b0804a");
    d.rock = MakeRamp("#b57a4c");
    d.wood = MakeRamp("#c2aa88");
    d.trees = {TreeKind::Palm, TreeKind::DeadTree, TreeKind::Saguaro};
    d.bushes = {BushKind::DryShrub, BushKind::SmallCactus, BushKind::Tumbleweed};
    v.push_back(d);

    BiomeStyle s;
    s.name = "Snow";
    s.seed = 37;
    // Snow ground does more than choose the floor: Rock and Stump add white caps for it, and
    // GrassTuft changes its colour.
    s.ground = GroundKind::Snow;
    s.face = FaceKind::Ice;
    s.border = BorderKind::IceWater;
    s.groundRamp = MakeRamp("#cfdeeb");
    s.detailRamp = MakeRamp("#98b0c8");
    s.flowerRamps[0] = MakeRamp("#78b4ff");
    s.flowerRamps[1] = MakeRamp("#c49cff");
    s.flowerRamps[2] = MakeRamp("#f07890");
    s.wallTop = MakeRamp("#eef4fa");
    s.wallFace = MakeRamp("#7896ba");
    s.topDetail = MakeRamp("#c2d6ea");
    s.water = MakeRamp("#4a8cc8");
    s.shore = MakeRamp("#98b0c8");
    s.borderRamp = MakeRamp("#284c78");
    s.rock = MakeRamp("#8d9cb2");
    s.wood = MakeRamp("#6e5040");
    s.trees = {TreeKind::SnowPine, TreeKind::SnowPineTall, TreeKind::FrozenTree};
    s.bushes = {BushKind::SnowyBush, BushKind::FrostShrub, BushKind::IceShards};
    v.push_back(s);

    BiomeStyle c;
    c.name = "Cave";
    c.seed = 41;
    // Stone ground also switches the stem colour in Flower and the blade colour in GrassTuft.
    c.ground = GroundKind::Stone;
    c.face = FaceKind::Brick;
    c.border = BorderKind::Chasm;
    c.groundRamp = MakeRamp("#5a5368");
    c.detailRamp = MakeRamp("#3f5a4a");
    c.flowerRamps[0] = MakeRamp("#5ff0d0");
    c.flowerRamps[1] = MakeRamp("#c070ff");
    c.flowerRamps[2] = MakeRamp("#f0e070");
    c.wallTop = MakeRamp("#71688a");
    c.wallFace = MakeRamp("#4a4262");
    c.topDetail = MakeRamp("#8a80a6");
    c.water = MakeRamp("#2f6a8a");
    c.shore = MakeRamp("#3f394d");
    c.borderRamp = MakeRamp("#140e1c");
    c.rock = MakeRamp("#6e6882");
    c.wood = MakeRamp("#5e4636");
    c.trees = {TreeKind::RedMushroom, TreeKind::BlueMushroom, TreeKind::CrystalCluster};
    c.bushes = {BushKind::GlowCaps, BushKind::MossClump, BushKind::Crystals};
    v.push_back(c);
    return v;
  }();
  return biomes;
}

// ---------------------------------------------------------------- ground

namespace {

// Calls fn with count hashed positions, each coordinate from margin to 15 - margin: margin 2 gives
// 2 to 13. The margin is what keeps stamps that reach right or down inside the tile, and it must
// stay below 8 or the modulo is by zero. Positions can repeat, in which case the later stamp
// paints over the earlier one.
template <typename F>
void Scatter(uint32_t seed, int count, int margin, F&& fn) {
  for (int i = 0; i < count; ++i) {
    int x = margin + static_cast<int>(Hash(i, 1, seed) % static_cast<uint32_t>(16 - 2 * margin));
    int y = margin + static_cast<int>(Hash(i, 2, seed) % static_cast<uint32_t>(16 - 2 * margin));
    fn(i, x, y);
  }
}

// Needs y + 1 as well as y, so Scatter's margin of 1, which stops at row 14, is just enough.
void Blade(Image& img, int x, int y, Rgba top, Rgba bottom) {
  img.Set(x, y, top);
  img.Set(x, y + 1, bottom);
}

// Paints a rough-edged ellipse. The noise term moves the squared distance by up to a quarter
// either way for random values from 0 to 1, which frays the rim. The core is solid with a light
// pixel on every fifth diagonal, and the rim is mixed with what is already there, so the base
// ground has to be painted first.
void Patch(Image& img, float cx, float cy, float rx, float ry, const Ramp& r, uint32_t seed) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
      float d = nx * nx + ny * ny + (Rand01(x, y, seed) - 0.5f) * 0.5f;
      if (d < 0.55f) img.Set(x, y, (x + y) % 5 == 0 ? r.light : r.base);
      else if (d < 1.f) img.Set(x, y, Mix(img.Get(x, y), r.shadow, 0.6f));
    }
}

}  // namespace

// Fills the whole tile with a base texture and then adds the detail that v selects. Variant 0 has
// only the common scatter, and so does a v that matches no case.
Image Ground(const BiomeStyle& b, int v) {
  Image img(16, 16);
  const Ramp& g = b.groundRamp;
  // The base texture uses the plain seed, so variants of one biome share it and can lie side by
  // side; ds changes with v to move the details. For seed 11 and v = 2 it is 341 + 100 + 2 = 443.
  const uint32_t s = b.seed, ds = b.seed * 31 + 100 + v;
  switch (b.ground) {
    case GroundKind::Grass: {
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          // Coarse and fine noise are weighted to sum to 1, and the Bayer term then nudges the
          // value, so the bands cut at 0.36 and 0.68 meet in a dithered edge instead of a hard
          // contour.
          float t = 0.6f * TileNoise(x, y, 8, s) + 0.4f * TileNoise(x, y, 4, s + 1) + (Bayer(x, y) - 0.5f) * 0.3f;
          img.Set(x, y, t < 0.36f ? M(g, 2, 1, 0.5f) : t > 0.68f ? M(g, 2, 3, 0.45f) : g.base);
        }
      // Variant 2 is the dense one, with 16 blades instead of 7.
      int blades = v == 2 ? 16 : 7;
      Scatter(ds, blades, 1, [&](int, int x, int y) { Blade(img, x, y, M(g, 3, 4, 0.3f), M(g, 2, 1, 0.7f)); });
      // Three flowers and i % 3 mean each flower ramp is used exactly once on the tile.
      if (v == 1)
        Scatter(ds + 5, 3, 2, [&](int i, int x, int y) {
          const Ramp& fr = b.flowerRamps[i % 3];
          img.Set(x, y, fr.light);
          img.Set(x + 1, y, fr.base);
          img.Set(x, y + 1, fr.shadow);
        });
      // Even with the frayed rim the patch stays within about 5.6 pixels of x = 8.5, so it never
      // reaches the tile's edge and the seam with its neighbours is unaffected.
      if (v == 3) Patch(img, 8.5f, 9.f, 5.f, 3.5f, b.detailRamp, ds);
      if (v == 4)
        Scatter(ds + 7, 4, 2, [&](int, int x, int y) {
          img.Set(x, y, M(g, 1, 0, 0.2f));
          img.Set(x + 1, y, g.shadow);
          img.Set(x, y + 1, g.shadow);
          img.Set(x + 1, y + 1, M(g, 2, 1, 0.5f));
        });
      if (v == 5) {
        img.Set(6, 10, b.rock.light);
        img.Set(7, 10, b.rock.base);
        img.Set(6, 11, b.rock.shadow);
        img.Set(7, 11, b.rock.shadow);
        img.Set(11, 5, b.rock.base);
      }
      break;
    }
    case GroundKind::Sand: {
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          // Slanted wind ripples. Moving 16 pixels in x adds one full turn to the sine and 16 in y
          // adds two, and the noise that bends the lines wraps as well, so the ripples run on into
          // the next tile.
          float r = std::sin(2 * kPi * (x + 2 * y) / 16.f + 2.4f * TileNoise(x, y, 8, s));
          float t = TileNoise(x, y, 4, s + 3) + (Bayer(x, y) - 0.5f) * 0.3f;
          Rgba c = t < 0.3f ? M(g, 2, 1, 0.35f) : g.base;
          // Crests and troughs replace the grain colour; between the two thresholds the noise
          // choice stays.
          if (r > 0.82f) c = M(g, 2, 3, 0.6f);
          if (r < -0.86f) c = M(g, 2, 1, 0.55f);
          img.Set(x, y, c);
        }
      Scatter(ds, 4, 1, [&](int, int x, int y) { img.Set(x, y, b.detailRamp.base); });
      if (v == 1)
        Scatter(ds + 2, 3, 2, [&](int, int x, int y) {
          img.Set(x, y, b.rock.light);
          img.Set(x + 1, y, b.rock.base);
          img.Set(x + 1, y + 1, b.rock.shadow);
        });
      if (v == 2) {
        Rgba crack = M(g, 1, 0, 0.3f);
        // The first six points are one connected crack and the last two a side branch. The loop
        // stops at the segment from (9, 11) to (11, 12), so the crack's end is not joined to the
        // branch.
        int pts[][2] = {{3, 5}, {5, 6}, {6, 8}, {8, 9}, {9, 11}, {11, 12}, {6, 9}, {4, 11}};
        for (int i = 0; i + 1 < 6; ++i) img.Line(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], crack);
        img.Line(pts[6][0], pts[6][1], pts[7][0], pts[7][1], crack);
      }
      // The patch ramp is made from a darkened ground colour, so it follows the style's own sand
      // tone.
      if (v == 3) Patch(img, 8.f, 8.f, 5.f, 4.f, MakeRamp(Mix(g.base, g.shadow, 0.4f)), ds);
      if (v == 4) {
        img.Set(9, 8, Hex("#f0e6d0"));
        img.Set(10, 8, Hex("#e0d4b8"));
        img.Set(10, 9, Hex("#b8a888"));
      }
      break;
    }
    case GroundKind::Snow: {
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          float t = 0.6f * TileNoise(x, y, 8, s) + 0.4f * TileNoise(x, y, 4, s + 1) + (Bayer(x, y) - 0.5f) * 0.25f;
          img.Set(x, y, t < 0.3f ? M(g, 2, 1, 0.3f) : t > 0.74f ? M(g, 2, 4, 0.45f) : g.base);
        }
      // White sparkles: three on a normal tile, seven on variant 5.
      Scatter(ds, v == 5 ? 7 : 3, 1, [&](int, int x, int y) { img.Set(x, y, Rgba{255, 255, 255, 255}); });
      if (v == 1) {
        Rgba p = M(g, 1, 2, 0.3f);
        img.FillRect(4, 5, 2, 3, p);
        img.FillRect(9, 9, 2, 3, p);
      }
      if (v == 2) {
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x) {
            float nx = (x + 0.5f - 8) / 5.5f, ny = (y + 0.5f - 9) / 3.5f;
            // A frozen puddle: the ellipse is filled with ice blue, and the two neighbouring
            // diagonals where x - y is 1 or 2 form a pale glint across it.
            if (nx * nx + ny * ny < 1) img.Set(x, y, (x - y == 1 || x - y == 2) ? Hex("#f4fbff") : Hex("#b4d4f0"));
          }
      }
      if (v == 3)
        Scatter(ds + 3, 5, 3, [&](int, int x, int y) { Blade(img, x, y, Hex("#7f9a6a"), Hex("#5c7450")); });
      if (v == 4) {
        img.Line(4, 10, 9, 8, b.wood.shadow);
        img.Line(7, 9, 8, 7, b.wood.shadow);
      }
      break;
    }
    case GroundKind::Stone: {
      // Marks the joints between slabs. Only the top row and left column of a tile count as its
      // outer joint, so two tiles side by side show one line, not two. Variant 1 adds a joint at
      // row 8; variant 2 adds that too and splits the upper half at column 8.
      auto slabEdge = [&](int x, int y) {
        if (x == 0 || y == 0) return true;
        if (v == 1 && y == 8) return true;
        if (v == 2 && x == 8 && y < 8) return true;
        if (v == 2 && y == 8) return true;
        return false;
      };
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          float t = TileNoise(x, y, 4, s) + (Bayer(x, y) - 0.5f) * 0.3f;
          Rgba c = t < 0.33f ? M(g, 2, 1, 0.4f) : t > 0.72f ? M(g, 2, 3, 0.35f) : g.base;
          // The order matters: the joint itself wins, then the lit edge just right of or below a
          // joint, then the shaded edge before one. In variant 1, row 8 is the joint, row 9 is lit
          // and row 7 shaded. Column 15 and row 15 are tested by hand because slabEdge does not
          // know that the next tile starts with a joint.
          if (slabEdge(x, y)) c = M(g, 1, 0, 0.35f);
          else if (slabEdge(x - 1, y) || slabEdge(x, y - 1)) c = M(g, 2, 3, 0.55f);
          else if (slabEdge(x + 1, y) || slabEdge(x, y + 1) || x == 15 || y == 15) c = M(g, 2, 1, 0.5f);
          img.Set(x, y, c);
        }
      Scatter(ds, 3, 2, [&](int, int x, int y) { img.Set(x, y, M(g, 1, 0, 0.2f)); });
      if (v == 3) {
        Rgba crack = M(g, 1, 0, 0.4f);
        img.Line(3, 4, 7, 8, crack);
        img.Line(7, 8, 6, 12, crack);
        img.Line(7, 8, 11, 9, crack);
      }
      if (v == 4)
        for (int y = 9; y < 15; ++y)
          for (int x = 9; x < 15; ++x)
            if (Rand01(x, y, ds) < 0.5f - 0.06f * ((15 - x) + (15 - y))) img.Set(x, y, b.detailRamp.light);
      if (v == 5)
        Scatter(ds + 4, 3, 3, [&](int, int x, int y) {
          img.Set(x, y, b.rock.light);
          img.Set(x + 1, y, b.rock.base);
          img.Set(x, y + 1, b.rock.shadow);
          img.Set(x + 1, y + 1, b.rock.outline);
        });
      break;
    }
  }
  return img;
}

// ---------------------------------------------------------------- walls, water, border

Image Wall(const BiomeStyle& b, int mask) {
  Image img(16, 16);
  const bool openN = !(mask & kN), openS = !(mask & kS), openE = !(mask & kE), openW = !(mask & kW);
  // An open south side shows the wall's front in the lowest 6 rows, or 5 for ice, so the face
  // starts at row 10 or 11. With the south closed, faceTop is 16, no row reaches it, and the whole
  // tile is wall top.
  const int face = b.face == FaceKind::Ice ? 5 : 6;
  const int faceTop = openS ? 16 - face : 16;
  const Ramp& t = b.wallTop;
  const Ramp& f = b.wallFace;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      Rgba c;
      if (y >= faceTop) {
        int r = y - faceTop;
        switch (b.face) {
          case FaceKind::Rock: {
            int band = r / 3;
            // Stones lie in bands of two rows plus a mortar row. Upright joints come every 6
            // pixels, moved 3 per band and by a hashed 0 to 2 more, so they do not line up.
            bool mortar = r % 3 == 2 || (x + band * 3 + (Hash(band, 0, b.seed) % 3)) % 6 == 0;
            c = mortar ? f.shadow : (Rand01(x, y, b.seed) < 0.15f ? f.light : f.base);
            break;
          }
          case FaceKind::Strata:
            // Layers are two rows thick: rows 0-1 plain, 2-3 lighter, 4-5 plain again, with a few
            // dark specks.
            c = (r / 2) % 2 == 0 ? f.base : M(f, 2, 3, 0.6f);
            if (Rand01(x, y, b.seed + 1) < 0.08f) c = f.shadow;
            break;
          case FaceKind::Ice:
            // The hash ignores the row, so a chosen column is light from top to bottom and reads
            // as a streak in the ice.
            c = (Hash(x, 0, b.seed) % 5 == 0) ? f.light : f.base;
            if (r == face - 2 && Hash(x, 1, b.seed) % 3 == 0) c = t.highlight;  // icicles
            break;
          case FaceKind::Brick: {
            int band = r / 3;
            // Running bond: joints at x = 0 and 8 in the first band, and at 4 and 12 in the
            // second. The 8-pixel spacing divides 16, so courses continue across tiles.
            bool mortar = r % 3 == 2 || (x + band * 4) % 8 == 0;
            c = mortar ? f.shadow : f.base;
            break;
          }
        }
        // The shading goes over the finished texture: a lit top row, a darkened row near the foot
        // and an outline along the bottom. The side outlines come after that and so win in the
        // corners.
        if (r == 0) c = Mix(c, f.light, 0.5f);
        if (r == face - 1) c = f.outline;
        else if (r == face - 2) c = Mix(c, f.shadow, 0.5f);
        if ((openW && x == 0) || (openE && x == 15)) c = f.outline;
        // Inner corner next to a neighbour's face: close the face with an edge.
        if (!openS && (mask & kE) && !(mask & kSE) && x == 15) c = f.outline;
        if (!openS && (mask & kW) && !(mask & kSW) && x == 0) c = f.outline;
      } else {
        // Each mask gets its own grain so long wall runs do not repeat one pattern.
        const uint32_t grain = b.seed + 7 + static_cast<uint32_t>(mask) * 13;
        float n = TileNoise(x, y, 4, grain) + (Bayer(x, y) - 0.5f) * 0.3f;
        c = n < 0.3f ? M(t, 2, 1, 0.6f) : n > 0.72f ? t.light : t.base;
        switch (b.face) {
          case FaceKind::Rock:
            // A second noise field decides where patches of the detail colour lie, while n still
            // picks their shade, so the grain carries on through them.
            if (TileNoise(x, y, 4, grain + 1) > 0.7f) c = n > 0.5f ? b.topDetail.light : b.topDetail.base;
            break;
          case FaceKind::Strata:
            if (y % 5 == 2 && Rand01(x, y, b.seed) < 0.6f) c = M(t, 2, 1, 0.4f);
            break;
          case FaceKind::Ice:
            // Ice replaces the shared choice above completely, with its own thresholds and
            // colours.
            c = n < 0.3f ? b.topDetail.base : n > 0.75f ? t.highlight : t.base;
            break;
          case FaceKind::Brick:
            // Large slabs on top: joints at rows 0 and 8, with the upright joint at x = 4 in the
            // upper half and x = 12 in the lower, so the rows are staggered.
            if (y % 8 == 0 || (x + (y / 8) * 8) % 16 == 4) c = M(t, 1, 0, 0.3f);
            else if (y % 8 == 1) c = M(t, 2, 3, 0.5f);
            break;
        }
        // Closed sides count as 99, so the minimum only sees open ones. The outermost pixel is
        // outline, the next one a rim: shadow toward the east, highlight toward north or west.
        // East wins a tie, so with N and E open, (14, 1) is shadow.
        int dN = openN ? y : 99, dE = openE ? 15 - x : 99, dW = openW ? x : 99;
        int d = std::min({dN, dE, dW});
        if (d == 0) c = t.outline;
        else if (d == 1) c = (d == dE) ? t.shadow : t.highlight;
        // The bright lip where the top meets the face. It runs after the rim so that it covers it,
        // yet keeps the outline at the tile's open sides.
        if (openS && y == faceTop - 1) c = (d == 0) ? t.outline : t.highlight;
        // Both sides match but the corner cell does not, so the outline of the two neighbours
        // would break here; one corner pixel joins it.
        if ((mask & kN) && (mask & kE) && !(mask & kNE) && x == 15 && y == 0) c = t.outline;
        if ((mask & kN) && (mask & kW) && !(mask & kNW) && x == 0 && y == 0) c = t.outline;
        // The east neighbour has this tile's SE cell to its south, so it shows a face in its
        // lowest rows. This line closes the end of that face where it meets the wall top here; the
        // next line does the same for the west.
        if ((mask & kS) && (mask & kE) && !(mask & kSE) && x == 15 && y >= 16 - face) c = f.outline;
        if ((mask & kS) && (mask & kW) && !(mask & kSW) && x == 0 && y >= 16 - face) c = f.outline;
      }
      img.Set(x, y, c);
    }
  return img;
}

Image Water(const BiomeStyle& b, int mask) {
  Image img(16, 16);
  const Ramp& w = b.water;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Outer corners are rounded with radius 5. Pixels beyond the curve get a negative distance
      // and stay unpainted, so the ground below can show. A mask with no open side returns 99,
      // which gives open water throughout.
      float d = EdgeDistance(mask, x, y, 5.f);
      if (d < 0) continue;
      Rgba c;
      // Dither moves only the light-to-base boundary, roughly between distances 3.9 and 5.1. The
      // shore line and the foam use the plain distance and stay crisp.
      float t = d + (Bayer(x, y) - 0.5f) * 1.2f;
      if (d < 1.f) c = b.shore.shadow;
      else if (d < 2.f) c = w.highlight;
      else if (t < 4.5f) c = w.light;
      else c = w.base;
      // Dividing x by 3 gives runs of up to three pixels the same hash, so glints come out as
      // short dashes. The row tests keep them on separate lines, and d > 4 keeps them off the
      // shore.
      if (d > 4.f && Hash(x / 3, y, b.seed + 17) % 23 == 0 && y % 4 == 1) c = w.light;
      if (d > 4.f && Hash(x / 2, y, b.seed + 19) % 41 == 0 && y % 5 == 3) c = w.highlight;
      img.Set(x, y, c);
    }
  return img;
}

Image Border(const BiomeStyle& b) {
  Image img(16, 16);
  const Ramp& r = b.borderRamp;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      float n = TileNoise(x, y, 8, b.seed + 21) * 0.6f + TileNoise(x, y, 4, b.seed + 22) * 0.4f;
      float t = n + (Bayer(x, y) - 0.5f) * 0.3f;
      Rgba c = t < 0.35f ? M(r, 2, 1, 0.6f) : r.base;
      if (b.border == BorderKind::Dunes) {
        // Wavy ridges, two per tile: 16 rows add two full turns, and the sideways wobble repeats
        // every 16 columns, so the dunes tile in both directions. Bright crests and a darker band
        // beside them replace the noise colour; elsewhere it stays.
        float w = std::sin(2 * kPi * (2 * y + 2.5f * std::sin(2 * kPi * x / 16.f)) / 16.f);
        c = w > 0.9f ? M(r, 2, 3, 0.7f) : (w > 0.55f && w < 0.75f) ? M(r, 2, 1, 0.5f) : c;
      }
      if (b.border == BorderKind::Chasm) {
        // The chasm keeps only the two darkest choices, cut at 0.45, with a rare violet glint on
        // hashes that divide by 53.
        c = t < 0.45f ? r.outline : r.base;
        if (Hash(x, y, b.seed + 27) % 53 == 0) c = Hex("#4a3470");
      }
      img.Set(x, y, c);
    }
  if (b.border == BorderKind::DeepWater || b.border == BorderKind::IceWater) {
    // A couple of short wave crests per tile, placed by hash so the sea does not look gridded.
    for (int i = 0; i < 2; ++i) {
      // The start lies in x 2 to 11 and y 2 to 13, and the crest reaches two pixels right and one
      // down, so it ends by (13, 14) and is never cut at the tile edge.
      int x = 2 + static_cast<int>(Hash(i, 3, b.seed) % 10), y = 2 + static_cast<int>(Hash(i, 4, b.seed) % 12);
      img.Set(x, y, r.light);
      img.Set(x + 1, y, r.highlight);
      img.Set(x + 2, y, r.light);
      img.Set(x + 1, y + 1, M(r, 2, 1, 0.6f));
    }
  }
  return img;
}

// ---------------------------------------------------------------- obstacles and decorations

Image Rock(const BiomeStyle& b, int variant) {
  Image img(16, 16), layer(16, 16);
  if (variant == 0) {
    GroundShadow(img, 8, 13, 7, 2.5f);
    LitEllipse(layer, 8, 9.5f, 6.2f, 4.8f, b.rock);
    // Clears rows 13 and 14 so the boulder sits flat instead of ending in a curve. It is done
    // before Outline, which then draws the line along the new bottom edge.
    layer.FillRect(2, 13, 13, 2, Rgba{});
    layer.Line(6, 9, 8, 11, b.rock.shadow);
    layer.Line(8, 11, 10, 11, b.rock.shadow);
  } else {
    GroundShadow(img, 8, 13, 7.5f, 2.5f);
    LitEllipse(layer, 6, 9.5f, 4.8f, 3.8f, b.rock);
    // The small stone is outlined on its own image first, so a dark line separates it from the
    // bigger one where they overlap.
    Image small(16, 16);
    LitEllipse(small, 11.5f, 11, 3.2f, 2.6f, b.rock, 0.1f);
    Outline(small, b.rock.outline);
    layer.Draw(small, 0, 0);
  }
  // Snow settles on the first filled pixel of a column and the one below it, provided the column
  // is more than one pixel deep. It has to come before Outline, because afterwards the first
  // filled pixel would be the outline.
  if (b.ground == GroundKind::Snow)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (layer.Get(x, y).a && layer.Get(x, y - 1).a == 0 && layer.Get(x, y + 1).a) {
          layer.Set(x, y, Hex("#f4f8fc"));
          layer.Set(x, y + 1, Hex("#dde8f2"));
        }
  Outline(layer, b.rock.outline);
  img.Draw(layer, 0, 0);
  return img;
}

Image Log(const BiomeStyle& b) {
  Image img(16, 16), layer(16, 16);
  GroundShadow(img, 8, 13, 7.5f, 2);
  const Ramp& w = b.wood;
  for (int y = 7; y <= 12; ++y)
    for (int x = 2; x <= 12; ++x) {
      Rgba c = y == 7 ? w.light : y >= 11 ? w.shadow : w.base;
      if ((y == 9 && Hash(x, 0, b.seed) % 3 == 0) || (y == 10 && Hash(x, 1, b.seed) % 4 == 0)) c = w.shadow;
      layer.Set(x, y, c);
    }
  // The sawn end is drawn after the bark and covers its last column. A small cross in the wood
  // colour inside a bright disc, with a dark centre pixel set afterwards, reads as growth rings.
  for (int y = 7; y <= 12; ++y)
    for (int x = 12; x <= 14; ++x) {
      float nx = (x + 0.5f - 13) / 1.9f, ny = (y + 0.5f - 10) / 3.1f;
      if (nx * nx + ny * ny <= 1) layer.Set(x, y, (std::abs(y - 10) + std::abs(x - 13) <= 1) ? w.base : w.highlight);
    }
  layer.Set(13, 10, w.shadow);
  layer.Set(5, 6, b.topDetail.base);  // a sprig on top
  layer.Set(6, 6, b.topDetail.light);
  Outline(layer, w.outline);
  img.Draw(layer, 0, 0);
  return img;
}

Image Stump(const BiomeStyle& b) {
  Image img(16, 16), layer(16, 16);
  GroundShadow(img, 8, 13, 6.5f, 2);
  const Ramp& w = b.wood;
  // The bark is lit on the left and shaded on the right, with dark grooves at x = 6 and 9 between.
  // The top disc comes later and covers the bark's upper rows.
  for (int y = 8; y <= 13; ++y)
    for (int x = 4; x <= 11; ++x) layer.Set(x, y, x <= 5 ? w.light : x >= 10 ? w.shadow : (x % 3 == 0 ? w.shadow : w.base));
  layer.Set(3, 13, w.shadow);
  layer.Set(12, 13, w.shadow);
  layer.Set(12, 12, w.shadow);
  for (int y = 5; y <= 9; ++y)
    for (int x = 3; x <= 12; ++x) {
      float nx = (x + 0.5f - 8) / 4.6f, ny = (y + 0.5f - 7.5f) / 2.4f;
      float d = nx * nx + ny * ny;
      // Rings follow from the squared distance: the core is below 0.25, a bright ring reaches 0.6
      // and the rim takes the rest.
      if (d <= 1) layer.Set(x, y, d < 0.25f ? w.base : d < 0.6f ? w.highlight : w.light);
    }
  if (b.ground == GroundKind::Snow) layer.FillRect(5, 6, 6, 2, Hex("#f4f8fc"));
  Outline(layer, w.outline);
  img.Draw(layer, 0, 0);
  return img;
}

Image Flower(const BiomeStyle& b, int variant) {
  Image img(16, 16), layer(16, 16);
  const Ramp& fr = b.flowerRamps[variant % 3];
  Rgba stem = b.ground == GroundKind::Stone ? Hex("#2f6a5a") : Hex("#3f7a2c");
  const int pos[3][3] = {{4, 7, 12}, {10, 5, 13}, {8, 10, 11}};  // x, head y, stem bottom
  // Variant 2 has two blooms, the others three. Variant also picks the petal ramp, and variant 1
  // has a paler centre.
  int count = variant == 2 ? 2 : 3;
  for (int i = 0; i < count; ++i) {
    int x = pos[i][0], hy = pos[i][1], by = pos[i][2] + 2;
    // The stem goes in first, starting just under the bloom, so the lower petal covers its top.
    // For the first flower it runs from row 8 to row 14.
    layer.Line(x, hy + 1, x, by, stem);
    if (i == 0) layer.Set(x + 1, hy + 3, stem);
    layer.Set(x, hy - 1, fr.light);
    layer.Set(x - 1, hy, fr.base);
    layer.Set(x + 1, hy, fr.shadow);
    layer.Set(x, hy + 1, fr.shadow);
    layer.Set(x, hy, variant == 1 ? Hex("#fff6d0") : Hex("#ffe070"));
  }
  // Thin plants get a partly transparent outline, since a solid one would outweigh stems a single
  // pixel wide.
  Outline(layer, WithAlpha(fr.outline, 200));
  img.Draw(layer, 0, 0);
  return img;
}

Image GrassTuft(const BiomeStyle& b, int variant) {
  Image img(16, 16), layer(16, 16);
  Ramp g = b.ground == GroundKind::Sand    ? MakeRamp("#b8a048")
           : b.ground == GroundKind::Snow  ? MakeRamp("#7f9a6a")
           : b.ground == GroundKind::Stone ? MakeRamp("#3f8a6a")
                                           : MakeRamp("#4f9a34");
  float cx = variant == 0 ? 8.f : 6.f;
  int blades = variant == 0 ? 6 : 4;
  // Variant 0 is one tuft of six blades at x = 8. Any other variant is two tufts of four, at x = 6
  // and 11, with the second a row higher so it seems to stand further back.
  for (int k = 0; k < (variant == 0 ? 1 : 2); ++k) {
    float bx = cx + k * 5, by = 13.f - k;
    for (int i = 0; i < blades; ++i) {
      // Blades fan out around straight up, which is -pi/2 because y grows downward. Four blades
      // lean by -0.48, -0.16, 0.16 and 0.48 radians, and each is 5 to 7 pixels long.
      float a = -kPi / 2 + (i - (blades - 1) / 2.f) * 0.32f;
      float len = 5.f + (Hash(i, k, b.seed) % 3);
      layer.Line(static_cast<int>(bx), static_cast<int>(by), static_cast<int>(bx + std::cos(a) * len),
                 static_cast<int>(by + std::sin(a) * len), i % 2 ? g.light : g.base);
    }
  }
  Outline(layer, WithAlpha(g.outline, 180));
  img.Draw(layer, 0, 0);
  return img;
}

Image Bones(const BiomeStyle& b) {
  Image img(16, 16), layer(16, 16);
  Ramp bone = MakeRamp("#e6dcc2");
  ThickLine(layer, 3, 12, 12, 6, 1.6f, bone.base);
  // Drawn second and in a lighter tone, so this bone appears to cross over the other.
  ThickLine(layer, 4, 6, 12, 12, 1.6f, bone.light);
  // Puts a knob on each of the four bone ends, so these points must match the line ends above. The
  // first element is spelled std::pair because the plain braces after it take their type from it.
  for (auto [x, y] : {std::pair{3, 12}, {12, 6}, {4, 6}, {12, 12}}) {
    layer.Set(x - 1, y, bone.light);
    layer.Set(x, y + 1, bone.shadow);
    layer.Set(x, y - 1, bone.light);
  }
  Outline(layer, bone.outline);
  (void)b;
  img.Draw(layer, 0, 0);
  return img;
}

Image Pebbles(const BiomeStyle& b) {
  Image img(16, 16);
  // Each row is centre x, centre y and radius. A stone has its own layer, so it is outlined by
  // itself, and it is drawn 0.4 wider than tall to look flat on the ground.
  const float p[4][3] = {{5, 10, 2.2f}, {10, 12, 1.6f}, {11, 7, 1.8f}, {6, 5, 1.2f}};
  for (auto& q : p) {
    Image layer(16, 16);
    LitEllipse(layer, q[0], q[1], q[2] + 0.4f, q[2], b.rock);
    Outline(layer, b.rock.outline);
    img.Draw(layer, 0, 0);
  }
  return img;
}

// ---------------------------------------------------------------- trees

namespace {

// Builds foliage from ellipses given as centre x, centre y, x radius and y radius. They are
// painted in list order and outlined one at a time, so later clumps overlap earlier ones with a
// visible line; list the back ones first. The first half of the list gets a different light bias
// from the rest, which for six blobs means the first three.
void Canopy(Image& layer, const std::vector<std::array<float, 4>>& blobs, const Ramp& r, uint32_t seed) {
  for (size_t i = 0; i < blobs.size(); ++i) {
    auto& q = blobs[i];
    Image part(layer.Width(), layer.Height());
    LitEllipse(part, q[0], q[1], q[2], q[3], r, i < blobs.size() / 2 ? -0.15f : 0.05f);
    Outline(part, r.outline);
    layer.Draw(part, 0, 0);
  }
  for (int y = 0; y < layer.Height(); ++y)
    for (int x = 0; x < layer.Width(); ++x) {
      Rgba c = layer.Get(x, y);
      // The outline is recognised by its exact colour and left whole. Of the rest, two hash values
      // in eleven change a pixel, one to shadow and one to light, and a shadow pixel is never
      // lightened.
      if (c.a == 0 || c == r.outline) continue;
      uint32_t h = Hash(x, y, seed) % 11;
      if (h == 0) layer.Set(x, y, r.shadow);
      if (h == 1 && !(c == r.shadow)) layer.Set(x, y, r.light);
    }
}

// Widens by one pixel on each side at the foot. For x0 = 14 and x1 = 18, column 14 is lit, column
// 17 shaded, and column 16 gets a dark notch on every third row.
void Trunk(Image& layer, float x0, float x1, float top, float bottom, const Ramp& w) {
  FillPolygon(layer, {{x0 - 1, bottom}, {x1 + 1, bottom}, {x1, top}, {x0, top}}, w.base);
  for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
    layer.Set(static_cast<int>(x0), y, w.light);
    layer.Set(static_cast<int>(x1) - 1, y, w.shadow);
    if (y % 3 == 0) layer.Set(static_cast<int>((x0 + x1) / 2), y, w.shadow);
  }
}

// One layer of a conifer: a triangle from the tip at (cx, top) to a jagged hem. It is outlined on
// its own part before being drawn, so stacked tiers stay distinct.
void PineTier(Image& layer, float cx, float top, float bottom, float half, const Ramp& r, bool snow) {
  std::vector<std::pair<float, float>> pts = {{cx, top}};
  // The count of steps is odd, so the hem starts low on the right and ends raised on the left.
  // With half = 8 it is 3 * 2 + 1 = 7, giving eight points that alternate 0.5 below and 1.5 above
  // bottom.
  int teeth = static_cast<int>(half / 2.5f) * 2 + 1;
  for (int i = 0; i <= teeth; ++i) {
    float x = cx + half - 2 * half * i / teeth;
    pts.push_back({x, bottom + (i % 2 ? -1.5f : 0.5f)});
  }
  Image part(layer.Width(), layer.Height());
  FillPolygon(part, pts, r.base);
  for (int y = 0; y < part.Height(); ++y)
    for (int x = 0; x < part.Width(); ++x) {
      if (part.Get(x, y).a == 0) continue;
      // Position across the tier relative to its full half width, not to the width of this row.
      // The narrow tip therefore stays in the middle tones, and light and shadow show only lower
      // down.
      float rel = (x + 0.5f - cx) / std::max(1.f, half);
      Rgba c = rel > 0.25f ? r.shadow : rel < -0.35f ? r.light : r.base;
      if (rel < -0.1f && rel > -0.35f && Hash(x, y, 5) % 5 == 0) c = r.highlight;
      // Snow covers the top two pixels of each column and, scattered, the hem's left and middle
      // part. In a tier that starts at row 0 this asks for rows above the image, so it relies on
      // Get answering there.
      if (snow && (part.Get(x, y - 2).a == 0 || (y > bottom - 3 && rel < 0.4f && Hash(x, y, 9) % 2 == 0)))
        c = (rel > 0.3f) ? Hex("#c6d8ea") : Hex("#f4f8fc");
      part.Set(x, y, c);
    }
  Outline(part, r.outline);
  layer.Draw(part, 0, 0);
}

// Shades across the thin direction of a bar with rounded shading, left to right for an upright one
// and top to bottom for a level one. The middle comes from the end points, so it suits bars along
// an axis, not slanted ones. It draws no outline; callers join several and outline them together,
// which avoids lines at the joints.
void Capsule(Image& layer, float x0, float y0, float x1, float y1, float radius, const Ramp& r) {
  Image part(layer.Width(), layer.Height());
  ThickLine(part, x0, y0, x1, y1, radius * 2, r.base);
  bool vertical = std::abs(x1 - x0) < std::abs(y1 - y0);
  float mid = vertical ? (x0 + x1) / 2 : (y0 + y1) / 2;
  for (int y = 0; y < part.Height(); ++y)
    for (int x = 0; x < part.Width(); ++x) {
      if (part.Get(x, y).a == 0) continue;
      float rel = ((vertical ? x : y) + 0.5f - mid) / radius;
      Rgba c = rel < -0.45f ? r.light : rel > 0.4f ? r.shadow : r.base;
      if (vertical && std::abs(rel) < 0.12f) c = r.shadow;  // rib
      part.Set(x, y, c);
    }
  layer.Draw(part, 0, 0);
}

void Crystal(Image& layer, float cx, float top, float bottom, float half, const Ramp& r) {
  Image part(layer.Width(), layer.Height());
  // The shoulders lie half below the tip and half to each side, so the point has 45-degree edges;
  // below them the sides run straight down to a flat base.
  FillPolygon(part, {{cx, top}, {cx + half, top + half}, {cx + half, bottom}, {cx - half, bottom}, {cx - half, top + half}},
              r.base);
  for (int y = 0; y < part.Height(); ++y)
    for (int x = 0; x < part.Width(); ++x) {
      if (part.Get(x, y).a == 0) continue;
      // Measured in pixels, not as a fraction. With a whole-number cx the two middle columns are
      // at -0.5 and 0.5, so the highlight is two pixels wide whatever the crystal's size, and it
      // stops short of the base.
      float rel = x + 0.5f - cx;
      part.Set(x, y, rel < -0.5f ? r.light : rel > 0.9f ? r.shadow : r.base);
      if (std::abs(rel) < 0.6f && y < bottom - 2) part.Set(x, y, r.highlight);
    }
  Outline(part, r.outline);
  layer.Draw(part, 0, 0);
}

void Halo(Image& img, float cx, float cy, float r, Rgba c) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
      // Fades with the square of the distance left: alpha 70 at the centre, 17 at half the radius
      // and nothing at the rim. Callers apply it to the final image before the sprite, so the glow
      // stays behind it.
      if (d < 1) img.Blend(x, y, WithAlpha(c, static_cast<uint8_t>(70 * (1 - d) * (1 - d))));
    }
}

// Draws one fixed tree skeleton, in coordinates meant for a 32x32 layer, from the thick trunk to
// thin twigs that each start on an earlier limb.
void Branches(Image& layer, const Ramp& w, bool frost) {
  ThickLine(layer, 16, 30, 15, 16, 3.5f, w.base);
  ThickLine(layer, 15, 18, 9, 10, 2.2f, w.base);
  ThickLine(layer, 15, 16, 22, 8, 2.2f, w.base);
  ThickLine(layer, 10, 11, 7, 5, 1.2f, w.base);
  ThickLine(layer, 20, 10, 25, 6, 1.2f, w.base);
  ThickLine(layer, 15, 14, 16, 4, 1.6f, w.base);
  ThickLine(layer, 12, 22, 8, 19, 1.2f, w.base);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (layer.Get(x, y).a == 0) continue;
      // The left edge is tested first, so a twig one pixel wide comes out light. Frost comes last
      // and overrides both on upper edges. All three tests look for transparent neighbours, so
      // this must run before Outline.
      if (layer.Get(x - 1, y).a == 0) layer.Set(x, y, w.light);
      else if (layer.Get(x + 1, y).a == 0) layer.Set(x, y, w.shadow);
      if (frost && layer.Get(x, y - 1).a == 0) layer.Set(x, y, Hex("#f4f8fc"));
    }
}

}  // namespace

// The shadow and any glow go on img and the tree on layer, which is drawn over them at the end.
// Seed affects the leaf speckle of Oak and Autumn and the spines of Saguaro; the other kinds look
// the same for any seed.
Image Tree(TreeKind kind, uint32_t seed) {
  Image img(32, 32), layer(32, 32);
  Ramp bark = MakeRamp("#7a4e2e");
  switch (kind) {
    case TreeKind::Oak:
    case TreeKind::Autumn: {
      bool autumn = kind == TreeKind::Autumn;
      GroundShadow(img, 16, 29.5f, 10, 2.5f);
      Ramp trunk = autumn ? MakeRamp("#d8d2c4") : bark;
      Trunk(layer, 14, 18, 17, 30, trunk);
      layer.Set(13, 29, trunk.shadow);
      layer.Set(18, 29, trunk.shadow);
      if (autumn) {
        layer.Set(15, 21, trunk.outline);
        layer.Set(16, 25, trunk.outline);
        layer.Set(15, 27, trunk.outline);
      }
      // Outlined before the foliage goes on, so the clumps cover the trunk's top together with its
      // line.
      Outline(layer, trunk.outline);
      Ramp leaf = autumn ? MakeRamp("#d8802c") : MakeRamp("#3f8a34");
      Canopy(layer, {{9, 15, 6.5f, 5.5f}, {23, 15, 6.5f, 5.5f}, {16, 14, 10, 7.5f}, {11, 8, 6.5f, 5.5f}, {21, 8, 6.5f, 5.5f}, {16, 5.5f, 5.5f, 4.5f}},
             leaf, seed);
      // Two loose leaves below the crown, set after the outlines so they stay single pixels.
      if (autumn) {
        layer.Set(8, 21, leaf.base);
        layer.Set(25, 23, leaf.light);
      }
      break;
    }
    case TreeKind::Pine:
    case TreeKind::SnowPine:
    case TreeKind::SnowPineTall: {
      bool snow = kind != TreeKind::Pine;
      bool tall = kind == TreeKind::SnowPineTall;
      GroundShadow(img, 16, 29.5f, tall ? 7.f : 9.f, 2.5f);
      Trunk(layer, 15, 18, 24, 30, bark);
      Outline(layer, bark.outline);
      Ramp needles = snow ? MakeRamp("#2f6a50") : MakeRamp("#2f7a44");
      if (tall) {
        // Tiers go from the bottom up, each starting above the one before and overlapping it: here
        // the second ends at row 20 while the first begins at row 13. Reversing the order would
        // hide the upper hems.
        PineTier(layer, 16.5f, 13, 27, 8, needles, snow);
        PineTier(layer, 16.5f, 8, 20, 6.5f, needles, snow);
        PineTier(layer, 16.5f, 3, 14, 5, needles, snow);
        PineTier(layer, 16.5f, 0, 8, 3.5f, needles, snow);
      } else {
        PineTier(layer, 16.5f, 12, 27, 11.5f, needles, snow);
        PineTier(layer, 16.5f, 6, 20, 9, needles, snow);
        PineTier(layer, 16.5f, 1, 13, 6.5f, needles, snow);
      }
      break;
    }
    case TreeKind::Palm: {
      GroundShadow(img, 18, 29.5f, 9, 2.5f);
      Ramp trunk = MakeRamp("#a8784a");
      for (int i = 0; i < 10; ++i) {
        float t = i / 9.f;
        // The trunk runs from (13, 29) to (18, 10). Squaring t keeps it nearly upright at the foot
        // and bends it near the crown. Rings are 3.2 pixels tall but only about 2.1 rows apart, so
        // no gaps appear, and the alternating bias makes them visible.
        float x = 13 + 5 * t * t, y = 29 - 19 * t;
        Image ring(32, 32);
        LitEllipse(ring, x, y, 2.4f, 1.6f, trunk, i % 2 ? 0.1f : -0.1f);
        layer.Draw(ring, 0, 0);
      }
      Outline(layer, trunk.outline);
      Ramp leaf = MakeRamp("#4fa03a");
      Image fronds(32, 32);
      const float dirs[7][2] = {{-11, 3}, {-8, -6}, {0, -9}, {8, -6}, {11, 3}, {-5, 7}, {5, 7}};
      for (auto& d : dirs) {
        // Each frond bends at a knee 60 percent of the way out and raised by 2, then droops to a
        // tip lowered by 3. The offset (-11, 3) from the crown at (18, 9) gives a knee at (11.4,
        // 8.8) and a tip at (7, 15).
        float mx = 18 + d[0] * 0.6f, my = 9 + d[1] * 0.6f - 2;
        ThickLine(fronds, 18, 9, mx, my, 2.6f, leaf.base);
        ThickLine(fronds, mx, my, 18 + d[0], 9 + d[1] + 3, 1.8f, leaf.base);
      }
      // Upper edges are lit and lower edges shaded by looking for transparent neighbours, which
      // works only until Outline fills those pixels.
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          if (fronds.Get(x, y).a && fronds.Get(x, y - 1).a == 0) fronds.Set(x, y, leaf.light);
          else if (fronds.Get(x, y).a && fronds.Get(x, y + 1).a == 0) fronds.Set(x, y, leaf.shadow);
      Outline(fronds, leaf.outline);
      layer.Draw(fronds, 0, 0);
      Image nuts(32, 32);
      LitEllipse(nuts, 16.5f, 11, 1.6f, 1.6f, MakeRamp("#6a4428"));
      LitEllipse(nuts, 19.5f, 11.5f, 1.6f, 1.6f, MakeRamp("#6a4428"));
      Outline(nuts, Ink());
      layer.Draw(nuts, 0, 0);
      break;
    }
    case TreeKind::DeadTree:
    case TreeKind::FrozenTree: {
      bool frost = kind == TreeKind::FrozenTree;
      GroundShadow(img, 16, 29.5f, 8, 2.5f);
      Ramp w = frost ? MakeRamp("#6f7f96") : MakeRamp("#8a7560");
      Branches(layer, w, frost);
      Outline(layer, w.outline);
      break;
    }
    case TreeKind::Saguaro: {
      GroundShadow(img, 16, 29.5f, 8, 2.5f);
      Ramp c = MakeRamp("#4f9a4a");
      // The body comes first, then each arm as a level stub and an upright part. One Outline after
      // all five pieces leaves no line where they join.
      Capsule(layer, 16, 6, 16, 29, 3.6f, c);
      Capsule(layer, 9, 19, 13, 19, 2.2f, c);
      Capsule(layer, 9, 11, 9, 19, 2.2f, c);
      Capsule(layer, 19, 15, 23, 15, 2.2f, c);
      Capsule(layer, 23, 8, 23, 15, 2.2f, c);
      for (int i = 0; i < 14; ++i) {
        int x = 13 + static_cast<int>(Hash(i, 0, seed) % 7), y = 6 + static_cast<int>(Hash(i, 1, seed) % 22);
        // Spines are kept only where the hashed point hits the plant; the others are dropped, so
        // fewer than 14 can show.
        if (layer.Get(x, y).a) layer.Set(x, y, c.highlight);
      }
      Outline(layer, c.outline);
      // The flower is added after the outline, so it sits on the tip in its own colours with no
      // dark line round it.
      layer.Set(16, 2, Hex("#f070a0"));
      layer.Set(15, 2, Hex("#c04070"));
      layer.Set(17, 2, Hex("#c04070"));
      layer.Set(16, 1, Hex("#ffb0d0"));
      break;
    }
    case TreeKind::RedMushroom:
    case TreeKind::BlueMushroom: {
      bool blue = kind == TreeKind::BlueMushroom;
      GroundShadow(img, 16, 29.5f, 9, 2.5f);
      Ramp capR = blue ? MakeRamp("#3f7fe0") : MakeRamp("#c8343e");
      if (blue) Halo(img, 16, 11, 16, Hex("#7fe0ff"));
      Ramp stem = MakeRamp("#e4d8bc");
      Capsule(layer, 16, 15, 16, 29, 3.2f, stem);
      Outline(layer, stem.outline);
      Image cap(32, 32);
      LitEllipse(cap, 16, 14, 14, 11, capR);
      // Cuts the ellipse off from row 15 down to leave a dome, and row 14 is then darkened as its
      // underside. The cap has its own image because clearing rows on layer would erase the stem.
      cap.FillRect(0, 15, 32, 17, Rgba{});
      for (int x = 4; x < 28; ++x) cap.Set(x, 14, capR.shadow);
      Rgba spot = blue ? Hex("#b8f8ff") : Hex("#f8f0e0");
      for (auto [x, y, r] : {std::tuple{10, 8, 1.6f}, {18, 5, 1.8f}, {22, 10, 1.4f}, {14, 11, 1.2f}}) cap.FillCircle(x, y, static_cast<int>(r), spot);
      Outline(cap, capR.outline);
      layer.Draw(cap, 0, 0);
      break;
    }
    case TreeKind::CrystalCluster: {
      GroundShadow(img, 16, 29.5f, 10, 2.5f);
      Halo(img, 16, 16, 16, Hex("#c090ff"));
      Ramp vio = MakeRamp("#9a6af0"), teal = MakeRamp("#4ac8e0");
      // Paint order gives depth: the two side crystals, then the tall one in the middle, then two
      // short ones in front.
      Crystal(layer, 10, 12, 29, 3, teal);
      Crystal(layer, 22, 10, 29, 3, vio);
      Crystal(layer, 16, 2, 29, 4, vio);
      Crystal(layer, 13, 18, 30, 2.5f, teal);
      Crystal(layer, 20, 20, 30, 2.5f, teal);
      break;
    }
  }
  img.Draw(layer, 0, 0);
  return img;
}

// Follows Tree at 16x16. Seed matters only to the kinds made with Canopy and to Tumbleweed; the
// others are fixed drawings.
Image Bush(BushKind kind, uint32_t seed) {
  Image img(16, 16), layer(16, 16);
  switch (kind) {
    case BushKind::Leafy:
    case BushKind::Berry:
    case BushKind::SnowyBush:
    case BushKind::MossClump: {
      GroundShadow(img, 8, 13.5f, 7, 2);
      Ramp leaf = kind == BushKind::SnowyBush ? MakeRamp("#2f6a50")
                  : kind == BushKind::MossClump ? MakeRamp("#3f8a6a")
                                                : MakeRamp("#44923a");
      if (kind == BushKind::MossClump)
        Canopy(layer, {{5, 11, 4, 3}, {11, 11.5f, 4, 2.8f}, {8, 10, 4.5f, 3.2f}}, leaf, seed);
      else
        Canopy(layer, {{4.5f, 10, 4, 3.8f}, {11.5f, 10, 4, 3.8f}, {8, 7.5f, 5, 4.5f}}, leaf, seed);
      if (kind == BushKind::Berry)
        for (auto [x, y] : {std::pair{5, 9}, {10, 7}, {11, 11}, {7, 12}}) {
          layer.Set(x, y, Hex("#d83040"));
          layer.Set(x, y - 1, Hex("#ff8a90"));
        }
      if (kind == BushKind::SnowyBush)
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x) {
            Rgba c = layer.Get(x, y);
            // Snow goes on pixels near the open top or directly below an outline. Canopy outlines
            // every clump, so each one gets its own cap and not just the bush as a whole. The
            // outline itself is skipped.
            if (c.a && !(c == leaf.outline) && (layer.Get(x, y - 1).a == 0 || layer.Get(x, y - 2).a == 0 || layer.Get(x, y - 1) == leaf.outline))
              layer.Set(x, y, x > 10 ? Hex("#c6d8ea") : Hex("#f4f8fc"));
          }
      if (kind == BushKind::MossClump) {
        layer.Set(6, 8, Hex("#5ff0d0"));
        layer.Set(10, 9, Hex("#5ff0d0"));
      }
      break;
    }
    case BushKind::Fern: {
      GroundShadow(img, 8, 13.5f, 6, 2);
      Ramp leaf = MakeRamp("#3f9a3a");
      for (int i = 0; i < 5; ++i) {
        // Five fronds spread from (8, 14), leaning up to 1.1 radians to either side of straight
        // up.
        float a = -kPi / 2 + (i - 2) * 0.55f;
        float ex = 8 + std::cos(a) * 7, ey = 14 + std::sin(a) * 8;
        layer.Line(8, 14, static_cast<int>(ex), static_cast<int>(ey), leaf.base);
        for (int k = 2; k < 7; k += 2) {
          float px = 8 + std::cos(a) * k, py = 14 + std::sin(a) * k;
          // Leaflets sit 1.5 pixels to each side of the stem, at right angles to it, because
          // (-sin, cos) is perpendicular to (cos, sin). They come at distances 2, 4 and 6 from the
          // root.
          layer.Set(static_cast<int>(px - std::sin(a) * 1.5f), static_cast<int>(py + std::cos(a) * 1.5f), leaf.light);
          layer.Set(static_cast<int>(px + std::sin(a) * 1.5f), static_cast<int>(py - std::cos(a) * 1.5f), leaf.shadow);
        }
      }
      Outline(layer, WithAlpha(leaf.outline, 220));
      break;
    }
    case BushKind::DryShrub:
    case BushKind::FrostShrub: {
      bool frost = kind == BushKind::FrostShrub;
      GroundShadow(img, 8, 13.5f, 6, 2);
      Ramp w = frost ? MakeRamp("#6f86a6") : MakeRamp("#8a7040");
      const int tw[6][4] = {{8, 14, 4, 6}, {8, 14, 12, 5}, {8, 14, 8, 3}, {6, 10, 3, 9}, {10, 10, 13, 9}, {8, 8, 6, 5}};
      for (auto& t : tw) layer.Line(t[0], t[1], t[2], t[3], w.base);
      // The tips have a loop of their own after all twigs are drawn, so no later twig can cover
      // one.
      for (auto& t : tw) layer.Set(t[2], t[3], frost ? Hex("#f4f8fc") : Hex("#a8a040"));
      Outline(layer, WithAlpha(w.outline, 230));
      break;
    }
    case BushKind::SmallCactus: {
      GroundShadow(img, 8, 13.5f, 5, 1.8f);
      Ramp c = MakeRamp("#4f9a4a");
      Capsule(layer, 8, 5, 8, 14, 2.6f, c);
      Capsule(layer, 4, 8, 4, 11, 1.4f, c);
      // The arm's capsule does not touch the body, so this line joins them before the common
      // outline is drawn.
      layer.Line(4, 11, 6, 11, c.base);
      Capsule(layer, 12, 7, 12, 9, 1.4f, c);
      layer.Line(10, 9, 12, 9, c.base);
      Outline(layer, c.outline);
      layer.Set(8, 3, Hex("#f0d040"));
      layer.Set(7, 3, Hex("#f08040"));
      break;
    }
    case BushKind::Tumbleweed: {
      GroundShadow(img, 8, 13.5f, 6, 2);
      Ramp w = MakeRamp("#b08a50");
      for (int i = 0; i < 12; ++i) {
        // Each strand is a chord between two points of an ellipse, 1.5 to 3.5 radians apart, so
        // the strands cross inside and look tangled. Every third one is lighter.
        float a0 = Rand01(i, 0, seed) * 2 * kPi, a1 = a0 + 1.5f + Rand01(i, 1, seed) * 2.f;
        layer.Line(static_cast<int>(8 + std::cos(a0) * 5.5f), static_cast<int>(8.5f + std::sin(a0) * 5),
                   static_cast<int>(8 + std::cos(a1) * 5.5f), static_cast<int>(8.5f + std::sin(a1) * 5), i % 3 ? w.base : w.light);
      }
      Outline(layer, WithAlpha(w.outline, 200));
      break;
    }
    case BushKind::IceShards:
    case BushKind::Crystals: {
      GroundShadow(img, 8, 13.5f, 6, 2);
      Ramp a = kind == BushKind::IceShards ? MakeRamp("#9ad0f4") : MakeRamp("#9a6af0");
      Ramp b2 = kind == BushKind::IceShards ? MakeRamp("#d0ecff") : MakeRamp("#4ac8e0");
      if (kind == BushKind::Crystals) Halo(img, 8, 9, 8, Hex("#c090ff"));
      Crystal(layer, 5, 7, 14, 2, a);
      Crystal(layer, 11, 8, 14, 2, b2);
      Crystal(layer, 8, 3, 14, 2.5f, a);
      break;
    }
    case BushKind::GlowCaps: {
      Halo(img, 8, 10, 8, Hex("#5ff0d0"));
      Ramp cap = MakeRamp("#3fd0b8"), stem = MakeRamp("#d8e4dc");
      for (auto [x, y, r] : {std::tuple{5, 9, 3}, {11, 11, 2}, {8, 6, 2}}) {
        // The large cap has a stem 5 long, the small ones 3. The cap is drawn after the stem and
        // hides its top.
        layer.Line(x, y, x, y + (r == 3 ? 5 : 3), stem.base);
        Image c(16, 16);
        LitEllipse(c, x + 0.5f, static_cast<float>(y), static_cast<float>(r), r * 0.7f, cap);
        // Keeps only the upper half of the cap, down to row y. It works on a separate image so the
        // clearing cannot touch the stems or the caps already drawn.
        c.FillRect(0, y + 1, 16, 16, Rgba{});
        layer.Draw(c, 0, 0);
      }
      Outline(layer, cap.outline);
      break;
    }
  }
  img.Draw(layer, 0, 0);
  return img;
}

}  // namespace tiles
