/*
 * Paints the 32 by 32 pictures for weapons, armour, potions, keys, tickets, currency, resources,
 * rewards and equipment slots, and returns them as lists of name and image. A typical builder
 * starts with two blank images: the sprite goes on the layer, while glows and rings that should
 * lie behind it go straight onto the result, and Finish then outlines the layer and puts it on
 * top. Whatever is painted after Finish therefore stays on top and gets no outline. Long items are
 * laid out along a Diag, worn items in plain pixel coordinates. The slot and reward lists reuse
 * finished pictures by looking up their names, so those names link the lists together.
 */
#include "tools/icons/Items.hpp"

#include <cmath>
#include <functional>
#include <tuple>

#include "tools/icons/IconKit.hpp"

namespace icons {

using namespace tools::world;
using tools::Hex;
using tools::Mix;

namespace {


// The builders place their parts at fixed pixel positions and loop to 32, so another size here
// would not scale the pictures.
Image Blank() { return Image(32, 32); }

// Shades the two long halves of a diagonal item: the upper-left side catches the light.
void SplitShade(Image& layer, const Diag& d, float u0, float u1, float v0, float v1, const Ramp& r) {
  // Positive v points right and down on the picture, so v0 is expected to be negative and v1
  // positive. The two halves meet at v = 0, the axis of the item.
  Poly(layer, d, {{u0, v0}, {u1, v0}, {u1, 0}, {u0, 0}}, r.light);
  Poly(layer, d, {{u0, 0}, {u1, 0}, {u1, v1}, {u0, v1}}, r.base);
}

// Covers the handle from u0 to u1 in the grip colours and puts a round pommel just beyond the
// lower end. For a sword, u0 is -5, so the pommel centre at u -6.2 lands near pixel (4.1, 27.9).
void Grip(Image& layer, const Diag& d, float u0, float u1, const Ramp& grip, const Ramp& metal) {
  SplitShade(layer, d, u0, u1, -1.3f, 1.3f, grip);
  // The dark wrapping marks sit 2 units apart along the axis; from -5 to 0 they fall at -3.5 and
  // -1.5.
  for (float u = u0 + 1.5f; u < u1; u += 2) {
    auto [x, y] = d(u, 0);
    layer.Set(static_cast<int>(x), static_cast<int>(y), grip.shadow);
  }
  auto [px, py] = d(u0 - 1.2f, 0);
  LitEllipse(layer, px, py, 2.f, 2.f, metal);
}

enum class BladeShape { Straight, Broad, Cleaver, Dagger, Rune };

// Builds a blade from the hilt outwards: grip, blade, then guard. length is the u where the
// straight edges end, not where the point lies.
Image Sword(BladeShape shape, const Ramp& blade, const Ramp& guard, const Ramp& grip, float length) {
  Image img = Blank(), layer = Blank();
  Diag d{8.5f, 23.5f};
  float w = shape == BladeShape::Broad ? 2.8f : shape == BladeShape::Dagger ? 1.8f : 2.2f;
  Grip(layer, d, -5, 0, grip, guard);
  if (shape == BladeShape::Cleaver) {
    Poly(layer, d, {{1, -1.6f}, {length, -1.6f}, {length, 0}, {1, 0}}, blade.light);
    // The cleaver has a straight back at v -1.6 and a deep belly down to 6.5 on the lower side.
    // The next polygon brightens only the strip along that cutting edge.
    Poly(layer, d, {{1, 0}, {length, 0}, {length + 1, 6}, {3, 6.5f}, {1, 5}}, blade.base);
    Poly(layer, d, {{2, 5.4f}, {length + 0.5f, 5}, {length + 1, 6}, {3, 6.5f}}, blade.highlight);
    auto [hx, hy] = d(length - 2.5f, 1.8f);
    layer.FillCircle(static_cast<int>(hx), static_cast<int>(hy), 1, blade.outline);
  } else {
    // The point reaches 1.6 half widths beyond length. With length 19 and w 2.2 it ends at u 22.5,
    // near pixel (24.4, 7.6), which still leaves room for the outline and shadow.
    Poly(layer, d, {{1, -w}, {length, -w}, {length + w * 1.6f, 0}, {1, 0}}, blade.light);
    Poly(layer, d, {{1, 0}, {length + w * 1.6f, 0}, {length, w}, {1, w}}, blade.base);
    auto [ax, ay] = d(2.5f, -0.4f);
    auto [bx, by] = d(length - 1, -0.4f);
    layer.Line(static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx), static_cast<int>(by), blade.highlight);
  }
  float gw = shape == BladeShape::Dagger ? 3.5f : 5.f;
  // The guard spans u -0.5 to 1.5 and is painted after the blade, which starts at u 1, so it
  // covers the joint between grip and blade.
  Poly(layer, d, {{-0.5f, -gw}, {1.5f, -gw}, {1.5f, 0}, {-0.5f, 0}}, guard.light);
  Poly(layer, d, {{-0.5f, 0}, {1.5f, 0}, {1.5f, gw}, {-0.5f, gw}}, guard.base);
  if (shape == BladeShape::Dagger) {
    Poly(layer, d, {{1.5f, -gw}, {3.f, -gw - 1.5f}, {2.f, -gw}}, guard.base);
    Poly(layer, d, {{1.5f, gw}, {3.f, gw + 1.5f}, {2.f, gw}}, guard.base);
  }
  if (shape == BladeShape::Rune) {
    // One glowing pixel every 3 units, stopping before the point: a length of 19 gives marks at 4,
    // 7, 10, 13 and 16.
    for (float u = 4; u < length - 2; u += 3) {
      auto [rx, ry] = d(u, 0.4f);
      layer.Set(static_cast<int>(rx), static_cast<int>(ry), Hex("#7ff0ff"));
    }
    // The glow goes onto img and not onto the layer, so that it lies behind the blade and Finish
    // does not draw an outline around it.
    Glow(img, 18, 14, 14, Hex("#60d0ff"), 0.35f);
  }
  Finish(img, layer);
  return img;
}

Image Axe() {
  Image img = Blank(), layer = Blank();
  Diag d{7.5f, 24.5f};
  Ramp wood = MakeRamp("#8a5a34"), steel = MakeRamp("#9aa2b0");
  SplitShade(layer, d, -5, 25, -1.3f, 1.3f, wood);
  // A bearded double-bit head: the wide bit on the upper-left, a smaller one behind.
  Poly(layer, d, {{15, -1}, {12, -5}, {11, -10}, {16, -8}, {21, -10}, {22, -5}, {20, -1}}, steel.base);
  // A thin strip along the outer edge of the wide bit, following the same corner points as the
  // polygon above, so both must be moved together.
  Poly(layer, d, {{11.5f, -8.5f}, {11, -10}, {16, -8}, {21, -10}, {21.6f, -8}}, steel.highlight);
  Poly(layer, d, {{15.5f, 1}, {14.5f, 4.5f}, {20, 4.5f}, {19.5f, 1}}, steel.shadow);
  // The dark socket comes last because it hides the seams where the shaft and both bits meet.
  Poly(layer, d, {{14.5f, -1.6f}, {20.5f, -1.6f}, {20.5f, 1.6f}, {14.5f, 1.6f}}, MakeRamp("#5a5a68").base);
  Finish(img, layer);
  return img;
}

Image Hammer() {
  Image img = Blank(), layer = Blank();
  Diag d{7.5f, 24.5f};
  Ramp wood = MakeRamp("#7a4e2e"), iron = MakeRamp("#8a909c");
  SplitShade(layer, d, -5, 22, -1.3f, 1.3f, wood);
  Poly(layer, d, {{15, -7}, {23, -7}, {23, 0}, {15, 0}}, iron.light);
  Poly(layer, d, {{15, 0}, {23, 0}, {23, 7}, {15, 7}}, iron.base);
  // The gold band is half a unit longer than the head on both sides, so it stands out slightly
  // from the silhouette.
  Poly(layer, d, {{18, -7.5f}, {20, -7.5f}, {20, 7.5f}, {18, 7.5f}}, MakeRamp("#c89a40").base);
  Finish(img, layer);
  return img;
}

Image Club() {
  Image img = Blank(), layer = Blank();
  Diag d{7.5f, 24.5f};
  Ramp wood = MakeRamp("#9a6a3e");
  // The club widens from a half width of 1.4 at the handle to 4 at u 20 and then narrows to a
  // blunt end. The light and dark halves share the axis points so that no gap opens between them.
  Poly(layer, d, {{-5, -1.4f}, {20, -4}, {24, -2.5f}, {24.5f, 0}, {-5, 0}}, wood.light);
  Poly(layer, d, {{-5, 0}, {24.5f, 0}, {24, 2.5f}, {20, 4}, {-5, 1.4f}}, wood.base);
  // Studs as positions along and across the club. Only the first pair names its type and the
  // others take theirs from it, so it has to stay spelled out.
  for (auto [u, v] : {std::pair{12.f, -2.f}, {16.f, 2.f}, {19.f, -2.5f}, {21.f, 2.f}, {9.f, 1.5f}}) {
    auto [x, y] = d(u, v);
    layer.Set(static_cast<int>(x), static_cast<int>(y), Hex("#d0d4dc"));
  }
  Finish(img, layer);
  return img;
}

// A bow: the limb bulges towards the top-right corner, the string runs along the other diagonal.
Image Bow(const Ramp& wood, float bulge, bool recurve, bool arrow, Rgba grip) {
  Image img = Blank(), layer = Blank();
  const float x0 = 6, y0 = 6, x2 = 26, y2 = 26;
  // This is the control point of a quadratic curve, not a point on the limb: the middle of the
  // limb moves out by only half of bulge. With bulge 13 the control point is (29, 3) and the limb
  // passes through (22.5, 9.5).
  const float cx = 16 + bulge, cy = 16 - bulge;
  auto bez = [&](float t) {
    float a = (1 - t) * (1 - t), b = 2 * (1 - t) * t, c = t * t;
    return std::pair{a * x0 + b * cx + c * x2, a * y0 + b * cy + c * y2};
  };
  // The string and the arrow are painted first, so the limb and its grip lie over them where they
  // cross.
  layer.Line(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x2), static_cast<int>(y2), Hex("#e8e0d0"));
  if (arrow) Arrow(layer, 5, 27, 27, 5, Hex("#8a6a4a"), Hex("#c8ccd4"), Hex("#e04848"));
  // The limb gets an image of its own because the shading below finds its edges by looking for
  // empty neighbours; string or arrow pixels next to it would hide those edges.
  Image limb = Blank();
  for (int i = 0; i < 40; ++i) {
    auto [ax, ay] = bez(i / 40.f);
    auto [bx, by] = bez((i + 1) / 40.f);
    float t = std::abs(i / 40.f - 0.5f) * 2;
    // t is 0 in the middle and 1 at the tips, so the limb narrows from 3.4 to 1.8 pixels.
    ThickLine(limb, ax, ay, bx, by, 3.4f - 1.6f * t, wood.base);
  }
  // A limb pixel with nothing to its upper left is lit, otherwise one with nothing to its lower
  // right is shaded. Only colours change, not which pixels are filled, so editing in place does
  // not disturb later tests.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (limb.Get(x, y).a && limb.Get(x - 1, y - 1).a == 0) limb.Set(x, y, wood.light);
      else if (limb.Get(x, y).a && limb.Get(x + 1, y + 1).a == 0) limb.Set(x, y, wood.shadow);
  auto [mx, my] = bez(0.5f);
  // Grip and recurved tips are added after the edge shading, so they keep their flat colours.
  limb.FillCircle(static_cast<int>(mx), static_cast<int>(my), 2, grip);
  if (recurve) {
    ThickLine(limb, x0, y0, x0 - 2, y0 + 3, 1.6f, wood.base);
    ThickLine(limb, x2, y2, x2 + 3, y2 - 2, 1.6f, wood.base);
  }
  layer.Draw(limb, 0, 0);
  Finish(img, layer);
  return img;
}

