/*
 * Draws small icons in code and returns them as lists of named images: ability, ally ability,
 * talent and portrait pictures at 32x32, and quest markers at 16x16. An ability or talent entry
 * hands a drawing lambda to Square or Disc, which paints a background from the theme's colours,
 * runs the lambda on a separate layer and then merges the two. Portraits and markers have their
 * own local versions of that sequence. Helpers such as SwordSymbol, Bubble and Cloud are shared
 * between icons, so changing one alters each picture that uses it. Within a lambda, later calls
 * paint over earlier ones, so their order is part of the drawing. No state is kept here between
 * calls.
 */
#include "tools/icons/Abilities.hpp"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "tools/icons/IconKit.hpp"

namespace icons {

using namespace tools::world;
using tools::Hex;
using tools::Mix;

namespace {

// A float constant keeps the angle arithmetic in float, so std::cos and std::sin pick their float
// overloads.
constexpr float kPi = 3.14159265f;

// Chooses the background colours only; symbols bring their own. A new value also needs a case in
// ThemeRamp, or it silently gets the Physical colour.
enum class Theme { Physical, Fire, Ice, Nature, Poison, Lightning, Arcane, Holy, Blood, Earth, Wood };

Ramp ThemeRamp(Theme t) {
  switch (t) {
    case Theme::Physical: return MakeRamp("#5a6478");
    case Theme::Fire: return MakeRamp("#a83a22");
    case Theme::Ice: return MakeRamp("#2f6aa8");
    case Theme::Nature: return MakeRamp("#3a7a32");
    case Theme::Poison: return MakeRamp("#4a6a22");
    case Theme::Lightning: return MakeRamp("#2a2f6a");
    case Theme::Arcane: return MakeRamp("#5a2f98");
    case Theme::Holy: return MakeRamp("#b08a2a");
    case Theme::Blood: return MakeRamp("#8a2230");
    case Theme::Earth: return MakeRamp("#7a5a3a");
    case Theme::Wood: return MakeRamp("#6a4a2e");
  }
  // Reached only for a value without a case above. It repeats the Physical colour, so the function
  // returns a ramp on that path too.
  return MakeRamp("#5a6478");
}

// An icon: a themed square and a symbol drawn on its own layer (outlined, with a drop shadow).
// `overlay` is drawn last without an outline: fine line work such as snowflakes.
Image Square(Theme t, const std::function<void(Image&)>& symbol, bool outline = true,
             const std::function<void(Image&)>& overlay = nullptr) {
  Image img(32, 32), layer(32, 32);
  // The background goes directly onto img while the symbol gets its own layer, so that outlining
  // can follow the symbol's shape instead of the tile.
  SquareBackground(img, ThemeRamp(t));
  symbol(layer);
  // Without the outline the layer is merged as drawn, which suits flames and translucent bubbles
  // whose own edges should stay visible.
  if (outline) Finish(img, layer);
  else img.Draw(layer, 0, 0);
  // This must stay after the merge: anything drawn earlier would lie under the symbol. The default
  // nullptr makes an empty std::function, which must not be called, hence the test.
  if (overlay) overlay(img);
  return img;
}

// The round counterpart of Square. It has no switch for the outline and no overlay, so a talent
// symbol always goes through Finish.
Image Disc(Theme t, const std::function<void(Image&)>& symbol) {
  Image img(32, 32), layer(32, 32);
  DiscBackground(img, ThemeRamp(t));
  symbol(layer);
  Finish(img, layer);
  return img;
}

// Draws a sword with the grip end at (x0, y0) and the tip at (x1, y1). Parts are placed by pixel
// distance along the blade, so the grip and guard keep their size whatever the length. The blade
// body runs from 5 to len - 2, so the points should be well over 7 pixels apart; the shortest use,
// in BladeFlurry, is about 10.5.
void SwordSymbol(Image& l, float x0, float y0, float x1, float y1) {
  Ramp steel = MakeRamp("#d0d8e4"), gold = MakeRamp("#e0b040");
  // (ux, uy) is the unit vector towards the tip and (px, py) the same vector turned a quarter,
  // used for widths. From (8, 24) to (25, 7), len is about 24, u is (0.71, -0.71) and p is (0.71,
  // 0.71). Equal end points would divide by zero.
  float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy), ux = dx / len, uy = dy / len, px = -uy, py = ux;
  FillPolygon(l, {{x0 + ux * 5 + px * 2, y0 + uy * 5 + py * 2}, {x1 - ux * 2 + px * 2, y1 - uy * 2 + py * 2}, {x1, y1},
                  {x1 - ux * 2 - px * 2, y1 - uy * 2 - py * 2}, {x0 + ux * 5 - px * 2, y0 + uy * 5 - py * 2}},
              steel.base);
  // The shine starts one pixel after the blade and ends one pixel before its taper, so steel
  // remains visible around it.
  ThickLine(l, x0 + ux * 6, y0 + uy * 6, x1 - ux * 3, y1 - uy * 3, 1.f, steel.highlight);
  // The guard reaches 4.5 pixels to each side, against 2 for the blade, and is drawn after it to
  // cover the join at distance 4 to 5.
  ThickLine(l, x0 + ux * 4 + px * 4.5f, y0 + uy * 4 + py * 4.5f, x0 + ux * 4 - px * 4.5f, y0 + uy * 4 - py * 4.5f, 2.f, gold.base);
  ThickLine(l, x0, y0, x0 + ux * 4, y0 + uy * 4, 2.f, MakeRamp("#6a4428").base);
}

// Draws a ball at (cx, cy) with a tail of shrinking circles towards (tailX, tailY). The tail goes
// first, so the ball covers its root.
void Fireball(Image& l, float cx, float cy, float r, float tailX, float tailY) {
  Ramp f = MakeRamp("#f06a1e");
  for (int i = 0; i < 5; ++i) {
    // t runs 0, 0.2 to 0.8, so the last circle stops short of the tail point. With r = 5 the radii
    // truncate to 5, 4, 3, 2 and 1. For a centre of (19, 13) and a tail of (8, 24), the last
    // circle lands at (10, 21).
    float t = i / 5.f;
    l.FillCircle(static_cast<int>(cx + (tailX - cx) * t), static_cast<int>(cy + (tailY - cy) * t),
                 static_cast<int>(r * (1 - t * 0.8f)), i < 2 ? f.base : Hex("#c8281e"));
  }
  LitEllipse(l, cx, cy, r, r, MakeRamp("#ffb43c"), 0.3f);
  // The hot spot sits up and to the left of the centre. The lower bound of 1 keeps its radius from
  // truncating to 0 when r is small.
  l.FillCircle(static_cast<int>(cx - r * 0.3f), static_cast<int>(cy - r * 0.3f), static_cast<int>(std::max(1.f, r * 0.35f)), Hex("#fff2a0"));
}

// Builds a cloud from five overlapping puffs whose offsets and radii are fractions of w, so the
// whole shape scales with one number. With w = 20 the side puffs sit 11 pixels from the centre
// with a radius of 6.4.
void Cloud(Image& l, float cx, float cy, float w, const Ramp& r) {
  // Only the first element needs to name std::tuple; it fixes the list's type and the other braces
  // convert to it. The two low puffs come last and so lie in front.
  for (auto [dx, dy, rad] : {std::tuple{-0.55f, 0.15f, 0.32f}, {0.f, -0.1f, 0.42f}, {0.55f, 0.15f, 0.32f}, {0.2f, 0.25f, 0.3f}, {-0.2f, 0.25f, 0.3f}}) {
    Image part(32, 32);
    LitEllipse(part, cx + dx * w, cy + dy * w, rad * w, rad * w * 0.85f, r);
    l.Draw(part, 0, 0);
  }
}

// Draws two stacked arrowheads pointing up, with cy belonging to the upper one. For cy = 5 the
// tips are at y 4 and 9 and the feet at 8 and 13.
void Chevrons(Image& l, float cx, float cy, Rgba c) {
  for (int i = 0; i < 2; ++i) {
    float y = cy + i * 5;
    ThickLine(l, cx - 4, y + 3, cx, y - 1, 2.f, c);
    ThickLine(l, cx, y - 1, cx + 4, y + 3, 2.f, c);
  }
}

// Draws a see-through sphere: a fill with alpha 90, an opaque rim halfway to white, and two glints
// at the upper left. It is composed on its own image and merged at the end, so callers draw the
// figure inside first. That image is 32x32, which ties the helper to icons of this size.
void Bubble(Image& l, float cx, float cy, float r, Rgba c) {
  Image b(32, 32);
  b.FillCircle(static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(r), WithAlpha(c, 90));
  Ring(b, cx, cy, r, 1.6f, WithAlpha(Mix(c, Hex("#ffffff"), 0.5f), 255));
  b.Set(static_cast<int>(cx - r * 0.5f), static_cast<int>(cy - r * 0.55f), Hex("#ffffff"));
  b.Set(static_cast<int>(cx - r * 0.6f), static_cast<int>(cy - r * 0.4f), Hex("#ffffff"));
  l.Draw(b, 0, 0);
}

// Draws four oval links rising from (8, 24) to (24.5, 7.5), testing each pixel against a rotated
// ellipse.
void ChainLinks(Image& l, Rgba c, Rgba hi) {
  for (int i = 0; i < 4; ++i) {
    float cx = 8 + i * 5.5f, cy = 24 - i * 5.5f;
    Image link(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Adding 0.5 measures from the pixel's centre rather than its corner.
        float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        // Rotates by 45 degrees: u runs along the chain, up and to the right, and v across it.
        // Swapping them on odd links turns the long axis across the chain, so neighbouring links
        // alternate in direction.
        float u = (dx - dy) * 0.7071f, v = (dx + dy) * 0.7071f;
        if (i % 2) std::swap(u, v);
        // e is 0 at the link's centre and 1 on its rim, with half axes of 4 along u and about 2.2
        // along v. Dropping values below 0.35 leaves a hole about 0.59 times the outer size.
        float e = (u * u) / 16 + (v * v) / 5;
        if (e <= 1.f && e >= 0.35f) link.Set(x, y, v < 0 ? hi : c);
      }
    l.Draw(link, 0, 0);
  }
}

}  // namespace

