/*
 * Paints the weapon layer from a table in which each weapon has a category, a name, a kind and a
 * painting function. For a frame, PaintWeapon sets up axes at the pose's grip point, turned by
 * HeldAngle, and the weapon's function draws in those axes, so the shapes follow the hand without
 * knowing the pose. The bows also read the frame itself, because their string and arrow change
 * during a shot. The fist area is erased last, after the weapon is complete. The name list and the
 * picture set are both built from the same table, so a weapon added there reaches both.
 */
#include "tools/characters/WeaponPictures.hpp"

#include <cmath>
#include <functional>

#include "tools/characters/Palette.hpp"
#include "tools/characters/SheetPainter.hpp"

namespace characters {

using tools::Rgba;

namespace {

const Rgba kBlack{0, 0, 0, 255};
// P gives one fixed colour, used for single pixels and thin lines; R gives a paint based on a
// ramp, used for solid shapes.
Rgba P(const char* ramp, int i) { return Palette::Get(ramp, i); }
Paint R(const char* ramp, int i) { return Paint::Ramp(ramp, i); }

// Steers nothing but the angle in HeldAngle; the category string is what the manifest and the item
// sheet group by, so a new weapon needs both set to match.
enum class Kind { Blade, Bow, Staff };

struct Weapon {
  std::string category, name;
  Kind kind;
  // Draws in the weapon's frame: u from the grip towards the business end, v across it.
  std::function<void(PartCanvas&, const Basis&, const FrameInfo&)> paint;
};

// Long weapons rest upright while standing about; blades keep the skeleton's angle.
float HeldAngle(const FrameInfo& f, Kind kind) {
  float a = f.pose->weaponDeg;
  if (kind == Kind::Blade) return a;
  bool calm = f.Is("Idle") || f.Is("Ready") || f.Is("Run") || f.Is("Climb") || f.Is("Jump");
  // Pulls the angle towards upright (90) by keeping only part of the difference. With a skeleton
  // angle of 30 a bow gets 90 - 60 * 0.8 = 42 and a staff 90 - 60 * 0.35 = 69, while a blade stays
  // at 30. The angle is treated as a plain number with no wrap-around.
  if (calm) return 90 + (a - 90) * (kind == Kind::Bow ? 0.8f : 0.35f);
  return a;
}

// Maps weapon-frame points to picture points and keeps their order, so the list must already run
// round the polygon's edge.
std::vector<Vec2> WP(const Basis& b, std::initializer_list<Vec2> pts) {
  std::vector<Vec2> out;
  for (auto q : pts) out.push_back(b.At(q.x, q.y));
  return out;
}

// A straight sword: pommel, grip, guard and a blade of the given length.
void Sword(PartCanvas& c, const Basis& b, float length, float width, const Paint& blade, const Paint& guard,
           Rgba fuller) {
  // The point takes up the last 1.6 units: a length of 11 has parallel edges up to 9.4 and then
  // narrows to the tip at 11.
  c.Polygon(WP(b, {{1.4f, -width}, {length - 1.6f, -width}, {length, 0}, {length - 1.6f, width}, {1.4f, width}}), blade);
  c.EndPiece();
  c.LineOnPicture(b.At(2.0f, 0), b.At(length - 2.0f, 0), fuller);
  // PaintWeapon later erases a disc of radius 1.2 round u = 0, which removes most of this grip.
  // The pommel spans about -3.2 to -1.4 and so stays visible behind the fist.
  c.Capsule(b.At(-1.8f, 0), b.At(0.8f, 0), 0.6f, R("brown", 1));
  c.Disc(b.At(-2.3f, 0), 0.9f, guard);
  c.EndPiece();
  // Drawn after the blade so that the guard covers its root at u = 1.4.
  c.Capsule(b.At(1.0f, -2.2f), b.At(1.0f, 2.2f), 0.6f, guard);
  c.EndPiece();
}

// The limbs follow a parabola through the grip, and positive v points to the archer's side, where
// the string is. Half is the limb length along u and must not be zero, since limb divides by its
// square. With half 6 and bulge 1.8, limb gives 0 at the grip, 0.45 at u = 3 and 1.8 at the end.
void Bow(PartCanvas& c, const Basis& b, const FrameInfo& f, float half, float bulge, const Paint& wood, Rgba tip,
         bool recurve) {
  const Pose& p = *f.pose;
  // Aim is 90 degrees clockwise of the upper limb: the bow bulges that way.
  // The wood passes through the grip; the tips sit back towards the archer, where the string runs.
  auto limb = [&](float u) { return bulge * (u * u) / (half * half); };
  // Frame 0 of the shot has the arrow on a straight string and frame 1 has the string pulled to
  // the back hand; in other frames the string is straight and there is no arrow.
  bool drawn = f.Is("Shot") && f.frame == 1;
  bool nocked = f.Is("Shot") && f.frame == 0;
  // A recurve tip reaches 0.8 further along u but sits 0.9 less far back than the limb end. For
  // half 7.4 and bulge 2.2 the tip is at u = 8.2, v = 1.3.
  float tipW = bulge + (recurve ? -0.9f : 0.0f), tipU = half + (recurve ? 0.8f : 0.0f);
  Vec2 top = b.At(tipU, tipW), bottom = b.At(-tipU, tipW);
  // The string goes behind the wood.
  if (drawn) {
    // The back hand is already in picture coordinates, so it does not go through the basis as the
    // tips do.
    c.Line(top, p.handB, Paint::Flat(P("cool", 5)));
    c.Line(bottom, p.handB, Paint::Flat(P("cool", 5)));
  } else {
    c.Line(top, bottom, Paint::Flat(P("cool", 5)));
  }
  c.EndPiece(Outline::None);
  // Short overlapping capsules approximate the curve. A half of 6 gives 24 of them, from -6 to
  // exactly 6; a half that is not a multiple of 0.25 ends slightly past the limb, as 7.4 does at
  // 7.6.
  for (float u = -half; u < half; u += 0.5f) c.Capsule(b.At(u, limb(u)), b.At(u + 0.5f, limb(u + 0.5f)), 0.65f, wood);
  if (recurve) {
    // Joins the limb end to the tip computed above, where the string is already attached.
    c.Capsule(b.At(half, limb(half)), top, 0.55f, wood);
    c.Capsule(b.At(-half, limb(-half)), bottom, 0.55f, wood);
  }
  c.EndPiece();
  // These marks sit 0.3 inside the limb ends, not at the recurve tips.
  c.Put(b.At(half - 0.3f, limb(half - 0.3f)), tip);
  c.Put(b.At(-half + 0.3f, limb(-half + 0.3f)), tip);
  c.PutOnPicture(b.At(0, limb(0)), P("brown", 0));
  if (drawn || nocked) {
    // The arrow, nocked on the string and resting on the grip.
    Vec2 aim = -b.ay;
    // The head lies 5.4 ahead of the grip when nocked and 3.4 when drawn, so the arrow slides back
    // 2 units as its tail follows the string to the hand.
    Vec2 nock = drawn ? p.handB : b.At(0, tipW);
    Vec2 head = b.o + aim * (drawn ? 3.4f : 5.4f);
    c.LineOnPicture(nock, head, P("brown", 3), false);
    c.Put(head, P("cool", 5));
    c.Put(head + aim * 1.0f, P("cool", 4));
    // Two feather pixels, one on each side of the shaft and just behind the nock.
    c.Put(nock - aim * 0.6f + b.ax * 0.8f, P("red", 3));
    c.Put(nock - aim * 0.6f - b.ax * 0.8f, P("red", 3));
  }
}

// A staff: shaft from below the hand up to a head at `top`.
void Shaft(PartCanvas& c, const Basis& b, float bottom, float top, float r, const Paint& wood) {
  // Leaves the piece open, so a caller can join more wood to the shaft before calling EndPiece, as
  // the ElderStaff and BishopStaff do.
  c.Capsule(b.At(bottom, 0), b.At(top, 0), r, wood);
}

// Builds a fresh table on each call. Its order is the order in which names are listed and pictures
// are added.
std::vector<Weapon> Weapons() {
  std::vector<Weapon> w;
  // ---- blades and blunt weapons (the sword style)
  w.push_back({"Sword", "IronSword", Kind::Blade, [](PartCanvas& c, const Basis& b, const FrameInfo&) {
                 Sword(c, b, 11.0f, 0.8f, R("cool", 3), R("cool", 2), P("cool", 3));
               }});
  w.push_back({"Sword", "Longsword", Kind::Blade, [](PartCanvas& c, const Basis& b, const FrameInfo&) {
                 Sword(c, b, 13.5f, 0.9f, R("cool", 3), R("gold", 1), P("cool", 3));
               }});
  w.push_back({"Sword", "RuneSword", Kind::Blade, [](PartCanvas& c, const Basis& b, const FrameInfo&) {
                 Sword(c, b, 12.0f, 1.0f, R("blue", 3), R("purple", 2), P("blue", 5));
                 // The two light pixels lie on the fuller line, which runs from u = 2 to 10 here,
                 // so they must come after Sword has drawn it.
                 c.PutOnPicture(b.At(4.0f, 0), P("cool", 6));
                 c.PutOnPicture(b.At(7.0f, 0), P("cool", 6));
               }});
  w.push_back({"Sword", "Butcher", Kind::Blade, [](PartCanvas& c, const Basis& b, const FrameInfo&) {
                 // A cleaver: square blade on one side of the spine.
                 c.Polygon(WP(b, {{1.6f, 0.9f}, {9.6f, 0.9f}, {9.6f, -3.4f}, {2.6f, -3.0f}, {1.6f, -1.6f}}), R("cool", 3));
                 c.EndPiece();
                 c.LineOnPicture(b.At(2.4f, 0.4f), b.At(9.2f, 0.4f), P("cool", 2));
                 c.PutOnPicture(b.At(8.0f, -0.6f), kBlack);
                 // A light line for the cutting edge, kept 0.2 to 0.4 inside the polygon so it
                 // stays on the metal.
                 c.LineOnPicture(b.At(3.0f, -2.8f), b.At(9.2f, -3.0f), P("cool", 6));
                 c.Capsule(b.At(-2.4f, 0), b.At(1.4f, 0), 0.7f, R("brown", 0));
                 c.EndPiece();
                 c.PutOnPicture(b.At(-1.2f, 0), P("cool", 5));
               }});
  w.push_back({"Sword", "BattleAxe", Kind::Blade, [](PartCanvas& c, const Basis& b, const FrameInfo&) {
                 Shaft(c, b, -4.4f, 10.2f, 0.65f, R("brown", 1));
                 c.EndPiece();
                 // Both blades start 0.6 from the axis, which leaves the shaft showing between
                 // them; the one on the positive side is the larger.
                 c.Polygon(WP(b, {{6.6f, 0.6f}, {5.0f, 3.8f}, {10.6f, 4.2f}, {9.4f, 0.6f}}), R("cool", 3));
                 c.Polygon(WP(b, {{6.8f, -0.6f}, {5.8f, -3.0f}, {9.8f, -3.2f}, {9.2f, -0.6f}}), R("cool", 3));
                 c.EndPiece();
                 c.LineOnPicture(b.At(5.4f, 3.6f), b.At(10.2f, 4.0f), P("cool", 6));
                 c.PutOnPicture(b.At(8.0f, 0), P("gold", 3));
               }});
  w.push_back({"Sword", "BattleHammer", Kind::Blade, [](PartCanvas& c, const Basis& b, const FrameInfo&) {
                 Shaft(c, b, -4.0f, 8.4f, 0.65f, R("brown", 1));
                 c.EndPiece();
                 // The head covers the shaft's end at 8.4, so the shaft has to be finished first.
                 c.Polygon(WP(b, {{7.0f, -3.2f}, {10.4f, -3.2f}, {10.4f, 3.2f}, {7.0f, 3.2f}}), R("cool", 2));
                 c.EndPiece();
                 c.LineOnPicture(b.At(7.8f, -3.0f), b.At(7.8f, 3.0f), P("gold", 2));
                 c.LineOnPicture(b.At(9.6f, -3.0f), b.At(9.6f, 3.0f), P("gold", 2));
               }});
  w.push_back({"Sword", "WoodenClub", Kind::Blade, [](PartCanvas& c, const Basis& b, const FrameInfo&) {
                 c.Taper(b.At(-2.6f, 0), b.At(9.2f, 0.2f), 0.7f, 2.0f, R("brown", 2));
                 c.EndPiece();
                 c.PutOnPicture(b.At(6.0f, 1.0f), P("brown", 1));
                 c.PutOnPicture(b.At(8.0f, -0.8f), P("brown", 1));
                 c.PutOnPicture(b.At(4.0f, -0.4f), P("brown", 1));
               }});
  w.push_back({"Sword", "MarderDagger", Kind::Blade, [](PartCanvas& c, const Basis& b, const FrameInfo&) {
                 // The point lies at v = 0.6 instead of on the axis, so one edge is nearly
                 // straight and the other slants up to it.
                 c.Polygon(WP(b, {{1.2f, -0.7f}, {5.2f, -0.9f}, {7.4f, 0.6f}, {1.2f, 0.7f}}), R("cool", 3));
                 c.EndPiece();
                 c.Capsule(b.At(-1.6f, 0), b.At(0.6f, 0), 0.55f, R("red", 0));
                 c.EndPiece();
                 c.Capsule(b.At(0.9f, -1.4f), b.At(0.9f, 1.4f), 0.5f, R("gold", 1));
                 c.EndPiece();
               }});
  // ---- bows
  w.push_back({"Bow", "ShortBow", Kind::Bow, [](PartCanvas& c, const Basis& b, const FrameInfo& f) {
                 Bow(c, b, f, 6.0f, 1.8f, R("brown", 2), P("brown", 0), false);
               }});
  w.push_back({"Bow", "BattleBow", Kind::Bow, [](PartCanvas& c, const Basis& b, const FrameInfo& f) {
                 Bow(c, b, f, 7.4f, 2.2f, R("grey", 1), P("red", 3), true);
               }});
  w.push_back({"Bow", "LongBow", Kind::Bow, [](PartCanvas& c, const Basis& b, const FrameInfo& f) {
                 Bow(c, b, f, 8.6f, 2.0f, R("brown", 2), P("brown", 0), false);
               }});
  w.push_back({"Bow", "CurvedBow", Kind::Bow, [](PartCanvas& c, const Basis& b, const FrameInfo& f) {
                 Bow(c, b, f, 7.0f, 2.6f, R("red", 1), P("gold", 3), true);
               }});
  // ---- wands and staves (the wand style)
  w.push_back({"Staff", "NatureWand", Kind::Staff, [](PartCanvas& c, const Basis& b, const FrameInfo&) {
                 Shaft(c, b, -2.0f, 7.0f, 0.55f, R("brown", 2));
                 c.EndPiece();
                 c.Polygon(WP(b, {{6.0f, 0.4f}, {7.6f, 2.6f}, {8.6f, 1.0f}}), R("green", 2));
                 c.Polygon(WP(b, {{6.6f, -0.4f}, {8.2f, -2.2f}, {9.0f, -0.6f}}), R("green", 2));
                 c.EndPiece();
                 c.Put(b.At(8.4f, 0), P("green", 4));
               }});
  w.push_back({"Staff", "RedStick", Kind::Staff, [](PartCanvas& c, const Basis& b, const FrameInfo&) {
                 Shaft(c, b, -2.4f, 7.6f, 0.6f, R("red", 1));
                 c.EndPiece();
                 // Reaches from about 7.3 to 9.9 and so hides the rounded end of the shaft.
                 c.Disc(b.At(8.6f, 0), 1.3f, R("red", 2));
                 c.EndPiece();
                 c.Put(b.At(8.8f, 0.4f), P("gold", 4));
               }});
  w.push_back({"Staff", "ApprenticeWand", Kind::Staff, [](PartCanvas& c, const Basis& b, const FrameInfo&) {
                 Shaft(c, b, -2.0f, 6.8f, 0.5f, R("bone", 0));
                 c.EndPiece();
                 c.Polygon(WP(b, {{6.6f, 0}, {8.0f, 1.1f}, {9.6f, 0}, {8.0f, -1.1f}}), R("purple", 2));
                 c.EndPiece();
               }});
  w.push_back({"Staff", "ElderStaff", Kind::Staff, [](PartCanvas& c, const Basis& b, const FrameInfo&) {
                 // Gnarled wood curling round a green crystal.
                 Shaft(c, b, -6.0f, 9.6f, 0.7f, R("brown", 1));
                 // Both prongs start at 9.4, inside the shaft that ends at 9.6, and share its
                 // piece, so the wood reads as one fork with the crystal between the tips.
                 c.Taper(b.At(9.4f, 0), b.At(11.4f, -1.8f), 0.7f, 0.5f, R("brown", 1));
                 c.Taper(b.At(9.4f, 0), b.At(11.8f, 1.6f), 0.7f, 0.5f, R("brown", 1));
                 c.EndPiece();
                 c.Polygon(WP(b, {{10.0f, 0}, {11.6f, 0.9f}, {13.2f, 0}, {11.6f, -0.9f}}), R("green", 2));
                 c.EndPiece();
                 c.Put(b.At(11.6f, 0.3f), P("green", 4));
               }});
  w.push_back({"Staff", "ArchStaff", Kind::Staff, [](PartCanvas& c, const Basis& b, const FrameInfo&) {
                 Shaft(c, b, -6.0f, 9.8f, 0.6f, R("cool", 3));
                 c.EndPiece();
                 // Uses the weapon's axes around a new centre, so the oval turns with the staff.
                 // The disc of radius 1.2 on top leaves a gold ring 0.7 to 1 unit wide.
                 c.Ellipse(Basis{b.At(11.6f, 0), b.ax, b.ay}, 2.2f, 1.9f, R("gold", 1));
                 c.EndPiece();
                 c.Disc(b.At(11.6f, 0), 1.2f, R("blue", 3));
                 c.EndPiece(Outline::None);
                 c.Put(b.At(12.0f, 0.4f), P("blue", 5));
               }});
  w.push_back({"Staff", "BishopStaff", Kind::Staff, [](PartCanvas& c, const Basis& b, const FrameInfo&) {
                 // A crozier: gold shaft ending in a hook.
                 Shaft(c, b, -6.0f, 10.0f, 0.6f, R("gold", 1));
                 // Each stretch of the hook starts where the last one ended and with the same
                 // radius, which keeps the curve free of gaps and steps.
                 c.Taper(b.At(10.0f, 0), b.At(12.2f, 0.6f), 0.7f, 0.7f, R("gold", 1));
                 c.Taper(b.At(12.2f, 0.6f), b.At(12.6f, 2.6f), 0.7f, 0.7f, R("gold", 1));
                 c.Taper(b.At(12.6f, 2.6f), b.At(11.0f, 3.2f), 0.7f, 0.5f, R("gold", 1));
                 c.EndPiece();
                 c.Put(b.At(8.4f, 0), P("cool", 6));
                 c.Put(b.At(11.0f, 3.0f), P("red", 3));
               }});
  return w;
}

void PaintWeapon(PartCanvas& c, const FrameInfo& f, const Weapon& w) {
  const Pose& p = *f.pose;
  // The grip becomes the origin, so u = 0, v = 0 in the painting functions is the hand.
  Basis b = Basis::Rotated(p.grip, HeldAngle(f, w.kind));
  w.paint(c, b, f);
  // The fist closes over the grip: leave it open so the hand below shows.
  c.EraseDisc(p.grip, 1.2f);
}

}  // namespace

// The list is built on the first call and kept for the rest of the run, so callers may hold the
// reference.
const std::vector<WeaponEntry>& WeaponEntries() {
  static const std::vector<WeaponEntry> entries = [] {
    std::vector<WeaponEntry> out;
    for (const auto& w : Weapons()) out.push_back({w.category, w.name});
    return out;
  }();
  return entries;
}

// The callback refers to w, which lives in a temporary table that ends with the loop, so
// PaintSheet must use the callback at once and not keep it.
void AddWeaponPictures(PictureSet& set) {
  for (const Weapon& w : Weapons())
    set.Add("Weapon", w.name, PaintSheet([&](PartCanvas& c, const FrameInfo& f) { PaintWeapon(c, f, w); }));
}

}  // namespace characters