enum class StaffHead { Leaf, Gem, Orb, Crescent, Crook };

// The butt of the staff is the origin of the Diag, and the head sits 2 units past length. For
// length 19 that is u 21, near pixel (21.3, 10.7). Each head goes into top and its glow into img,
// so the glow stays behind the sprite.
Image Staff(StaffHead head, const Ramp& shaft, float length, Rgba magic) {
  Image img = Blank(), layer = Blank();
  Diag d{6.5f, 25.5f};
  SplitShade(layer, d, 0, length, -1.1f, 1.1f, shaft);
  auto [hx, hy] = d(length + 2, 0);
  Image top = Blank();
  switch (head) {
    case StaffHead::Leaf: {
      Ramp leaf = MakeRamp("#4fa83a");
      // The three leaves are placed relative to the end of the shaft, on both sides of it, and the
      // glowing bud is painted after them so that it stays whole.
      for (auto [u, v] : {std::pair{-3.f, -4.f}, {0.f, 4.f}, {-6.f, 3.f}}) {
        auto [lx, ly] = d(length + u, v);
        LitEllipse(top, lx, ly, 2.6f, 1.8f, leaf);
      }
      Glow(img, hx, hy, 8, magic, 0.5f);
      LitEllipse(top, hx, hy, 2.5f, 2.5f, MakeRamp(magic));
      break;
    }
    case StaffHead::Gem: {
      Glow(img, hx, hy, 9, magic, 0.6f);
      Crystal(top, hx, hy - 4, hy + 3, 2.2f, MakeRamp(magic));
      break;
    }
    case StaffHead::Orb: {
      Ramp wood = shaft;
      auto [ax, ay] = d(length - 1, -3.5f);
      auto [bx, by] = d(length + 4, -3.f);
      auto [cx2, cy2] = d(length + 5.5f, 2.f);
      // Two strokes form a wooden claw around the head; the orb is painted over them, so only the
      // parts outside its radius of 3 remain visible.
      ThickLine(top, ax, ay, bx, by, 1.8f, wood.base);
      ThickLine(top, bx, by, cx2, cy2, 1.6f, wood.base);
      Glow(img, hx, hy, 10, magic, 0.6f);
      LitEllipse(top, hx, hy, 3.f, 3.f, MakeRamp(magic), 0.2f);
      break;
    }
    case StaffHead::Crescent: {
      Ramp metal = MakeRamp("#c8ccd8");
      Ring(top, hx, hy, 4.5f, 2.f, metal.light);
      // A transparent disc shifted to the upper right cuts the ring open into a crescent. It is
      // applied to top before the shaft is joined, so it cannot cut into the shaft.
      top.FillCircle(static_cast<int>(hx + 2), static_cast<int>(hy - 2), 3, Rgba{});
      Glow(img, hx, hy, 9, magic, 0.5f);
      LitEllipse(top, hx - 0.5f, hy + 0.5f, 2.f, 2.f, MakeRamp(magic), 0.2f);
      break;
    }
    case StaffHead::Crook: {
      Ramp gold = MakeRamp("#e8b838");
      Swirl(top, hx - 1, hy + 1, 5.f, 0.85f, gold.light, 2.2f);
      auto [sx, sy] = d(length - 2, 0);
      top.FillCircle(static_cast<int>(sx), static_cast<int>(sy), 2, gold.base);
      Glow(img, hx, hy, 9, magic, 0.4f);
      break;
    }
  }
  // Shaft and head are joined before Finish, so they get one common outline instead of a dark line
  // between them.
  layer.Draw(top, 0, 0);
  Finish(img, layer);
  return img;
}

// ---------------------------------------------------------------- wearables

enum class Garment { Tunic, Robe, Plate, Overalls, Vest };