// The names act as keys: AllyAbilityIcons picks two of these icons by name, so renaming FireWall
// or HealingAura here removes it from that list without an error.
std::vector<NamedIcon> AbilityIcons() {
  std::vector<NamedIcon> v;
  Rgba white = Hex("#f4f4ff");
  v.push_back({"BasicAttack_Sword", Square(Theme::Physical, [&](Image& l) {
                 SwordSymbol(l, 8, 24, 25, 7);
                 for (int i = 0; i < 9; ++i) {
                   // Nine dots trace a swing arc of radius 13 about (14, 18). Image y grows
                   // downwards, so subtracting the sine makes larger angles go up: the dots run
                   // from (25, 23) to (26, 14).
                   float a = -kPi * 0.15f + i * 0.09f;
                   l.Set(static_cast<int>(14 + std::cos(a) * 13), static_cast<int>(18 - std::sin(a) * 13), white);
                 }
               })});
  v.push_back({"BasicAttack_Bow", Square(Theme::Nature, [](Image& l) { Arrow(l, 6, 26, 26, 6, Hex("#c8a070"), Hex("#e0e4ec"), Hex("#e04848")); })});
  v.push_back({"BasicAttack_Wand", Square(Theme::Fire, [](Image& l) { Fireball(l, 19, 13, 5, 8, 24); })});
  v.push_back({"Whirlwind", Square(Theme::Physical, [&](Image& l) {
                 Swirl(l, 16, 16, 12, 1.6f, Hex("#c8d0e0"), 2.2f);
                 Swirl(l, 16, 16, 7, 1.2f, white, 1.4f);
               })});
  v.push_back({"FireWall", Square(Theme::Fire, [](Image& l) {
                 l.FillRect(3, 25, 26, 4, Hex("#5a3a30"));
                 // i % 2 is 1 only for the middle flame, which gets 19 where its neighbours get
                 // 15.
                 for (int i = 0; i < 3; ++i) Flame(l, 8 + i * 8, 26, 15 + (i % 2) * 4, 4.5f, 7 + i);
               }, false)});
  v.push_back({"AreaRoots", Square(Theme::Nature, [](Image& l) {
                 Ramp root = MakeRamp("#8a5a30");
                 for (int i = 0; i < 3; ++i) {
                   float x = 8 + i * 8;
                   // Each root is two joined strokes, thick below and thin above, sharing the
                   // point at y 18. The terms in i bend each one differently: the first goes (8,
                   // 29), (6, 18), (11, 8) and the last (24, 29), (24, 18), (23, 12).
                   ThickLine(l, x, 29, x - 2 + i, 18, 3.f, root.base);
                   ThickLine(l, x - 2 + i, 18, x + 3 - i * 2, 8 + i * 2, 2.f, root.light);
                   l.FillEllipse(static_cast<int>(x + 2 - i), 14 + i, 2, 1, Hex("#6ad050"));
                 }
               })});
  v.push_back({"Shield", Square(Theme::Holy, [](Image& l) {
                 Figure(l, 16, 26, 14, Hex("#3a3050"));
                 Bubble(l, 16, 17, 11, Hex("#90d0ff"));
               }, false)});
  v.push_back({"ShieldBash", Square(Theme::Physical, [&](Image& l) {
                 ShieldShape(l, 14, 6, 8, 20, MakeRamp("#9aa2b0"), MakeRamp("#5a6070"));
                 for (auto [a, r] : {std::pair{-0.6f, 1.f}, {0.f, 1.f}, {0.6f, 1.f}}) {
                   (void)r;
                   // Three impact lines spread to the right of the shield. The larger factor on
                   // the end point's sine opens the fan: the top line goes from (25, 11) to (29,
                   // 9), the middle one stays level at y 14.
                   l.Line(static_cast<int>(24 + std::cos(a) * 2), static_cast<int>(14 + std::sin(a) * 5),
                          static_cast<int>(28 + std::cos(a) * 2), static_cast<int>(14 + std::sin(a) * 8), white);
                 }
               })});
  v.push_back({"Spikes", Square(Theme::Earth, [](Image& l) {
                 Ramp st = MakeRamp("#b8b0a0");
                 for (auto [x, h, w] : {std::tuple{8.f, 14.f, 4.f}, {16.f, 20.f, 5.f}, {24.f, 12.f, 4.f}}) {
                   // The full triangle is filled first, then its left half again in the lighter
                   // shade, which reads as light from the left. The torso, hoods and hat further
                   // down are shaded the same way.
                   FillPolygon(l, {{x - w, 28}, {x, 28 - h}, {x + w, 28}}, st.base);
                   FillPolygon(l, {{x - w, 28}, {x, 28 - h}, {x, 28}}, st.light);
                 }
                 // Drawn last so that the ground strip hides the feet of the spikes at y 28.
                 l.FillRect(3, 27, 26, 2, Hex("#5a4030"));
               })});
  v.push_back({"SummonBuff", Square(Theme::Holy, [](Image& l) {
                 Figure(l, 11, 28, 14, Hex("#f0e8d0"));
                 Figure(l, 21, 28, 14, Hex("#f0e8d0"));
                 Chevrons(l, 16, 5, Hex("#80ff80"));
               })});
  v.push_back({"Dash", Square(Theme::Physical, [&](Image& l) {
                 for (int i = 0; i < 3; ++i) ThickLine(l, 3 + i * 2, 11 + i * 5, 11 + i * 2, 11 + i * 5, 1.5f, WithAlpha(white, 210));
                 for (int i = 0; i < 2; ++i) {
                   // The second arrowhead starts 8 pixels further on and overlaps the first. Its
                   // point reaches x = 20 + 11 = 31, the last column, so a larger step would run
                   // off the icon.
                   float x = 12 + i * 8;
                   FillPolygon(l, {{x, 7}, {x + 4, 7}, {x + 11, 16}, {x + 4, 25}, {x, 25}, {x + 7, 16}}, i ? Hex("#ffffff") : Hex("#c8d4e8"));
                 }
               })});
  v.push_back({"LeapShot", Square(Theme::Nature, [](Image& l) {
                 for (int i = 0; i < 7; ++i) {
                   // Dividing by 6 for seven dots puts one on each end of the arc. The half sine
                   // starts at (5, 26), peaks at (12, 12) and comes down at (19, 26).
                   float t = i / 6.f;
                   l.Set(static_cast<int>(5 + t * 14), static_cast<int>(26 - std::sin(t * kPi) * 14), Hex("#f0f0d0"));
                 }
                 Arrow(l, 14, 20, 27, 7, Hex("#c8a070"), Hex("#e0e4ec"), Hex("#e04848"));
               })});
  v.push_back({"FreezeArrow", Square(Theme::Ice, [](Image& l) {
                 Arrow(l, 6, 26, 24, 8, Hex("#a8c8e8"), Hex("#e8f8ff"), Hex("#5ab0ff"));
                 Snowflake(l, 23, 9, 5, Hex("#d8f0ff"), Hex("#ffffff"));
               })});
  v.push_back({"RicochetShot", Square(Theme::Physical, [](Image& l) {
                 l.Line(4, 22, 12, 8, Hex("#f0f0d0"));
                 l.Line(12, 8, 19, 22, Hex("#f0f0d0"));
                 Arrow(l, 19, 22, 27, 7, Hex("#c8a070"), Hex("#e0e4ec"), Hex("#e04848"));
                 // The stars mark the two bounces and come after the lines and arrow, so they
                 // cover the joints at (12, 8) and (19, 22).
                 Star(l, 12, 8, 3, 1, 4, Hex("#ffe060"));
                 Star(l, 19, 22, 3, 1, 4, Hex("#ffe060"));
               })});
  v.push_back({"HunterMark", Square(Theme::Blood, [](Image& l) {
                 Ring(l, 16, 16, 9, 2.f, Hex("#ff5050"));
                 Ring(l, 16, 16, 4, 1.5f, Hex("#ff8080"));
                 for (auto [x0, y0, x1, y1] : {std::tuple{16, 3, 16, 9}, {16, 23, 16, 29}, {3, 16, 9, 16}, {23, 16, 29, 16}})
                   ThickLine(l, x0, y0, x1, y1, 2.f, Hex("#ffd0d0"));
               })});
  v.push_back({"SummonBallista", Square(Theme::Wood, [](Image& l) {
                 Ramp wood = MakeRamp("#a8743e"), iron = MakeRamp("#8a909c");
                 ThickLine(l, 10, 28, 16, 18, 2.f, wood.shadow);
                 ThickLine(l, 22, 28, 16, 18, 2.f, wood.shadow);
                 ThickLine(l, 6, 18, 26, 10, 3.f, wood.base);
                 l.Line(4, 11, 16, 19, Hex("#e8e0d0"));
                 l.Line(28, 4, 16, 19, Hex("#e8e0d0"));
                 ThickLine(l, 4, 11, 9, 17, 2.f, wood.light);
                 ThickLine(l, 28, 4, 24, 12, 2.f, wood.light);
                 Arrow(l, 12, 18, 28, 12, wood.light, iron.light, Hex("#e04848"));
               })});
  v.push_back({"PoisonTrap", Square(Theme::Poison, [](Image& l) {
                 Ramp iron = MakeRamp("#9aa0aa");
                 Ring(l, 16, 19, 9, 2.f, iron.base);
                 for (int i = 0; i < 7; ++i) {
                   // Angles from pi to 2 pi have a negative sine, which is upwards here, so the
                   // seven teeth sit on the upper half of the ring. Each has its base on radius 9
                   // and its tip at radius 5; for i = 3 the tip is at (16, 14).
                   float a = kPi + i * kPi / 6;
                   FillPolygon(l, {{16 + std::cos(a - 0.15f) * 9, 19 + std::sin(a - 0.15f) * 9}, {16 + std::cos(a) * 5, 19 + std::sin(a) * 5},
                                   {16 + std::cos(a + 0.15f) * 9, 19 + std::sin(a + 0.15f) * 9}},
                               iron.light);
                 }
                 for (auto [x, y] : {std::pair{12, 22}, {19, 24}, {16, 27}}) {
                   l.FillCircle(x, y, 1, Hex("#8aff4a"));
                   // One pixel above the small circle turns it into a drop.
                   l.Set(x, y - 2, Hex("#8aff4a"));
                 }
               })});
  v.push_back({"FrostOrb", Square(Theme::Ice, [](Image& l) { LitEllipse(l, 16, 16, 8, 8, MakeRamp("#6ab8f0"), 0.2f); }, true,
                           [](Image& l) {
                             // The glow reaches radius 14, beyond the orb's 8. As an overlay it is
                             // drawn after the orb is outlined, so neither it nor the snowflake
                             // gets a dark edge.
                             Glow(l, 16, 16, 14, Hex("#a0e0ff"), 0.3f);
                             Snowflake(l, 16, 16, 6, Hex("#ffffff"), Hex("#ffffff"));
                           })});
  v.push_back({"MeteorStrike", Square(Theme::Fire, [](Image& l) {
                 // Three nested streaks go from the widest and darkest to the narrowest and
                 // palest. The rock follows, covering their broad ends.
                 FillPolygon(l, {{3, 5}, {9, 3}, {23, 15}, {15, 23}}, Hex("#f06a1e"));
                 FillPolygon(l, {{6, 6}, {9, 5}, {21, 16}, {16, 21}}, Hex("#ffb43c"));
                 FillPolygon(l, {{10, 9}, {12, 9}, {19, 17}, {17, 19}}, Hex("#fff2a0"));
                 LitEllipse(l, 20, 20, 7, 7, MakeRamp("#8a4a3a"));
                 l.FillRect(16, 19, 3, 2, Hex("#ffb040"));
                 l.FillRect(21, 23, 2, 2, Hex("#ffb040"));
                 l.Set(19, 16, Hex("#ffd080"));
               })});
  v.push_back({"LightningStorm", Square(Theme::Lightning, [](Image& l) {
                 Cloud(l, 16, 10, 20, MakeRamp("#7a80a0"));
                 // The cloud's low puffs reach down to about y 20 (10 + 5 + 5.1), so the bolt,
                 // which starts at y 14, has to follow the cloud or its top would be hidden.
                 Bolt(l, {{17, 14}, {12, 21}, {17, 21}, {12, 29}}, 2.6f, Hex("#ffe040"), Hex("#fffbe0"));
               })});
  v.push_back({"Teleport", Square(Theme::Arcane, [](Image& l) {
                 Swirl(l, 16, 16, 12, 1.4f, Hex("#c890ff"), 2.f);
                 Sparkle(l, 7, 8, Hex("#e0c0ff"));
                 Sparkle(l, 25, 24, Hex("#e0c0ff"));
                 Sparkle(l, 24, 7, Hex("#e0c0ff"));
               })});
  v.push_back({"HealingAura", Square(Theme::Nature, [](Image& l) {
                 Ring(l, 16, 16, 12, 1.5f, WithAlpha(Hex("#a0ffa0"), 220));
                 l.FillRect(13, 7, 6, 18, Hex("#60e070"));
                 l.FillRect(7, 13, 18, 6, Hex("#60e070"));
                 l.FillRect(14, 8, 2, 8, Hex("#d0ffd0"));
               })});
  return v;
}