// Paints a body garment in a fixed order: silhouette, edge shading, neck opening, the parts
// special to the garment, belt, then detail. detail may be null; otherwise it paints on the
// unfinished layer, so its marks cover the belt and still take part in the outline.
Image Torso(Garment g, const Ramp& main, const Ramp& trim, const std::function<void(Image&)>& detail) {
  Image img = Blank(), layer = Blank();
  Points body;
  if (g == Garment::Robe)
    body = {{12, 5}, {20, 5}, {25, 8}, {29, 17}, {25, 18}, {23, 13}, {26, 30}, {6, 30}, {9, 13}, {7, 18}, {3, 17}, {7, 8}};
  else
    body = {{12, 5}, {20, 5}, {25, 7}, {28, 16}, {24, 17}, {22, 12}, {23, 27}, {9, 27}, {10, 12}, {8, 17}, {4, 16}, {7, 7}};
  FillPolygon(layer, body, main.base);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (layer.Get(x, y).a == 0) continue;
      // A pixel counts as an edge when the one two columns further out is empty, which gives
      // strips up to two pixels wide. The limits on x keep the light on the left side and the
      // shadow on the right.
      if (x < 12 && layer.Get(x - 2, y).a == 0) layer.Set(x, y, main.light);
      if (x > 20 && layer.Get(x + 2, y).a == 0) layer.Set(x, y, main.shadow);
      if (g == Garment::Robe && y > 20 && (x == 13 || x == 19)) layer.Set(x, y, main.shadow);
    }
  FillPolygon(layer, {{13, 5}, {19, 5}, {16, 9}}, Mix(main.outline, Ink(), 0.5f));
  if (g == Garment::Plate) {
    // Each dark seam has a bright line directly below it: 12 and 13, 15 and 16, and so on. The
    // second line is one pixel shorter at both ends.
    for (int y = 12; y < 26; y += 3) layer.Line(10, y, 22, y, main.shadow);
    for (int y = 13; y < 26; y += 3) layer.Line(11, y, 21, y, main.highlight);
    // The shoulder plates follow the seams so that they lie over their ends. The strips of trim
    // below reach under the hem at row 27.
    LitEllipse(layer, 8, 9, 4, 3.2f, main);
    LitEllipse(layer, 24, 9, 4, 3.2f, main);
    for (int x = 10; x < 23; x += 3) layer.FillRect(x, 25, 2, 4, trim.base);
  }
  if (g == Garment::Overalls) {
    // The bib and its straps replace the body colour, so trim is the colour of the overalls here
    // and main that of the shirt underneath.
    layer.FillRect(11, 14, 10, 13, trim.base);
    layer.FillRect(12, 5, 2, 10, trim.base);
    layer.FillRect(18, 5, 2, 10, trim.base);
    layer.Set(12, 15, Hex("#f0d040"));
    layer.Set(19, 15, Hex("#f0d040"));
  }
  if (g == Garment::Vest) {
    // Two front panels leave columns 15 to 17 of the shirt partly open. The right one uses the
    // darker shade to match the light from the left.
    FillPolygon(layer, {{12, 6}, {15, 10}, {15, 27}, {9, 27}, {10, 12}}, trim.base);
    FillPolygon(layer, {{20, 6}, {17, 10}, {17, 27}, {23, 27}, {22, 12}}, trim.shadow);
  }
  if (g == Garment::Tunic || g == Garment::Robe || g == Garment::Vest) {
    // The belt sits two rows higher on a robe, at its narrower waist.
    int belt = g == Garment::Robe ? 17 : 19;
    layer.FillRect(10, belt, 13, 2, trim.base);
    layer.Line(10, belt, 22, belt, trim.light);
    layer.FillRect(15, belt, 2, 2, Hex("#e8c040"));
  }
  if (detail) detail(layer);
  Finish(img, layer);
  return img;
}

// The name picks the drawing. A name that none of the tests match ends in the last branch and gets
// the iron mask, with no error, so a new helmet needs a branch of its own.
Image Helm(const std::string& kind) {
  Image img = Blank(), layer = Blank();
  if (kind == "WizardHat") {
    Ramp cloth = MakeRamp("#3a3a9a");
    FillPolygon(layer, {{16, 2}, {22, 20}, {10, 20}}, cloth.base);
    FillPolygon(layer, {{16, 2}, {10, 20}, {14, 20}}, cloth.light);
    FillPolygon(layer, {{3, 21}, {29, 21}, {26, 25}, {6, 25}}, cloth.shadow);
    layer.FillRect(10, 18, 13, 3, Hex("#e0b040"));
    Star(layer, 17, 11, 3, 1, 4, Hex("#f0e070"));
  } else if (kind == "MilitiamanHelmet" || kind == "HornsHelmet" || kind == "CaptainHelmet" || kind == "IronHelmet" ||
             kind == "KnightHelmet") {
    bool captain = kind == "CaptainHelmet";
    Ramp metal = captain                  ? MakeRamp("#2f3f6a")
                 : kind == "IronHelmet"   ? MakeRamp("#80868f")
                 : kind == "KnightHelmet" ? MakeRamp("#c8ccd8")
                                          : MakeRamp("#9aa2b0");
    // The horns come before the dome, so their inner ends disappear behind it.
    if (kind == "HornsHelmet") {
      Ramp horn = MakeRamp("#e8dcc0");
      FillPolygon(layer, {{9, 16}, {4, 13}, {2, 5}, {6, 10}, {10, 12}}, horn.base);
      FillPolygon(layer, {{23, 16}, {28, 13}, {30, 5}, {26, 10}, {22, 12}}, horn.shadow);
      layer.Line(3, 6, 5, 11, horn.highlight);
    }
    LitEllipse(layer, 16, 17, 9, 9, metal);
    // Clears everything from row 17 down, which leaves the upper half of the ball as a dome. The
    // face parts have to be painted after this or they would be erased with it.
    layer.FillRect(4, 17, 25, 12, Rgba{});
    if (kind == "IronHelmet") {
      layer.FillRect(5, 17, 23, 3, metal.shadow);
      layer.FillRect(15, 17, 3, 9, metal.light);
      layer.FillRect(6, 20, 3, 7, metal.base);
      layer.FillRect(24, 20, 3, 7, metal.shadow);
      layer.Line(16, 8, 16, 16, metal.highlight);
    } else if (kind == "KnightHelmet") {
      // The closed visor starts one row above the cut and so overlaps the dome without a gap. The
      // dark slit and breathing holes are painted on top of it.
      layer.FillRect(7, 16, 19, 12, metal.base);
      layer.FillRect(7, 16, 6, 12, metal.light);
      layer.FillRect(9, 19, 15, 2, Hex("#1a1424"));
      for (int x = 11; x < 23; x += 3) layer.Set(x, 24, Hex("#1a1424"));
      ThickLine(layer, 16, 8, 16, 2, 2.f, Hex("#c83a3a"));
    } else if (kind == "MilitiamanHelmet") {
      layer.FillRect(3, 17, 26, 3, metal.light);
      layer.Line(3, 19, 28, 19, metal.shadow);
      layer.Line(16, 8, 16, 16, metal.highlight);
    } else if (captain) {
      // The brim is wider than the dome, and its gold line goes on its upper edge. The plume has a
      // thin bright stroke inside a thicker one.
      FillPolygon(layer, {{2, 18}, {30, 18}, {26, 21}, {6, 21}}, metal.base);
      layer.Line(3, 18, 29, 18, Hex("#e8c040"));
      Ramp plume = MakeRamp("#e8e0d0");
      ThickLine(layer, 19, 10, 27, 3, 2.5f, plume.base);
      ThickLine(layer, 20, 10, 26, 5, 1.f, plume.light);
      layer.FillCircle(16, 13, 2, Hex("#e8c040"));
    } else {
      // Of the five metal helmets only HornsHelmet gets this far. Brow band, nose guard and cheek
      // edges frame two dark openings.
      layer.FillRect(6, 16, 21, 3, metal.shadow);
      layer.FillRect(15, 16, 3, 10, metal.base);
      layer.FillRect(7, 19, 8, 7, Hex("#1a1424"));
      layer.FillRect(18, 19, 8, 7, Hex("#1a1424"));
      layer.FillRect(6, 19, 1, 8, metal.light);
      layer.FillRect(26, 19, 1, 8, metal.shadow);
    }
  } else if (kind == "ArcherHood" || kind == "ClericHood") {
    bool cleric = kind == "ClericHood";
    Ramp cloth = cleric ? MakeRamp("#e8e4f0") : MakeRamp("#4f8a3a");
    FillPolygon(layer, {{16, 3}, {24, 9}, {26, 20}, {24, 28}, {8, 28}, {6, 20}, {8, 9}}, cloth.base);
    FillPolygon(layer, {{16, 3}, {8, 9}, {6, 20}, {8, 28}, {12, 28}, {11, 12}}, cloth.light);
    // The dark oval is the opening for the face. The two eye pixels further down are painted after
    // it, otherwise they would be covered.
    layer.FillEllipse(16, 19, 6, 7, Hex("#2a1e30"));
    layer.FillRect(10, 26, 13, 3, cloth.shadow);
    if (cleric) {
      layer.Line(8, 28, 24, 28, Hex("#e8c040"));
      // Integer division bends the gold trim inwards by one pixel: rows 12 to 19 use columns 9 and
      // 23, rows 20 to 26 use 10 and 22.
      for (int y = 12; y < 27; ++y) {
        layer.Set(9 + (y - 12) / 8, y, Hex("#e8c040"));
        layer.Set(23 - (y - 12) / 8, y, Hex("#e8c040"));
      }
    }
    layer.Set(13, 19, Hex("#f0e0a0"));
    layer.Set(19, 19, Hex("#f0e0a0"));
  } else if (kind == "BanditBandana") {
    Ramp cloth = MakeRamp("#c83038");
    LitEllipse(layer, 16, 17, 10, 9, cloth);
    // As with the metal helmets, the lower part of the ball is cleared before the band and the
    // knotted ends are added.
    layer.FillRect(4, 18, 25, 12, Rgba{});
    layer.FillRect(6, 16, 21, 3, cloth.shadow);
    // The dots alternate between rows 11 and 12, at columns 10, 14, 18 and 22.
    for (int i = 0; i < 4; ++i) layer.Set(10 + i * 4, 11 + (i % 2), Hex("#f0e0d0"));
    ThickLine(layer, 25, 17, 29, 24, 2.2f, cloth.base);
    ThickLine(layer, 25, 17, 27, 26, 1.8f, cloth.shadow);
  } else if (kind == "BanditPatch") {
    Ramp leather = MakeRamp("#3a2a2a");
    // The strap goes first, so the patch covers its middle.
    ThickLine(layer, 3, 10, 29, 18, 1.6f, leather.base);
    LitEllipse(layer, 12, 15, 5.5f, 4.5f, leather);
    layer.Set(10, 13, leather.highlight);
  } else if (kind == "ChumMask") {
    Ramp cloth = MakeRamp("#8a7e6a");
    FillPolygon(layer, {{5, 12}, {27, 12}, {25, 24}, {16, 29}, {7, 24}}, cloth.base);
    FillPolygon(layer, {{5, 12}, {16, 12}, {16, 29}, {7, 24}}, cloth.light);
    layer.FillRect(9, 14, 5, 3, Ink());
    layer.FillRect(18, 14, 5, 3, Ink());
    for (int x = 9; x < 24; x += 3) layer.Set(x, 22, cloth.shadow);
  } else {  // IronMask
    Ramp iron = MakeRamp("#8a909c");
    LitEllipse(layer, 16, 16, 10, 12, iron);
    layer.FillRect(8, 13, 6, 2, Ink());
    layer.FillRect(18, 13, 6, 2, Ink());
    layer.Line(16, 10, 16, 24, iron.shadow);
    for (auto [x, y] : {std::pair{9, 9}, {23, 9}, {9, 23}, {23, 23}}) layer.Set(x, y, iron.highlight);
    for (int x = 12; x < 21; x += 2) layer.Set(x, 21, Ink());
  }
  Finish(img, layer);
  return img;
}

// Works like Helm: the name picks the drawing, and an unmatched name gets the spiked shield.
Image ShieldIcon(const std::string& kind) {
  Image img = Blank(), layer = Blank();
  if (kind == "WoodenBuckler") {
    Ramp wood = MakeRamp("#a06a3a"), iron = MakeRamp("#8a909c");
    LitEllipse(layer, 16, 16, 12, 12, iron);
    LitEllipse(layer, 16, 16, 10, 10, wood);
    // The plank lines run past the wood onto the iron rim. The loop below repaints the ring
    // between 10.2 and 12.5 pixels from the centre, bright where x + y is under 32 and dark
    // elsewhere. Pixel (8, 7) is 11.3 from the centre with a sum of 15, so it turns from plank
    // shadow to light iron.
    for (int x = 8; x < 25; x += 4) layer.Line(x, 7, x, 25, wood.shadow);
    Image mask = layer;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (std::hypot(x + 0.5f - 16, y + 0.5f - 16) > 10.2f && std::hypot(x + 0.5f - 16, y + 0.5f - 16) <= 12.5f)
          layer.Set(x, y, mask.Get(x, y).a ? (x + y < 32 ? iron.light : iron.shadow) : Rgba{});
    LitEllipse(layer, 16, 16, 3.5f, 3.5f, iron, 0.2f);
  } else if (kind == "IronShield") {
    ShieldShape(layer, 16, 4, 11, 25, MakeRamp("#9aa2b0"), MakeRamp("#5a6070"));
    layer.FillRect(15, 8, 3, 16, Hex("#c83a3a"));
    layer.FillRect(10, 12, 13, 3, Hex("#c83a3a"));
  } else if (kind == "KiteShield") {
    ShieldShape(layer, 16, 3, 10, 27, MakeRamp("#e8e4e0"), MakeRamp("#c8a040"));
    // Covers the right half of the face with blue, along the same centre line that divides light
    // from base colour in the plain shield.
    FillPolygon(layer, {{16, 5}, {24, 5}, {24, 14}, {16, 28}}, Hex("#3a5aa8"));
    layer.FillCircle(16, 13, 2, Hex("#f0d040"));
  } else {  // SpikedShield
    Ramp face = MakeRamp("#5a3a3a"), rim = MakeRamp("#8a909c");
    LitEllipse(layer, 16, 16, 12, 12, rim);
    LitEllipse(layer, 16, 16, 9.5f, 9.5f, face);
    // The pairs are the tips of the spikes. Each stroke starts at 70 percent of the way from the
    // centre, so the one ending at (16, 1) begins at (16, 5.5), inside the rim, and leaves no gap.
    for (auto [x, y] : {std::pair{16, 1}, {16, 31}, {1, 16}, {31, 16}, {6, 6}, {26, 6}, {6, 26}, {26, 26}})
      ThickLine(layer, 16 + (x - 16) * 0.7f, 16 + (y - 16) * 0.7f, x, y, 1.2f, rim.highlight);
    Star(layer, 16, 16, 4, 2, 4, Hex("#e8c040"));
  }
  Finish(img, layer);
  return img;
}

Image Cape(const Ramp& cloth, Rgba clasp, bool fur) {
  Image img = Blank(), layer = Blank();
  FillPolygon(layer, {{11, 5}, {21, 5}, {24, 12}, {28, 28}, {22, 29}, {16, 28}, {10, 29}, {4, 28}, {8, 12}}, cloth.base);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      if (layer.Get(x, y).a == 0) continue;
      // Folds are fixed columns below the shoulders, shaded or lit. The hem test is separate and
      // comes second, so rows from 27 down are dark even where a lit fold runs through them.
      if (y > 10 && (x == 11 || x == 12 || x == 20)) layer.Set(x, y, cloth.shadow);
      else if (y > 10 && (x == 9 || x == 16 || x == 17)) layer.Set(x, y, cloth.light);
      if (y >= 27) layer.Set(x, y, cloth.shadow);
    }
  if (fur) {
    Ramp f = MakeRamp("#f0ece4");
    // Rows 4 to 6 of the collar are solid. In row 7 each third pixel is left out, for example x 11
    // since 11 + 7 is 18, which makes the lower edge of the fur ragged.
    for (int x = 9; x < 24; ++x)
      for (int y = 4; y < 8; ++y)
        if ((x + y) % 3 || y < 7) layer.Set(x, y, y < 6 ? f.light : f.base);
  } else {
    layer.FillRect(10, 4, 12, 3, cloth.light);
  }
  LitEllipse(layer, 16, 7, 2, 2, MakeRamp(clasp));
  Finish(img, layer);
  return img;
}