std::vector<NamedIcon> AllyAbilityIcons() {
  std::vector<NamedIcon> v;
  // Spreads n slanted arrows over x 7 to 25, with every second one 5 pixels lower. n = 4 gives x
  // 7, 13, 19 and 25.
  auto arrowsDown = [](Image& l, Rgba shaft, Rgba head, Rgba fl, int n) {
    for (int i = 0; i < n; ++i) {
      // The std::max avoids dividing by zero for a single arrow, which then sits at x 7.
      float x = 7 + i * (18.f / std::max(1, n - 1)), y = 5 + (i % 2) * 5;
      Arrow(l, x - 2, y, x + 2, y + 16, shaft, head, fl);
    }
  };
  v.push_back({"RainOfArrows", Square(Theme::Nature, [&](Image& l) {
                 arrowsDown(l, Hex("#c8a070"), Hex("#e0e4ec"), Hex("#e04848"), 3);
               })});
  v.push_back({"MultiShot", Square(Theme::Nature, [](Image& l) {
                 for (float a : {-0.45f, 0.f, 0.45f}) {
                   // The fan is centred on -45 degrees, which is up and to the right, with about
                   // 26 degrees to either side. All three arrows share the tail at (6, 26) and are
                   // 22 long.
                   float ang = -kPi / 4 + a;
                   Arrow(l, 6, 26, 6 + std::cos(ang) * 22, 26 + std::sin(ang) * 22, Hex("#c8a070"), Hex("#e0e4ec"), Hex("#e04848"));
                 }
               })});
  v.push_back({"HailOfPoisonousArrows", Square(Theme::Poison, [&](Image& l) {
                 arrowsDown(l, Hex("#8a9a4a"), Hex("#a0ff60"), Hex("#4a8a2a"), 4);
                 for (int x = 6; x < 28; x += 5) l.Set(x, 28, Hex("#a0ff60"));
               })});
  v.push_back({"FreezeAura", Square(Theme::Ice, [](Image& l) { Ring(l, 16, 16, 12, 2.f, WithAlpha(Hex("#c0ecff"), 230)); }, true,
                             [](Image& l) { Snowflake(l, 16, 16, 8, Hex("#e0f6ff"), Hex("#ffffff")); })});
  // Draws the complete ability list again and copies two icons from it, keeping their order there.
  // The range-for keeps the returned vector alive during the loop, so the references stay valid.
  for (auto& a : AbilityIcons())
    if (a.name == "FireWall" || a.name == "HealingAura") v.push_back({a.name, a.image});
  // The cloud is outlined as the symbol, while the flakes are an overlay so that their thin arms
  // are not thickened by an outline.
  v.push_back({"IceStorm", Square(Theme::Ice, [](Image& l) { Cloud(l, 16, 9, 15, MakeRamp("#b0c8e0")); }, true, [](Image& l) {
                 Snowflake(l, 9, 22, 4, Hex("#ffffff"), Hex("#ffffff"));
                 Snowflake(l, 20, 25, 4, Hex("#ffffff"), Hex("#ffffff"));
                 Snowflake(l, 25, 18, 3, Hex("#e0f6ff"), Hex("#ffffff"));
               })});
  v.push_back({"IronSkin", Square(Theme::Physical, [](Image& l) {
                 Ramp iron = MakeRamp("#b8c0cc");
                 LitEllipse(l, 16, 10, 5, 5, iron);
                 FillPolygon(l, {{7, 29}, {25, 29}, {23, 17}, {9, 17}}, iron.base);
                 FillPolygon(l, {{7, 29}, {16, 29}, {16, 17}, {9, 17}}, iron.light);
                 l.Line(16, 18, 16, 28, iron.shadow);
               })});
  v.push_back({"Counterattack", Square(Theme::Blood, [](Image& l) {
                 SwordSymbol(l, 8, 24, 24, 8);
                 for (int i = 0; i < 14; ++i) {
                   // The sine is added here, unlike in the BasicAttack_Sword arc, so the dots
                   // sweep through the lower right: from (27, 19) to (15, 27).
                   float a = kPi * 0.1f + i * 0.1f;
                   l.Set(static_cast<int>(16 + std::cos(a) * 12), static_cast<int>(16 + std::sin(a) * 12), Hex("#ffd0a0"));
                 }
                 FillPolygon(l, {{4, 16}, {8, 13}, {8, 19}}, Hex("#ffd0a0"));
               })});
  v.push_back({"TitanChains", Square(Theme::Physical, [](Image& l) { ChainLinks(l, Hex("#9aa2b0"), Hex("#e0e6f0")); })});
  v.push_back({"IncreasedPain", Square(Theme::Blood, [](Image& l) {
                 FillPolygon(l, {{13, 6}, {19, 16}, {19, 21}, {16, 25}, {10, 25}, {7, 21}, {7, 16}}, Hex("#e02a3a"));
                 // Same colour as the polygon, so the two merge into one drop; the ellipse bulges
                 // slightly past the slanted lower edges and rounds them.
                 l.FillEllipse(13, 20, 6, 5, Hex("#e02a3a"));
                 l.FillRect(9, 16, 2, 4, Hex("#ff9aa0"));
                 Chevrons(l, 24, 8, Hex("#ffe060"));
               })});
  v.push_back({"Execution", Square(Theme::Blood, [](Image& l) {
                 Skull(l, 16, 17, 7);
                 ThickLine(l, 5, 27, 27, 5, 1.5f, Hex("#e0e4ec"));
               })});
  v.push_back({"BladeFlurry", Square(Theme::Arcane, [](Image& l) {
                 for (int i = 0; i < 3; ++i) {
                   // The hilts stand 120 degrees apart, starting straight up, on a circle of
                   // radius 3. Turning each tip a further 0.5 radians makes the swords a pinwheel
                   // rather than plain spokes.
                   float a = i * 2 * kPi / 3 - kPi / 2;
                   float x0 = 16 + std::cos(a) * 3, y0 = 16 + std::sin(a) * 3;
                   SwordSymbol(l, x0, y0, 16 + std::cos(a + 0.5f) * 13, 16 + std::sin(a + 0.5f) * 13);
                 }
               })});
  v.push_back({"ManaShield", Square(Theme::Arcane, [](Image& l) {
                 Figure(l, 16, 26, 13, Hex("#2a2040"));
                 Bubble(l, 16, 17, 11, Hex("#7090ff"));
               }, false)});
  v.push_back({"DivineProtection", Square(Theme::Holy, [](Image& l) {
                 Glow(l, 16, 16, 14, Hex("#fff0a0"), 0.5f);
                 // s mirrors the wing about x = 16. The feathers shorten downwards: the top one
                 // ends 14 pixels out at y 7, the bottom one 8 pixels out at y 19. The figure is
                 // drawn afterwards and overlaps their roots.
                 for (float s : {-1.f, 1.f})
                   for (int i = 0; i < 4; ++i)
                     ThickLine(l, 16 + s * 3, 14 + i * 2, 16 + s * (14 - i * 2), 7 + i * 4, 2.f, Hex("#fff8e0"));
                 Figure(l, 16, 28, 14, Hex("#f0d070"));
                 Ring(l, 16, 6, 3.5f, 1.2f, Hex("#ffe060"));
               })});
  v.push_back({"AttackCommand", Square(Theme::Blood, [](Image& l) { SwordSymbol(l, 7, 25, 26, 6); })});
  v.push_back({"SummonAlly", Square(Theme::Holy, [](Image& l) {
                 Figure(l, 14, 28, 18, Hex("#f0e8d0"));
                 l.FillRect(22, 5, 3, 9, Hex("#80ff80"));
                 l.FillRect(19, 8, 9, 3, Hex("#80ff80"));
               })});
  return v;
}