// The name picks the drawing, and an unmatched name gets the sheathed sword.
Image BackPiece(const std::string& kind) {
  Image img = Blank(), layer = Blank();
  if (kind == "LeatherQuiver") {
    Diag d{9, 26};
    Ramp leather = MakeRamp("#8a5430");
    // The arrows come first: their shafts begin at u 14 while the quiver ends at 15, so the quiver
    // painted next hides the lower ends.
    for (float v : {-2.f, 0.5f, 3.f}) {
      auto [ax, ay] = d(14, v);
      auto [bx, by] = d(22, v);
      layer.Line(static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx), static_cast<int>(by), Hex("#c8a878"));
      FillPolygon(layer, d.Map({{21, v - 1.5f}, {24, v}, {21, v + 1.5f}}), Hex("#e04848"));
    }
    SplitShade(layer, d, -2, 15, -4, 4, leather);
    Poly(layer, d, {{12, -4.5f}, {15, -4.5f}, {15, 4.5f}, {12, 4.5f}}, leather.shadow);
    Poly(layer, d, {{4, -4.2f}, {5.5f, -4.2f}, {5.5f, 4.2f}, {4, 4.2f}}, Hex("#c89a40"));
  } else if (kind == "SmallBackpack") {
    Ramp bag = MakeRamp("#9a6a3a");
    LitEllipse(layer, 16, 18, 10, 10, bag);
    // Cuts off the bottom of the ball; the rectangle after it fills up to row 26 again and gives
    // the pack a flat base. The flap and buckle then cover the upper edge of that rectangle.
    layer.FillRect(5, 26, 23, 4, Rgba{});
    layer.FillRect(6, 18, 21, 9, bag.base);
    layer.FillRect(6, 18, 6, 9, bag.light);
    FillPolygon(layer, {{7, 12}, {25, 12}, {23, 19}, {9, 19}}, bag.shadow);
    layer.FillRect(15, 17, 3, 4, Hex("#e8c040"));
    layer.Line(10, 21, 10, 26, bag.shadow);
    layer.Line(22, 21, 22, 26, bag.shadow);
  } else if (kind == "TravelBackpack") {
    Ramp bag = MakeRamp("#6a7a3a"), roll = MakeRamp("#b8884a");
    layer.FillRect(7, 9, 19, 20, bag.base);
    layer.FillRect(7, 9, 6, 20, bag.light);
    layer.FillRect(7, 27, 19, 2, bag.shadow);
    LitEllipse(layer, 16, 7, 9, 3, roll);
    layer.FillRect(10, 16, 13, 6, bag.shadow);
    layer.FillRect(15, 15, 3, 3, Hex("#e8c040"));
    // The straps are painted last because they run over both the bedroll and the bag.
    layer.Line(9, 5, 9, 28, Hex("#4a3020"));
    layer.Line(23, 5, 23, 28, Hex("#4a3020"));
  } else {  // BackSword: a sword in its sheath
    Diag d{8.5f, 23.5f};
    Ramp sheath = MakeRamp("#5a3a5a"), gold = MakeRamp("#e0b040");
    Grip(layer, d, -5, 0, MakeRamp("#6a4428"), gold);
    SplitShade(layer, d, -0.5f, 1.5f, -4.5f, 4.5f, gold);
    // The sheath begins where the guard ends, at u 1.5, and takes the place of a blade. The gold
    // tip and band go on afterwards and are as wide as the sheath or slightly wider, so they wrap
    // it completely.
    SplitShade(layer, d, 1.5f, 22, -2.6f, 2.6f, sheath);
    Poly(layer, d, {{20, -2.6f}, {22, -2.6f}, {23.5f, 0}, {22, 2.6f}, {20, 2.6f}}, gold.base);
    Poly(layer, d, {{9, -2.8f}, {10.5f, -2.8f}, {10.5f, 2.8f}, {9, 2.8f}}, gold.light);
  }
  Finish(img, layer);
  return img;
}

}  // namespace

// Each entry differs only in shape, colours and size. The names are lookup keys: SlotIcons
// searches this list for LongSword and shows an empty picture if it is renamed.
std::vector<NamedIcon> WeaponIcons() {
  Ramp steel = MakeRamp("#b8c0cc"), iron = MakeRamp("#9aa0aa"), gold = MakeRamp("#e0b040"), bronze = MakeRamp("#b87a3a");
  Ramp leather = MakeRamp("#6a4428");
  std::vector<NamedIcon> v;
  v.push_back({"IronSword", Sword(BladeShape::Straight, iron, bronze, leather, 16)});
  v.push_back({"LongSword", Sword(BladeShape::Straight, steel, gold, leather, 19)});
  v.push_back({"RuneBlade", Sword(BladeShape::Rune, MakeRamp("#a8d8f0"), MakeRamp("#7a5ad0"), MakeRamp("#2a2a4a"), 19)});
  v.push_back({"Butcher", Sword(BladeShape::Cleaver, steel, iron, leather, 15)});
  v.push_back({"MarderDagger", Sword(BladeShape::Dagger, steel, gold, MakeRamp("#3a2a3a"), 10)});
  v.push_back({"BattleAxe", Axe()});
  v.push_back({"BattleHammer", Hammer()});
  v.push_back({"WoodenClub", Club()});
  v.push_back({"ShortBow", Bow(MakeRamp("#a87040"), 8, false, false, Hex("#6a4428"))});
  v.push_back({"BattleBow", Bow(MakeRamp("#8a5430"), 11, false, true, Hex("#c83a3a"))});
  v.push_back({"LongBow", Bow(MakeRamp("#b8884a"), 13, false, false, Hex("#4f7a3a"))});
  v.push_back({"CurvedBow", Bow(MakeRamp("#6a4a6a"), 10, true, false, Hex("#e0b040"))});
  v.push_back({"ApprenticeWand", Staff(StaffHead::Gem, MakeRamp("#b08a5a"), 11, Hex("#70d0ff"))});
  v.push_back({"NatureWand", Staff(StaffHead::Leaf, MakeRamp("#8a6a3e"), 15, Hex("#8af060"))});
  v.push_back({"RedStick", Staff(StaffHead::Gem, MakeRamp("#8a3a2a"), 12, Hex("#ff4a3a"))});
  v.push_back({"ElderStaff", Staff(StaffHead::Orb, MakeRamp("#7a5a3a"), 19, Hex("#5ab0ff"))});
  v.push_back({"ArchStaff", Staff(StaffHead::Crescent, MakeRamp("#5a5a6a"), 19, Hex("#c070ff"))});
  v.push_back({"BishopStaff", Staff(StaffHead::Crook, MakeRamp("#e8e0d0"), 18, Hex("#fff0a0"))});
  return v;
}

std::vector<NamedIcon> ArmourIcons() {
  std::vector<NamedIcon> v;
  auto skull = [](Image& l) { Skull(l, 16, 14, 2.5f); };
  v.push_back({"DeathRobe", Torso(Garment::Robe, MakeRamp("#2a2434"), MakeRamp("#7a3ab0"), skull)});
  v.push_back({"FireWizardRobe", Torso(Garment::Robe, MakeRamp("#c8402a"), MakeRamp("#e8b040"), [](Image& l) {
                 // Small flames along the hem: an orange pixel in row 28 with a paler one up and
                 // to the right of it, repeated every 3 columns from 8 to 23.
                 for (int x = 8; x < 25; x += 3) {
                   l.Set(x, 28, Hex("#ffb040"));
                   l.Set(x + 1, 27, Hex("#ffe080"));
                 }
               })});
  v.push_back({"PumpkinOveralls", Torso(Garment::Overalls, MakeRamp("#e8e0c8"), MakeRamp("#e07a20"), nullptr)});
  v.push_back({"ThiefTunic", Torso(Garment::Tunic, MakeRamp("#4a4a5a"), MakeRamp("#2a2a34"), nullptr)});
  v.push_back({"LegionaryArmor", Torso(Garment::Plate, MakeRamp("#b8a070"), MakeRamp("#b83038"), nullptr)});
  v.push_back({"NecromancerRobe", Torso(Garment::Robe, MakeRamp("#4a2a5a"), MakeRamp("#5ac870"), [](Image& l) {
                 l.Line(16, 9, 16, 26, Hex("#5ac870"));
               })});
  v.push_back({"LeatherArmor", Torso(Garment::Tunic, MakeRamp("#9a6a3a"), MakeRamp("#5a3a20"), [](Image& l) {
                 l.FillRect(9, 18, 15, 2, Hex("#3a2418"));
                 l.FillRect(15, 18, 3, 2, Hex("#c8a040"));
               })});
  v.push_back({"IronArmor", Torso(Garment::Plate, MakeRamp("#8a909c"), MakeRamp("#5a6070"), nullptr)});
  v.push_back({"KnightArmor", Torso(Garment::Plate, MakeRamp("#c8ccd8"), MakeRamp("#3a5aa8"), [](Image& l) {
                 l.FillRect(15, 10, 3, 10, Hex("#3a5aa8"));
               })});
  v.push_back({"ArcherTunic", Torso(Garment::Tunic, MakeRamp("#4f8a3a"), MakeRamp("#7a4e2e"), nullptr)});
  v.push_back({"BanditTunic", Torso(Garment::Vest, MakeRamp("#c8b8a0"), MakeRamp("#7a4e2e"), [](Image& l) {
                 l.FillRect(12, 6, 8, 3, Hex("#c83038"));
               })});
  v.push_back({"PirateCostume", Torso(Garment::Vest, MakeRamp("#ece4d8"), MakeRamp("#a82a30"), [](Image& l) {
                 l.FillRect(9, 20, 15, 2, Hex("#2a2a30"));
                 l.FillRect(15, 20, 3, 2, Hex("#e8c040"));
               })});
  v.push_back({"ClericRobe", Torso(Garment::Robe, MakeRamp("#ece8f4"), MakeRamp("#e0b040"), [](Image& l) {
                 l.FillRect(15, 10, 3, 7, Hex("#e0b040"));
                 l.FillRect(13, 12, 7, 2, Hex("#e0b040"));
               })});
  // One string serves as both icon name and drawing choice, so it has to match the comparison in
  // Helm exactly; a misspelt name would yield an iron mask under that name. The shield and back
  // loops below work the same way.
  for (const char* h : {"CaptainHelmet", "HornsHelmet", "BanditPatch", "ArcherHood", "MilitiamanHelmet", "BanditBandana",
                        "ClericHood", "ChumMask", "IronMask", "IronHelmet", "KnightHelmet", "WizardHat"})
    v.push_back({h, Helm(h)});
  for (const char* s : {"WoodenBuckler", "IronShield", "KiteShield", "SpikedShield"}) v.push_back({s, ShieldIcon(s)});
  v.push_back({"Cape_Red", Cape(MakeRamp("#b8303a"), Hex("#e0b040"), false)});
  v.push_back({"Cape_Blue", Cape(MakeRamp("#3a5aa8"), Hex("#c8ccd8"), false)});
  v.push_back({"Cape_Green", Cape(MakeRamp("#3f7a3a"), Hex("#b87a3a"), false)});
  v.push_back({"Cape_Royal", Cape(MakeRamp("#6a3a9a"), Hex("#e0b040"), true)});
  for (const char* b : {"LeatherQuiver", "SmallBackpack", "BackSword", "TravelBackpack"}) v.push_back({b, BackPiece(b)});
  return v;
}

std::vector<NamedIcon> PotionIcons() {
  struct Kind {
    const char* name;
    const char* liquid;
  } kinds[] = {{"Health", "#d8283c"}, {"CritChance", "#f0b820"}, {"CritDamage", "#9a40e0"}, {"Speed", "#30b8e8"}};
  std::vector<NamedIcon> v;
  for (auto& k : kinds)
    for (int size = 0; size < 3; ++size) {
      Image img = Blank(), layer = Blank();
      Ramp liquid = MakeRamp(k.liquid), glass = MakeRamp("#c8e0f0"), cork = MakeRamp("#a87a4a");
      float cx = 16, cy, rx, ry;
      int neckW, neckTop;
      if (size == 0) { cy = 21; rx = 6; ry = 6; neckW = 4; neckTop = 10; }
      else if (size == 1) { cy = 20; rx = 8.5f; ry = 8; neckW = 6; neckTop = 6; }
      else { cy = 19; rx = 10; ry = 11; neckW = 6; neckTop = 3; }
      // The neck always runs two rows into the body, so no gap shows between them. For the small
      // bottle the body top is 21 - 6 = 15, and the neck fills rows 12 to 16.
      layer.FillRect(static_cast<int>(cx - neckW / 2), neckTop + 2, neckW, static_cast<int>(cy - ry) - neckTop, WithAlpha(glass.light, 200));
      layer.FillRect(static_cast<int>(cx - neckW / 2 - 1), neckTop, neckW + 2, 3, cork.base);
      layer.Line(static_cast<int>(cx - neckW / 2 - 1), neckTop, static_cast<int>(cx + neckW / 2), neckTop, cork.light);
      Image body = Blank();
      if (size == 2) {
        for (int y = static_cast<int>(cy - ry); y <= cy + ry; ++y)
          for (int x = static_cast<int>(cx - rx); x <= cx + rx; ++x) {
            float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
            // With exponent 3 instead of 2 the large bottle becomes a rounded square. A point at
            // 0.79 on both axes gives about 0.99 and is inside, while a circle would leave it out.
            if (std::pow(std::abs(nx), 3.f) + std::pow(std::abs(ny), 3.f) <= 1) body.Set(x, y, WithAlpha(glass.light, 210));
          }
      } else {
        body.FillEllipse(static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(rx), static_cast<int>(ry), WithAlpha(glass.light, 210));
      }
      // The liquid stands a little above the middle. For the small bottle the level is 21 - 2.1 =
      // 18.9, so row 19 is the bright surface line, lower rows are liquid and the rows above stay
      // glass.
      float level = cy - ry * 0.35f;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          // Painting only where the body already has pixels keeps the liquid inside the glass,
          // whatever the bottle shape.
          if (body.Get(x, y).a == 0 || y < level) continue;
          float nx = (x + 0.5f - cx) / rx;
          Rgba c = nx < -0.45f ? liquid.light : nx > 0.45f ? liquid.shadow : liquid.base;
          if (y < level + 1) c = liquid.highlight;
          body.Set(x, y, c);
        }
      // The white streak is added after the liquid, so it crosses the surface like a reflection on
      // the glass.
      body.FillRect(static_cast<int>(cx - rx * 0.55f), static_cast<int>(cy - ry * 0.5f), 2, static_cast<int>(ry * 0.7f), Rgba{255, 255, 255, 220});
      body.Set(static_cast<int>(cx + rx * 0.3f), static_cast<int>(cy + ry * 0.3f), liquid.highlight);
      layer.Draw(body, 0, 0);
      if (size == 2) {
        // Only the large bottle has room for a label, and it goes on after the body has been drawn
        // onto the layer.
        layer.FillRect(10, 18, 12, 7, Hex("#efe6cf"));
        layer.Rect(10, 18, 12, 7, Hex("#a8906a"));
        Star(layer, 16, 21.5f, 3, 1.3f, 4, liquid.shadow);
      }
      Finish(img, layer);
      v.push_back({std::string(k.name) + "Potion_" + (size == 0 ? "Small" : size == 1 ? "Medium" : "Large"), img});
    }
  return v;
}