// Talents use discs where abilities use squares, so the two kinds can be told apart even when they
// share a symbol such as the sword.
std::vector<NamedIcon> TalentIcons() {
  std::vector<NamedIcon> v;
  v.push_back({"Health", Disc(Theme::Blood, [](Image& l) { Heart(l, 16, 16, 8, MakeRamp("#e8304a")); })});
  v.push_back({"Damage", Disc(Theme::Fire, [](Image& l) { SwordSymbol(l, 8, 24, 25, 7); })});
  v.push_back({"CritChance", Disc(Theme::Holy, [](Image& l) {
                 Ring(l, 16, 16, 8, 2.f, Hex("#fff0c0"));
                 l.FillCircle(16, 16, 2, Hex("#ff4040"));
                 for (auto [x0, y0, x1, y1] : {std::tuple{16, 4, 16, 9}, {16, 23, 16, 28}, {4, 16, 9, 16}, {23, 16, 28, 16}})
                   ThickLine(l, x0, y0, x1, y1, 2.f, Hex("#fff0c0"));
               })});
  v.push_back({"CritDamage", Disc(Theme::Arcane, [](Image& l) {
                 Star(l, 16, 16, 12, 5, 8, Hex("#ffb040"));
                 Star(l, 16, 16, 6, 3, 8, Hex("#fff0a0"));
               })});
  v.push_back({"AttackSpeed", Disc(Theme::Fire, [](Image& l) {
                 SwordSymbol(l, 12, 24, 27, 9);
                 for (int i = 0; i < 3; ++i) ThickLine(l, 4, 12 + i * 4, 10, 12 + i * 4, 1.5f, Hex("#fff0d0"));
               })});
  v.push_back({"Block", Disc(Theme::Physical, [](Image& l) { ShieldShape(l, 16, 6, 8, 20, MakeRamp("#b8c0cc"), MakeRamp("#6a7080")); })});
  v.push_back({"MoveSpeed", Disc(Theme::Ice, [](Image& l) {
                 Ramp boot = MakeRamp("#9a6a3a");
                 FillPolygon(l, {{11, 8}, {18, 8}, {18, 20}, {25, 22}, {25, 26}, {11, 26}}, boot.base);
                 FillPolygon(l, {{11, 8}, {14, 8}, {14, 26}, {11, 26}}, boot.light);
                 // The lines share their start column and get shorter going down, ending at x 26,
                 // 24 and 22, like a small wing on the boot.
                 for (int i = 0; i < 3; ++i) ThickLine(l, 18, 10 + i * 3, 26 - i * 2, 7 + i * 3, 1.5f, Hex("#f0f8ff"));
               })});
  v.push_back({"SummonCharges", Disc(Theme::Lightning, [](Image& l) {
                 Glow(l, 16, 14, 10, Hex("#80c0ff"), 0.5f);
                 LitEllipse(l, 16, 14, 6, 6, MakeRamp("#5a90f0"), 0.2f);
                 for (int i = 0; i < 3; ++i) l.FillRect(9 + i * 6, 24, 3, 3, Hex("#ffe060"));
               })});
  v.push_back({"SummonRegen", Disc(Theme::Lightning, [](Image& l) {
                 Swirl(l, 16, 16, 10, 0.85f, Hex("#a0d0ff"), 2.f);
                 FillPolygon(l, {{25, 17}, {29, 12}, {22, 12}}, Hex("#a0d0ff"));
                 l.FillCircle(16, 16, 2, Hex("#ffffff"));
               })});
  v.push_back({"AllyCount", Disc(Theme::Nature, [](Image& l) {
                 Figure(l, 9, 26, 12, Hex("#d8f0c8"));
                 Figure(l, 23, 26, 12, Hex("#d8f0c8"));
                 // The middle figure comes last, taller and 2 pixels lower, so it stands in front
                 // of the other two.
                 Figure(l, 16, 28, 15, Hex("#ffffff"));
               })});
  v.push_back({"AllyDamage", Disc(Theme::Fire, [](Image& l) {
                 Figure(l, 11, 28, 16, Hex("#f0e0d0"));
                 SwordSymbol(l, 16, 22, 28, 6);
               })});
  v.push_back({"AllyHealth", Disc(Theme::Nature, [](Image& l) {
                 Figure(l, 11, 28, 16, Hex("#f0e0d0"));
                 Heart(l, 22, 11, 5, MakeRamp("#e8304a"));
               })});
  v.push_back({"Cooldown", Disc(Theme::Arcane, [](Image& l) { Hourglass(l, 16, 16, 20, MakeRamp("#c8a060"), Hex("#f0d070")); })});
  v.push_back({"Gold", Disc(Theme::Holy, [](Image& l) {
                 Coin(l, 12, 20, 6);
                 Coin(l, 20, 20, 6);
                 Coin(l, 16, 12, 6);
               })});
  v.push_back({"Dodge", Disc(Theme::Ice, [](Image& l) {
                 Ramp f = MakeRamp("#e8f0ff");
                 FillPolygon(l, {{8, 26}, {12, 14}, {24, 5}, {20, 17}}, f.base);
                 FillPolygon(l, {{8, 26}, {12, 14}, {24, 5}}, f.light);
                 l.Line(8, 26, 23, 6, f.shadow);
               })});
  return v;
}