std::vector<NamedIcon> KeyAndTicketIcons() {
  std::vector<NamedIcon> v;
  auto key = [](const Ramp& metal, Rgba gem, bool rift) {
    Image img = Blank(), layer = Blank();
    Diag d{9, 23};
    // The glow has to be in img before Finish puts the key over it, whereas the sparkles further
    // down come after Finish and so stay bright, without outline or shadow.
    if (rift) Glow(img, 9, 23, 11, gem, 0.5f);
    Ring(layer, 9, 23, 5.5f, 3.f, metal.base);
    Ring(layer, 9, 23, 6.5f, 1.f, metal.light);
    // The ring is centred on the origin of the Diag. The shaft starts at u 5, inside the outer
    // edge of the ring at about 5.5, so the two are joined, and both teeth point to the lower
    // right.
    SplitShade(layer, d, 5, 21, -1.4f, 1.4f, metal);
    Poly(layer, d, {{15, 1.4f}, {17, 1.4f}, {17, 5}, {15, 5}}, metal.base);
    Poly(layer, d, {{19, 1.4f}, {21, 1.4f}, {21, 4}, {19, 4}}, metal.base);
    LitEllipse(layer, 9, 23, 2.4f, 2.4f, MakeRamp(gem), 0.2f);
    Finish(img, layer);
    if (rift) {
      Sparkle(img, 22, 6, gem);
      Sparkle(img, 5, 12, gem);
    }
    return img;
  };
  v.push_back({"basic_key", key(MakeRamp("#8a909c"), Hex("#6a6a7a"), false)});
  const char* metals[] = {"#b87a3a", "#b8c0cc", "#e8b838", "#9a60d8", "#d83a4a"};
  const char* gems[] = {"#5ad070", "#5ab0ff", "#ff5a5a", "#e0a0ff", "#ffe060"};
  // The two colour tables are read with the same index and need one entry per tier. Glow and
  // sparkles begin at t = 2, which is the name RiftKey_Tier3.
  for (int t = 0; t < 5; ++t) v.push_back({"RiftKey_Tier" + std::to_string(t + 1), key(MakeRamp(metals[t]), Hex(gems[t]), t >= 2)});
  auto ticket = [](const Ramp& paper, Rgba stripe) {
    Image img = Blank(), layer = Blank();
    layer.FillRect(3, 9, 26, 15, paper.base);
    layer.FillRect(3, 9, 26, 2, paper.light);
    layer.FillRect(3, 12, 26, 2, stripe);
    for (int y = 10; y < 24; y += 3) layer.Set(21, y, paper.shadow);
    // The half-round notches are cut after the paper and stripe are complete. The dotted line at
    // column 21 marks off the stub, which carries the star.
    layer.FillCircle(3, 16, 2, Rgba{});
    layer.FillCircle(28, 16, 2, Rgba{});
    layer.Line(8, 16, 15, 22, Hex("#5a6070"));
    layer.Line(15, 16, 8, 22, Hex("#5a6070"));
    layer.Set(8, 16, Hex("#e8c040"));
    layer.Set(15, 16, Hex("#e8c040"));
    Star(layer, 25, 19, 2.5f, 1.f, 5, stripe);
    Finish(img, layer);
    return img;
  };
  v.push_back({"ArenaTicket_Standard", ticket(MakeRamp("#efe2c0"), Hex("#c83a3a"))});
  v.push_back({"ArenaTicket", ticket(MakeRamp("#f0c850"), Hex("#a83a9a"))});
  return v;
}

std::vector<NamedIcon> CurrencyIcons() {
  std::vector<NamedIcon> v;
  Image gold = Blank();
  // Coin outlines itself, so these pictures skip Finish and have no drop shadow.
  Coin(gold, 16, 16, 10);
  v.push_back({"Gold", gold});
  Image pile = Blank();
  // The coins are listed from the bottom row upwards, so each higher coin overlaps those below it.
  for (auto [x, y] : {std::pair{10.f, 24.f}, {22.f, 24.f}, {16.f, 25.f}, {13.f, 20.f}, {19.f, 20.f}, {16.f, 15.f}, {21.f, 11.f}})
    Coin(pile, x, y, 5);
  Sparkle(pile, 8, 9, Hex("#fff0a0"));
  v.push_back({"GoldPile", pile});
  return v;
}

const std::vector<std::string>& ResourceTypeNames() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The names match those in ResourceIcons one by one and in the same order; the two lists
  // are kept in step by hand.
  static const std::vector<std::string> names = {"Iron_Ore", "Steel_Bar", "Mithril_Ore", "Adamantite_Shard", "Powder",
                                                 "Mystic_Herb", "Faint_Essence", "Sparking_Core", "Resonant_Crystal",
                                                 "Soul_Fragment", "Rift_Shard", "Aquarite", "Emberite"};
  return names;
}

std::vector<NamedIcon> ResourceIcons() {
  std::vector<NamedIcon> v;
  auto ore = [](const char* rock, const char* vein, bool glow) {
    Image img = Blank(), layer = Blank();
    Ramp r = MakeRamp(rock), vr = MakeRamp(vein);
    // The full outline is filled first. The light and dark facets added next meet at (15, 16), and
    // the part at the lower left that neither covers keeps the base colour.
    FillPolygon(layer, {{6, 20}, {9, 10}, {17, 6}, {25, 10}, {27, 21}, {20, 27}, {10, 27}}, r.base);
    FillPolygon(layer, {{6, 20}, {9, 10}, {17, 6}, {15, 16}}, r.light);
    FillPolygon(layer, {{27, 21}, {20, 27}, {15, 16}, {25, 10}}, r.shadow);
    // Each vein spot is 2 by 2 pixels with its upper-left pixel brightened.
    for (auto [x, y] : {std::pair{12, 14}, {18, 11}, {20, 19}, {13, 22}, {23, 15}}) {
      layer.FillRect(x, y, 2, 2, vr.base);
      layer.Set(x, y, vr.highlight);
    }
    if (glow) Glow(img, 16, 16, 14, vr.base, 0.3f);
    Finish(img, layer);
    return img;
  };
  auto shard = [](const char* col, bool glow, bool dark) {
    Image img = Blank(), layer = Blank();
    Ramp r = MakeRamp(col);
    if (glow) Glow(img, 16, 16, 15, r.light, 0.45f);
    FillPolygon(layer, {{17, 3}, {24, 13}, {19, 29}, {10, 22}, {11, 10}}, r.base);
    FillPolygon(layer, {{17, 3}, {11, 10}, {10, 22}, {16, 17}}, r.light);
    // dark swaps the shadow facet for the still darker outline colour, which gives a stronger
    // contrast.
    FillPolygon(layer, {{17, 3}, {16, 17}, {19, 29}, {24, 13}}, dark ? r.outline : r.shadow);
    layer.Line(17, 5, 16, 16, r.highlight);
    Finish(img, layer);
    return img;
  };
  v.push_back({"Iron_Ore", ore("#7a7680", "#c87a4a", false)});
  {
    Image img = Blank(), layer = Blank();
    Ramp s = MakeRamp("#a8b4c4");
    // Two stacked bars, each made of a top, a left end and a front face. The upper, smaller one is
    // painted second and overlaps the lower.
    FillPolygon(layer, {{4, 18}, {22, 12}, {28, 15}, {10, 22}}, s.highlight);
    FillPolygon(layer, {{4, 18}, {10, 22}, {10, 26}, {4, 22}}, s.base);
    FillPolygon(layer, {{10, 22}, {28, 15}, {28, 19}, {10, 26}}, s.shadow);
    FillPolygon(layer, {{6, 12}, {20, 7}, {25, 9}, {11, 15}}, s.light);
    FillPolygon(layer, {{6, 12}, {11, 15}, {11, 18}, {6, 15}}, s.base);
    FillPolygon(layer, {{11, 15}, {25, 9}, {25, 12}, {11, 18}}, s.shadow);
    Finish(img, layer);
    v.push_back({"Steel_Bar", img});
  }
  v.push_back({"Mithril_Ore", ore("#5a6278", "#9af0f0", true)});
  v.push_back({"Adamantite_Shard", shard("#3a8a6a", false, true)});
  {
    Image img = Blank(), layer = Blank();
    Ramp sack = MakeRamp("#b8966a"), powder = MakeRamp("#4a4652");
    LitEllipse(layer, 16, 20, 10, 8, sack);
    FillPolygon(layer, {{12, 12}, {20, 12}, {22, 7}, {10, 7}}, sack.light);
    layer.FillRect(11, 12, 10, 2, Hex("#7a4e2e"));
    LitEllipse(layer, 16, 8, 5, 2, powder);
    // Six spilled grains beside the sack, in two rows of three: columns 24 to 26, rows 26 and 27.
    for (int i = 0; i < 6; ++i) layer.Set(24 + i % 3, 26 + i / 3, powder.base);
    Finish(img, layer);
    v.push_back({"Powder", img});
  }
  {
    Image img = Blank(), layer = Blank();
    Ramp leaf = MakeRamp("#6a4aa8"), stem = MakeRamp("#4f8a3a");
    ThickLine(layer, 10, 28, 18, 8, 1.5f, stem.base);
    // Each entry is a point on the stem and a side. The leaf centre lies 4 pixels away on that
    // side, so the first leaf is centred at (8, 20).
    for (auto [x, y, s] : {std::tuple{12.f, 20.f, -1.f}, {15.f, 14.f, 1.f}, {17.f, 9.f, -1.f}, {13.f, 24.f, 1.f}}) {
      Image l = Blank();
      LitEllipse(l, x + s * 4, y, 4, 2.2f, leaf);
      layer.Draw(l, 0, 0);
    }
    Glow(img, 18, 8, 7, Hex("#e0a0ff"), 0.5f);
    // Unlike the sparkles on the rift keys, this one is on the layer, so Finish outlines it
    // together with the plant.
    Sparkle(layer, 19, 6, Hex("#e0a0ff"));
    Finish(img, layer);
    v.push_back({"Mystic_Herb", img});
  }
  {
    Image img = Blank(), layer = Blank();
    Glow(img, 16, 16, 15, Hex("#e8f0ff"), 0.5f);
    Swirl(layer, 16, 16, 8, 1.4f, WithAlpha(Hex("#d8e8ff"), 220), 2.f);
    layer.FillCircle(16, 16, 3, Hex("#ffffff"));
    // The wisp is finished without a drop shadow, which would show as a dark smear within its
    // glow.
    Finish(img, layer, false);
    v.push_back({"Faint_Essence", img});
  }
  {
    Image img = Blank(), layer = Blank();
    Glow(img, 16, 16, 15, Hex("#ffe060"), 0.5f);
    LitEllipse(layer, 16, 16, 8, 8, MakeRamp("#e8a020"), 0.1f);
    Bolt(layer, {{18, 8}, {13, 16}, {18, 16}, {13, 24}}, 2.f, Hex("#fff8c0"), Hex("#ffffff"));
    Finish(img, layer);
    v.push_back({"Sparking_Core", img});
  }
  {
    Image img = Blank(), layer = Blank();
    // Both rings go onto img, so they appear behind the crystal and are not outlined.
    Ring(img, 16, 17, 12, 1.f, WithAlpha(Hex("#d0a0ff"), 160));
    Ring(img, 16, 17, 8.5f, 1.f, WithAlpha(Hex("#d0a0ff"), 120));
    Crystal(layer, 16, 4, 29, 5, MakeRamp("#9a60e0"));
    Finish(img, layer);
    v.push_back({"Resonant_Crystal", img});
  }
  {
    Image img = Blank(), layer = Blank();
    Glow(img, 16, 16, 15, Hex("#60f0d0"), 0.45f);
    Ramp soul = MakeRamp("#50d0b8");
    FillPolygon(layer, {{16, 3}, {22, 12}, {23, 20}, {16, 28}, {9, 20}, {11, 11}, {14, 13}}, soul.base);
    FillPolygon(layer, {{16, 3}, {14, 13}, {11, 11}, {9, 20}, {16, 28}}, soul.light);
    layer.FillRect(13, 17, 2, 3, Ink());
    layer.FillRect(18, 17, 2, 3, Ink());
    Finish(img, layer);
    v.push_back({"Soul_Fragment", img});
  }
  {
    Image img = shard("#6a3aa8", true, true);
    // shard has already finished this picture, so the swirl lies on top of the outline and gets
    // none itself.
    Swirl(img, 16, 17, 4, 1.2f, Hex("#e0b0ff"), 1.f);
    v.push_back({"Rift_Shard", img});
  }
  {
    Image img = Blank(), layer = Blank();
    Ramp w = MakeRamp("#3a9ae0");
    FillPolygon(layer, {{16, 3}, {24, 17}, {24, 21}, {20, 27}, {12, 27}, {8, 21}, {8, 17}}, w.base);
    // The shaded ball covers the angular lower part of the polygon and makes it round. The polygon
    // remains as the tip of the drop.
    LitEllipse(layer, 16, 20, 8, 7.5f, w);
    FillPolygon(layer, {{16, 3}, {8, 17}, {10, 17}, {16, 6}}, w.light);
    layer.FillRect(11, 17, 2, 4, w.highlight);
    Finish(img, layer);
    v.push_back({"Aquarite", img});
  }
  {
    Image img = Blank(), layer = Blank();
    Glow(img, 16, 17, 15, Hex("#ff7030"), 0.5f);
    Ramp e = MakeRamp("#d84a20");
    // The whole stone is painted in its shadow colour so that the bright cracks stand out against
    // it.
    FillPolygon(layer, {{7, 20}, {10, 11}, {18, 7}, {25, 12}, {26, 21}, {19, 27}, {11, 26}}, e.shadow);
    for (auto [x, y] : {std::pair{12, 14}, {17, 11}, {21, 17}, {14, 21}, {19, 23}}) {
      layer.FillRect(x, y, 3, 2, Hex("#ffb040"));
      layer.Set(x + 1, y, Hex("#fff0a0"));
    }
    layer.Line(10, 12, 17, 8, e.light);
    Finish(img, layer);
    v.push_back({"Emberite", img});
  }
  return v;
}

// The name Gold also occurs in CurrencyIcons, there with a single coin, so the two lists must not
// be merged under the same names.
std::vector<NamedIcon> RewardIcons() {
  std::vector<NamedIcon> v;
  Image gold = Blank();
  for (auto [x, y] : {std::pair{12.f, 22.f}, {20.f, 22.f}, {16.f, 15.f}}) Coin(gold, x, y, 6);
  v.push_back({"Gold", gold});
  Image xp = Blank(), xl = Blank();
  Glow(xp, 16, 16, 15, Hex("#80ff80"), 0.45f);
  LitEllipse(xl, 16, 16, 10, 10, MakeRamp("#3ab84a"));
  tools::world::DrawText(xl, 10, 13, "XP", Hex("#ffffff"), 1);
  Finish(xp, xl);
  v.push_back({"ExperiencePoints", xp});
  Image item = Blank(), il = Blank();
  Ramp wood = MakeRamp("#9a5e30"), band = MakeRamp("#e0b040");
  il.FillRect(5, 14, 22, 12, wood.base);
  il.FillRect(5, 8, 22, 6, wood.light);
  il.FillRect(5, 8, 22, 2, wood.highlight);
  il.FillRect(9, 8, 2, 18, band.base);
  il.FillRect(21, 8, 2, 18, band.base);
  il.FillRect(14, 12, 4, 5, band.light);
  Finish(item, il);
  v.push_back({"Item", item});
  // Builds all keys and tickets to take one of them under a new name. If ArenaTicket_Standard were
  // renamed, the reward icon would simply be absent from the list; the same holds for Iron_Ore
  // below.
  for (auto& k : KeyAndTicketIcons())
    if (k.name == "ArenaTicket_Standard") v.push_back({"ArenaTickets", k.image});
  Image tp = Blank(), tl = Blank();
  Glow(tp, 16, 16, 15, Hex("#80c0ff"), 0.5f);
  Star(tl, 16, 17, 12, 5, 5, Hex("#4a8ae0"));
  // The paler star is smaller and moved up and to the left, so the larger one shows around it as a
  // shaded border.
  Star(tl, 15, 15, 7, 3, 5, Hex("#a8d8ff"));
  Finish(tp, tl);
  v.push_back({"TalentPoints", tp});
  for (auto& r : ResourceIcons())
    if (r.name == "Iron_Ore") v.push_back({"Resource", r.image});
  return v;
}

std::vector<NamedIcon> SlotIcons() {
  std::vector<NamedIcon> v;
  // Works on its own image parameter. Tinting at full strength leaves a flat silhouette, and
  // fading makes it faint enough to stand for an empty slot.
  auto ghost = [](Image img) {
    Tint(img, Hex("#a8a4c0"), 1.f);
    Fade(img, 0.45f);
    return img;
  };
  auto find = [](const std::vector<NamedIcon>& list, const std::string& n) {
    for (auto& i : list)
      if (i.name == n) return i.image;
    // An unknown name yields an empty picture instead of an error, so a renamed weapon or armour
    // icon shows up only as a slot without an image.
    return Blank();
  };
  // Both lists are built once here and searched several times, as each call paints all of its
  // pictures anew.
  auto weapons = WeaponIcons();
  auto armour = ArmourIcons();
  v.push_back({"Weapon", ghost(find(weapons, "LongSword"))});
  v.push_back({"Shield", ghost(find(armour, "IronShield"))});
  v.push_back({"Head", ghost(find(armour, "MilitiamanHelmet"))});
  v.push_back({"Chest", ghost(find(armour, "ArcherTunic"))});
  v.push_back({"Cape", ghost(find(armour, "Cape_Red"))});
  v.push_back({"Back", ghost(find(armour, "SmallBackpack"))});
  return v;
}

}  // namespace icons