// Portraits are layered from back to front: shoulders, hood, face, then whatever covers the face.
// Moving face later would paint over a beard or mask.
std::vector<NamedIcon> AllyPortraits() {
  std::vector<NamedIcon> v;
  auto face = [](Image& l, float cx, float cy, Rgba skin) {
    Ramp s = MakeRamp(skin);
    LitEllipse(l, cx, cy, 6.5f, 7.5f, s, 0.2f);
    // Eyes are 2x2 blocks with a white glint in the top left pixel. For cx = 16 they begin at x 13
    // and 18.
    l.FillRect(static_cast<int>(cx - 3), static_cast<int>(cy), 2, 2, Ink());
    l.FillRect(static_cast<int>(cx + 2), static_cast<int>(cy), 2, 2, Ink());
    l.Set(static_cast<int>(cx - 3), static_cast<int>(cy), Hex("#ffffff"));
    l.Set(static_cast<int>(cx + 2), static_cast<int>(cy), Hex("#ffffff"));
  };
  auto shoulders = [](Image& l, const Ramp& r) {
    FillPolygon(l, {{3, 32}, {29, 32}, {27, 26}, {20, 23}, {12, 23}, {5, 26}}, r.base);
    FillPolygon(l, {{3, 32}, {12, 32}, {12, 23}, {5, 26}}, r.light);
  };
  // Like Square, but with a plain outline in place of Finish and a crop before merging, because
  // shoulders reach the bottom edge of the canvas.
  auto portrait = [&](Theme t, const std::function<void(Image&)>& draw) {
    Image img(32, 32), layer(32, 32);
    SquareBackground(img, ThemeRamp(t));
    draw(layer);
    // Outlining before the crop means shapes that run off the picture are simply cut, with no dark
    // line along the frame.
    Outline(layer, Ink());
    img.Draw(layer.Crop(2, 2, 28, 28), 2, 2);  // keep the frame's rim clear
    return img;
  };
  Rgba skin = Hex("#f0c8a0");
  v.push_back({"tank", portrait(Theme::Ice, [&](Image& l) {
                 Ramp steel = MakeRamp("#aab2c0");
                 shoulders(l, steel);
                 LitEllipse(l, 16, 15, 9, 10, steel);
                 // The visor slit stands in for a face, so this portrait never calls face.
                 l.FillRect(9, 14, 15, 2, Ink());
                 l.Line(16, 6, 16, 24, steel.shadow);
                 l.FillRect(14, 3, 4, 4, Hex("#c83a3a"));
               })});
  v.push_back({"archer", portrait(Theme::Nature, [&](Image& l) {
                 shoulders(l, MakeRamp("#4f8a3a"));
                 Ramp hood = MakeRamp("#3f7a32");
                 FillPolygon(l, {{16, 3}, {26, 11}, {27, 24}, {5, 24}, {6, 11}}, hood.base);
                 FillPolygon(l, {{16, 3}, {6, 11}, {5, 24}, {11, 24}}, hood.light);
                 face(l, 16, 16, skin);
                 l.Line(22, 26, 28, 4, Hex("#a87040"));
               })});
  v.push_back({"mage", portrait(Theme::Arcane, [&](Image& l) {
                 shoulders(l, MakeRamp("#6a3a9a"));
                 face(l, 16, 17, skin);
                 // Beard and hat both follow the face: the beard covers it from y 22 down, and the
                 // brim at y 12 hides the top of the head, which starts near y 9.5.
                 FillPolygon(l, {{10, 22}, {22, 22}, {20, 29}, {16, 31}, {12, 29}}, Hex("#e8e8f0"));
                 Ramp hat = MakeRamp("#5a2f98");
                 FillPolygon(l, {{3, 12}, {29, 12}, {24, 9}, {19, 1}, {14, 3}, {8, 9}}, hat.base);
                 FillPolygon(l, {{3, 12}, {14, 12}, {14, 3}, {8, 9}}, hat.light);
                 l.Line(4, 11, 28, 11, Hex("#e8c040"));
                 Star(l, 18, 7, 2, 1, 4, Hex("#ffe060"));
               })});
  v.push_back({"healer", portrait(Theme::Holy, [&](Image& l) {
                 shoulders(l, MakeRamp("#ece8f4"));
                 Ramp hood = MakeRamp("#ece8f4");
                 FillPolygon(l, {{16, 3}, {26, 10}, {27, 25}, {5, 25}, {6, 10}}, hood.base);
                 FillPolygon(l, {{16, 3}, {6, 10}, {5, 25}, {11, 25}}, hood.light);
                 face(l, 16, 16, skin);
                 l.Line(6, 25, 26, 25, Hex("#e0b040"));
                 // The cross's upright runs to y 31, but the crop in portrait keeps rows 2 to 29,
                 // so its lowest two rows are not shown.
                 l.FillRect(15, 27, 3, 5, Hex("#e0b040"));
                 l.FillRect(13, 28, 7, 2, Hex("#e0b040"));
               })});
  v.push_back({"rogue", portrait(Theme::Blood, [&](Image& l) {
                 shoulders(l, MakeRamp("#3a3440"));
                 Ramp hood = MakeRamp("#2a2630");
                 FillPolygon(l, {{16, 3}, {26, 11}, {27, 25}, {5, 25}, {6, 11}}, hood.base);
                 FillPolygon(l, {{16, 3}, {6, 11}, {5, 25}, {11, 25}}, hood.light);
                 face(l, 16, 16, skin);
                 // The mask starts at y 18, just below the eyes in rows 16 and 17, so only they
                 // remain uncovered.
                 FillPolygon(l, {{9, 18}, {23, 18}, {22, 23}, {16, 25}, {10, 23}}, Hex("#5a2a34"));
                 l.Set(13, 16, Hex("#ff5050"));
                 l.Set(19, 16, Hex("#ff5050"));
               })});
  return v;
}

std::vector<NamedIcon> QuestMarkers() {
  std::vector<NamedIcon> v;
  // Draws an exclamation or question mark from rectangles, without a background tile. The glyphs
  // use rows 1 to 14 at most, which leaves a free row above and below for the outline.
  auto marker = [](bool exclaim, const Ramp& r) {
    Image img(16, 16), layer(16, 16);
    if (exclaim) {
      layer.FillRect(6, 1, 4, 9, r.base);
      layer.FillRect(6, 1, 2, 9, r.light);
      layer.FillRect(6, 12, 4, 3, r.base);
      layer.FillRect(6, 12, 2, 1, r.highlight);
    } else {
      // The question mark is assembled from pieces: top bar, right side, the step back to the
      // middle, the stem and the left end of the hook. Rows 10 and 11 stay empty to separate the
      // dot.
      layer.FillRect(4, 2, 8, 3, r.base);
      layer.FillRect(9, 4, 3, 3, r.base);
      layer.FillRect(7, 6, 4, 2, r.base);
      layer.FillRect(7, 8, 3, 2, r.base);
      layer.FillRect(4, 4, 3, 2, r.base);
      layer.FillRect(4, 2, 8, 1, r.light);
      layer.FillRect(7, 12, 3, 3, r.base);
      layer.Set(7, 12, r.highlight);
    }
    // Uses the ramp's own outline shade instead of Ink, so the edge follows the marker's colour.
    Outline(layer, r.outline, true);
    img.Draw(layer, 0, 0);
    return img;
  };
  v.push_back({"Available", marker(true, MakeRamp("#ffd030"))});
  v.push_back({"Complete", marker(false, MakeRamp("#ffd030"))});
  // Same glyph as Complete; only the grey ramp tells them apart.
  v.push_back({"InProgress", marker(false, MakeRamp("#a8a8b8"))});
  return v;
}

}  // namespace icons
