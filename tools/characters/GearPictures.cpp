/*
 * Paints the wearable gear as full animation sheets and lists it for other code. Tables of
 * outfits, head gear, capes and carried items pair names with colours and painting functions;
 * PaintSheet runs a painter with a canvas and the frame's pose, and AddGearPictures stores the
 * results in the picture set. Shapes are given in coordinates tied to the head, torso or back, so
 * they follow the pose. Painters build a piece from shapes, close it with EndPiece and then mark
 * details on the picture, so the order of calls decides what covers what. GearEntries builds its
 * list from the same tables, which keeps names and pictures in step.
 */
#include "tools/characters/GearPictures.hpp"

#include <cmath>
#include <functional>

#include "tools/characters/Palette.hpp"
#include "tools/characters/SheetPainter.hpp"

namespace characters {

using tools::Rgba;

namespace {

const Rgba kBlack{0, 0, 0, 255};
const Rgba kWhite{255, 255, 255, 255};
// P gives one colour, for lines and single pixels; R below gives a paint, for filled shapes. Both
// take a ramp name and a step in it.
Rgba P(const char* ramp, int i) { return Palette::Get(ramp, i); }
Paint R(const char* ramp, int i) { return Paint::Ramp(ramp, i); }

// Turns head coordinates into a picture position: u runs towards the face, v towards the crown.
// Gear placed this way tilts with the head.
Vec2 H(const Pose& p, float u, float v) { return p.HeadFrame().At(u, v); }
// The head's axes with the origin moved to (u, v), so an ellipse drawn on it leans with the head
// instead of staying level.
Basis HB(const Pose& p, float u, float v) {
  Basis b = p.HeadFrame();
  b.o = b.At(u, v);
  return b;
}
std::vector<Vec2> HP(const Pose& p, std::initializer_list<Vec2> pts) {
  std::vector<Vec2> out;
  for (auto q : pts) out.push_back(H(p, q.x, q.y));
  return out;
}
// The torso counterpart of HP. Negative u is the back, where capes hang, and negative v lies below
// the hip, where skirts hang.
std::vector<Vec2> TP(const Basis& t, std::initializer_list<Vec2> pts) {
  std::vector<Vec2> out;
  for (auto q : pts) out.push_back(t.At(q.x, q.y));
  return out;
}

// ---------------------------------------------------------------- body armour

struct Outfit {
  std::string name;
  // A paint may stay unset when nothing uses it: FireWizardRobe sets no legs or boots because its
  // legCover is 0 and hasBoots is false. Turning such a part on means giving it a paint too.
  Paint top, sleeve, legs, boots, skirtPaint, gloves;
  float sleeveCover = 0.45f;    // share of the arm covered from the shoulder
  float legCover = 1.0f;    // share of the leg covered from the hip (0 = bare)
  bool hasBoots = true;
  // Turned round when painted: 0.35 covers the leg from 1 - 0.35 = 0.65 down to the ankle.
  float bootCover = 0.35f;  // share of the leg from the ankle
  // The length also picks the drawing order in PaintArmor: 0 draws none, below 3 goes behind the
  // near leg, and 3 or more goes over both legs.
  float skirt = 0;          // how far below the hip a skirt or robe hangs
  bool hasGloves = false;
  bool raggedHem = false;
  float grow = 0.45f;
  // The three detail hooks default to functions that do nothing, so the painters call them without
  // a check. An empty std::function would throw when called.
  std::function<void(PartCanvas&, const FrameInfo&)> torsoDetail = [](PartCanvas&, const FrameInfo&) {};
  std::function<void(PartCanvas&, const FrameInfo&)> skirtDetail = [](PartCanvas&, const FrameInfo&) {};
  std::function<void(PartCanvas&, const FrameInfo&, bool front)> armDetail = [](PartCanvas&, const FrameInfo&, bool) {};
};

// One set of proportions for all sleeves, legs, torsos and hems here, so the pieces of an outfit
// meet.
const Physique kBody{};

void Skirt(PartCanvas& c, const FrameInfo& f, const Outfit& o) {
  const Pose& p = *f.pose;
  Basis t = p.Torso();
  float len = o.skirt;
  float flare = 1.0f + len * 0.28f;
  float swing = 0;
  // Running pulls the hem backwards, further on even frames. The rear corner takes the full swing
  // and the front corner 0.3 of it, so at -0.8 they move by 0.8 and 0.24.
  if (f.Is("Run")) swing = (f.frame % 2 == 0) ? -0.8f : -0.3f;
  std::vector<Vec2> pts = TP(t, {{-kBody.hipHalf - 0.7f, 1.2f}, {kBody.hipHalf + 0.8f, 1.2f},
                                 {kBody.hipHalf + 0.4f + flare + swing * 0.3f, -len},
                                 {-kBody.hipHalf - 0.4f - flare + swing, -len + 0.3f}});
  c.Polygon(pts, o.skirtPaint);
  if (o.raggedHem) {
    // Notches along the hem.
    for (float u = -kBody.hipHalf - flare + 0.6f; u < kBody.hipHalf + flare; u += 1.6f)
      c.CutPolygon(TP(t, {{u - 0.6f, -len - 0.6f}, {u + 0.6f, -len - 0.6f}, {u, -len + 0.9f}}));
  }
}

// Paints the Armor layer from back to front: far arm, far leg, short hem, torso, near leg, then a
// long robe. The near sleeve is missing on purpose, as PaintBracers paints it for a layer of its
// own.
void PaintArmor(PartCanvas& c, const FrameInfo& f, const Outfit& o) {
  const Pose& p = *f.pose;
  float g = o.grow;
  if (o.sleeveCover > 0) {
    // Far() switches to the paint variant for limbs on the far side. The glove joins the same
    // piece before EndPiece, so sleeve and hand close as one shape.
    Arm(c, p.shoulderB, p.elbowB, p.handB, kBody, o.sleeve.Far(), g, 0, o.sleeveCover, false);
    if (o.hasGloves) c.Disc(p.handB, kBody.handR + 0.3f, o.gloves.Far());
    c.EndPiece();
  } else if (o.hasGloves) {
    c.Disc(p.handB, kBody.handR + 0.3f, o.gloves.Far());
    c.EndPiece();
  }
  if (o.legCover > 0) Leg(c, p.hipB, p.kneeB, p.ankleB, kBody, o.legs.Far(), g, 0, o.legCover);
  if (o.hasBoots) {
    // Boots go over the trousers and reach up from the ankle. In PirateCostume trousers cover 0 to
    // 0.75 and boots 0.75 to 1, so they meet exactly.
    Leg(c, p.hipB, p.kneeB, p.ankleB, kBody, o.boots.Far(), g, 1 - o.bootCover, 1);
    Foot(c, p.ankleB, p.footDeg, kBody, o.boots.Far(), g);
  }
  // Robes with neither trousers nor boots have painted nothing here, so there may be no piece to
  // end.
  if (!c.PieceEmpty()) c.EndPiece();
  if (o.skirt > 0 && o.skirt < 3) {
    // A short hem sits behind the front leg.
    Skirt(c, f, o);
    c.EndPiece();
  }
  c.Polygon(TorsoOutline(p, kBody, g), o.top);
  c.EndPiece();
  // Runs once the torso piece is ended, since its marks lie on the finished torso. The near leg
  // and a long robe come later and can cover what it draws below the hip.
  o.torsoDetail(c, f);
  if (o.legCover > 0) Leg(c, p.hipF, p.kneeF, p.ankleF, kBody, o.legs, g, 0, o.legCover);
  if (o.hasBoots) {
    Leg(c, p.hipF, p.kneeF, p.ankleF, kBody, o.boots, g, 1 - o.bootCover, 1);
    Foot(c, p.ankleF, p.footDeg, kBody, o.boots, g);
  }
  if (!c.PieceEmpty()) c.EndPiece();
  if (o.skirt >= 3) {
    // A robe covers both legs.
    Skirt(c, f, o);
    c.EndPiece();
    // Marks on a long robe belong here, not in torsoDetail, because Skirt has just painted over
    // that area. Short hems never reach this call.
    o.skirtDetail(c, f);
  }
  o.armDetail(c, f, false);
  // The near arm and the face are in front of the coat.
  std::vector<bool> keepOut = FrontArmMask(p);
  // Adds the skull to the arm mask in place, so one erase clears both.
  Unite(keepOut, SkullMask(p));
  // Has to stay last: anything painted after it would cover the near arm or the face again.
  c.EraseMask(keepOut);
}

// Paints the near sleeve and glove, stored under the outfit's name in the Bracers layer. It reads
// the same fields as PaintArmor but uses the plain paints instead of the Far() ones.
void PaintBracers(PartCanvas& c, const FrameInfo& f, const Outfit& o) {
  const Pose& p = *f.pose;
  if (o.sleeveCover > 0) Arm(c, p.shoulderF, p.elbowF, p.handF, kBody, o.sleeve, o.grow, 0, o.sleeveCover, false);
  if (o.hasGloves) c.Disc(p.handF, kBody.handR + 0.3f, o.gloves);
  // An outfit with no sleeve and no gloves leaves the piece empty, so there is nothing to end.
  if (!c.PieceEmpty()) c.EndPiece();
  o.armDetail(c, f, true);
}

// Puts a belt across the torso at height v.
void Belt(PartCanvas& c, const Pose& p, float v, Rgba band, Rgba buckle) {
  Basis t = p.Torso();
  c.LineOnPicture(t.At(-4.0f, v), t.At(4.0f, v), band);
  // The buckle sits at u = 2.6, towards the front, because the figure is seen turned to the side.
  // It is drawn after the band so that it stays visible.
  c.PutOnPicture(t.At(2.6f, v), buckle);
}

// A cuff band at fraction `at` of the arm.
void Cuff(PartCanvas& c, const Pose& p, bool front, float at, Rgba col) {
  Vec2 s = front ? p.shoulderF : p.shoulderB, e = front ? p.elbowF : p.elbowB, h = front ? p.handF : p.handB;
  // Finds the point on the bent arm, then the arm's direction from a second point 0.1 further on.
  // For 0.8 that is the step to 0.9.
  Vec2 q = AlongLimb(s, e, h, at);
  // `at` must stay below 1: the second point is capped at 1, so both would coincide and give no
  // direction. The outfits pass 0.72 to 0.82.
  Vec2 d = Normalised(AlongLimb(s, e, h, std::min(1.0f, at + 0.1f)) - q);
  // Turns the direction by a quarter, (1, 0) to (0, 1), so the band crosses the arm, 1.6 to each
  // side of its middle.
  Vec2 n{-d.y, d.x};
  c.LineOnPicture(q - n * 1.6f, q + n * 1.6f, col);
}

// Builds the outfit table anew on each call. The order here is the order of the Chest entries in
// GearEntries, and a name serves as key for both the Armor and the Bracers picture. The detail
// functions capture nothing, so they stay valid when an outfit is copied into the list.
std::vector<Outfit> Outfits() {
  std::vector<Outfit> out;
  {
    Outfit o;
    o.name = "DeathRobe";
    // Top, sleeves and skirt share one paint, so the robe reads as a single garment.
    o.top = o.sleeve = o.skirtPaint = R("cool", 0);
    o.legs = o.boots = R("grey", 0);
    o.sleeveCover = 0.85f;
    // At 4.6 the skirt takes the long-robe path in PaintArmor and hides the legs, which is why
    // trousers and boots are switched off below.
    o.skirt = 4.6f;
    o.raggedHem = true;
    o.hasBoots = false;
    o.legCover = 0;
    o.torsoDetail = [](PartCanvas& c, const FrameInfo& f) {
      Basis t = f.pose->Torso();
      c.LineOnPicture(t.At(1.4f, 6.4f), t.At(2.8f, 1.0f), P("purple", 2));
      Belt(c, *f.pose, 1.0f, P("purple", 1), P("bone", 2));
    };
    // The cuff at 0.8 lies just inside the sleeve, which ends at 0.85. Shortening the sleeve means
    // moving the cuff as well.
    o.armDetail = [](PartCanvas& c, const FrameInfo& f, bool front) { Cuff(c, *f.pose, front, 0.8f, P("purple", 2)); };
    out.push_back(o);
  }
  {
    Outfit o;
    o.name = "FireWizardRobe";
    o.top = o.sleeve = o.skirtPaint = R("red", 1);
    o.sleeveCover = 0.85f;
    o.skirt = 4.6f;
    o.hasBoots = false;
    o.legCover = 0;
    o.torsoDetail = [](PartCanvas& c, const FrameInfo& f) {
      Basis t = f.pose->Torso();
      c.LineOnPicture(t.At(0.8f, 6.4f), t.At(2.6f, 1.2f), P("gold", 3));
      Belt(c, *f.pose, 1.0f, P("gold", 1), P("gold", 4));
    };
    o.skirtDetail = [](PartCanvas& c, const FrameInfo& f) {
      // Flames licking up from the hem.
      Basis t = f.pose->Torso();
      // Ten flames from u = -4.6 to 4.4, rooted 0.2 above the hem at -4.6.
      for (float u = -4.6f; u <= 4.6f; u += 1.0f) {
        // Makes every third flame tall: u = -4.6 rounds to -9, which divides by 3 and gives 2.2;
        // -3.6 gives -7 and -2.6 gives -5, both 1.2; -1.6 gives -3 and is tall again. The test is
        // against 0, so the negative remainders do no harm.
        float h = (int(std::lround(u * 2)) % 3 == 0) ? 2.2f : 1.2f;
        c.LineOnPicture(t.At(u, -4.4f), t.At(u + 0.4f, -4.4f + h), P("gold", 2));
        // Comes after the flame line so the brighter step stays on its root.
        c.PutOnPicture(t.At(u, -4.4f), P("gold", 3));
      }
    };
    o.armDetail = [](PartCanvas& c, const FrameInfo& f, bool front) { Cuff(c, *f.pose, front, 0.8f, P("gold", 3)); };
    out.push_back(o);
  }
  {
    Outfit o;
    o.name = "PumpkinOveralls";
    o.top = R("green", 1);
    o.sleeve = R("green", 1);
    o.legs = R("gold", 0);
    o.boots = R("brown", 0);
    o.sleeveCover = 0.4f;
    o.torsoDetail = [](PartCanvas& c, const FrameInfo& f) {
      // The bib of the overalls with its straps.
      const Pose& p = *f.pose;
      Basis t = p.Torso();
      // Uses the same paint as the trousers, so bib and legs look like one piece of cloth.
      c.Polygon(TP(t, {{-2.2f, -1.4f}, {3.6f, -1.4f}, {3.7f, 3.6f}, {-1.0f, 3.6f}}), R("gold", 0));
      // Closed without an outline, which would otherwise draw a border between the bib and the
      // shirt around it.
      c.EndPiece(Outline::None);
      c.LineOnPicture(t.At(-1.8f, 3.4f), t.At(-2.6f, 6.6f), P("gold", 1));
      c.LineOnPicture(t.At(2.8f, 3.4f), t.At(2.2f, 6.6f), P("gold", 1));
      c.PutOnPicture(t.At(2.6f, 3.3f), P("gold", 4));
      c.PutOnPicture(t.At(1.0f, 1.6f), P("green", 2));
      c.PutOnPicture(t.At(1.6f, 1.6f), P("green", 2));
    };
    out.push_back(o);
  }
  {
    Outfit o;
    o.name = "ThiefTunic";
    o.top = R("cool", 1);
    o.sleeve = R("cool", 1);
    o.legs = R("grey", 0);
    o.boots = R("brown", 0);
    o.skirtPaint = R("cool", 1);
    o.sleeveCover = 0.8f;
    // Short enough, below 3, to be painted behind the near leg and under the torso.
    o.skirt = 1.4f;
    o.hasGloves = true;
    o.gloves = R("brown", 0);
    o.torsoDetail = [](PartCanvas& c, const FrameInfo& f) {
      Belt(c, *f.pose, 0.9f, P("brown", 1), P("gold", 3));
      Basis t = f.pose->Torso();
      // A strap from the rear shoulder down to the belt at the front.
      c.LineOnPicture(t.At(-2.8f, 5.6f), t.At(2.6f, 0.9f), P("brown", 1));
      c.PutOnPicture(t.At(-2.0f, 0.2f), P("brown", 2));
    };
    out.push_back(o);
  }
  {
    Outfit o;
    o.name = "LegionaryArmor";
    o.top = R("gold", 1);
    o.sleeve = R("red", 1);
    o.legs = R("brown", 1);
    o.boots = R("brown", 1);
    o.skirtPaint = R("red", 1);
    o.sleeveCover = 0.35f;
    // No trousers, so the thigh stays free between the hem and the boots. These start at 1 - 0.55
    // = 0.45 of the leg.
    o.legCover = 0;
    o.bootCover = 0.55f;
    o.skirt = 2.0f;
    o.torsoDetail = [](PartCanvas& c, const FrameInfo& f) {
      // Bands of the cuirass.
      Basis t = f.pose->Torso();
      // Three bands 1.4 apart, a step darker in the gold ramp than the breastplate paint.
      for (float v : {1.9f, 3.3f, 4.7f}) c.LineOnPicture(t.At(-4, v), t.At(4, v), P("gold", 0));
      c.PutOnPicture(t.At(2.2f, 5.6f), P("gold", 4));
    };
    o.armDetail = [](PartCanvas& c, const FrameInfo& f, bool front) {
      const Pose& p = *f.pose;
      Vec2 s = front ? p.shoulderF : p.shoulderB;
      // A shoulder plate centred 0.4 above the joint. The hook runs once per arm, in separate
      // layers, so it has to choose the far paint itself.
      c.Disc(s + p.Up() * 0.4f, 1.8f, front ? R("gold", 1) : R("gold", 1).Far());
      c.EndPiece();
    };
    o.skirtDetail = [](PartCanvas&, const FrameInfo&) {};
    out.push_back(o);
  }
  {
    Outfit o;
    o.name = "NecromancerRobe";
    o.top = o.sleeve = o.skirtPaint = R("purple", 1);
    o.sleeveCover = 0.85f;
    o.skirt = 4.6f;
    o.hasBoots = false;
    o.legCover = 0;
    o.torsoDetail = [](PartCanvas& c, const FrameInfo& f) {
      Basis t = f.pose->Torso();
      // Runs on below the hip, but the robe's skirt covers it from v = 1.2 down; skirtDetail draws
      // that stretch again.
      c.LineOnPicture(t.At(1.0f, 6.4f), t.At(1.0f, -4.0f), P("bone", 2));
      c.PutOnPicture(t.At(1.8f, 4.4f), P("bone", 3));
      c.PutOnPicture(t.At(1.8f, 3.6f), kBlack);
      Belt(c, *f.pose, 1.0f, P("purple", 0), P("bone", 3));
    };
    o.skirtDetail = [](PartCanvas& c, const FrameInfo& f) {
      Basis t = f.pose->Torso();
      // Takes over from the torso line at the same point, u = 1.0 and v = 1.0, and leans forward
      // to follow the flaring cloth.
      c.LineOnPicture(t.At(1.0f, 1.0f), t.At(1.6f, -4.4f), P("bone", 2));
    };
    o.armDetail = [](PartCanvas& c, const FrameInfo& f, bool front) { Cuff(c, *f.pose, front, 0.8f, P("bone", 2)); };
    out.push_back(o);
  }
  {
    Outfit o;
    o.name = "ArcherTunic";
    o.top = R("green", 1);
    o.sleeve = R("green", 1);
    o.legs = R("brown", 1);
    o.boots = R("brown", 0);
    o.skirtPaint = R("green", 1);
    o.sleeveCover = 0.45f;
    o.skirt = 1.6f;
    o.hasGloves = true;
    o.gloves = R("brown", 1);
    o.torsoDetail = [](PartCanvas& c, const FrameInfo& f) {
      Belt(c, *f.pose, 0.9f, P("brown", 1), P("gold", 3));
      Basis t = f.pose->Torso();
      c.LineOnPicture(t.At(0.6f, 6.5f), t.At(2.2f, 4.6f), P("green", 4));
    };
    o.armDetail = [](PartCanvas& c, const FrameInfo& f, bool front) { Cuff(c, *f.pose, front, 0.82f, P("brown", 2)); };
    out.push_back(o);
  }
  {
    Outfit o;
    o.name = "BanditTunic";
    o.top = R("brown", 1);
    o.sleeve = R("red", 1);
    o.legs = R("cool", 1);
    o.boots = R("brown", 0);
    o.sleeveCover = 0.7f;
    o.torsoDetail = [](PartCanvas& c, const FrameInfo& f) {
      // A leather vest open over a red shirt.
      Basis t = f.pose->Torso();
      // The same red as the sleeves, so the gap in the vest shows what looks like one shirt.
      c.Polygon(TP(t, {{1.2f, 6.4f}, {3.8f, 5.0f}, {3.4f, 1.6f}, {1.8f, 1.6f}}), R("red", 1));
      c.EndPiece(Outline::None);
      // Marks the vest's edge with a line, because the red panel was closed without an outline.
      c.LineOnPicture(t.At(1.2f, 6.2f), t.At(1.6f, 1.6f), kBlack);
      Belt(c, *f.pose, 1.1f, P("grey", 1), P("grey", 4));
    };
    out.push_back(o);
  }
  {
    Outfit o;
    o.name = "PirateCostume";
    o.top = R("bone", 1);
    o.sleeve = R("bone", 1);
    o.legs = R("blue", 0);
    o.boots = R("grey", 0);
    o.sleeveCover = 0.75f;
    // Trousers and boots add up to exactly 1. Raising one without lowering the other makes the
    // boots overlap the trousers.
    o.legCover = 0.75f;
    o.bootCover = 0.25f;
    o.torsoDetail = [](PartCanvas& c, const FrameInfo& f) {
      Basis t = f.pose->Torso();
      // A red sash with a hanging end.
      c.Polygon(TP(t, {{-4, 1.9f}, {4, 1.9f}, {4, 0.3f}, {-4, 0.3f}}), R("red", 1));
      c.EndPiece(Outline::None);
      c.Polygon(TP(t, {{-3.2f, 0.6f}, {-1.8f, 0.6f}, {-2.6f, -2.8f}, {-3.8f, -2.4f}}), R("red", 1));
      // Ended with the default outline, unlike the sash band, so the loose end stands out from the
      // trousers and shirt behind it.
      c.EndPiece();
      c.LineOnPicture(t.At(2.0f, 6.4f), t.At(2.6f, 3.6f), P("bone", 0));
    };
    o.armDetail = [](PartCanvas& c, const FrameInfo& f, bool front) { Cuff(c, *f.pose, front, 0.72f, P("bone", 3)); };
    out.push_back(o);
  }
  {
    Outfit o;
    o.name = "ClericRobe";
    o.top = o.sleeve = o.skirtPaint = R("cool", 4);
    o.sleeveCover = 0.85f;
    o.skirt = 4.6f;
    o.hasBoots = false;
    o.legCover = 0;
    o.torsoDetail = [](PartCanvas& c, const FrameInfo& f) {
      // A gold-trimmed blue stole down the front.
      Basis t = f.pose->Torso();
      // Reaches down to v = -4.2, yet the part below 1.2 is lost under the skirt painted later.
      // The skirtDetail below repeats it there and has to keep the same colours.
      c.Polygon(TP(t, {{0.6f, 6.5f}, {2.2f, 6.5f}, {2.6f, -4.2f}, {1.0f, -4.2f}}), R("blue", 1));
      c.EndPiece(Outline::None);
      c.LineOnPicture(t.At(0.6f, 6.4f), t.At(1.0f, -4.2f), P("gold", 3));
      // Four pixels around (1.6, 3.8) form a small cross with the blue stole showing in the
      // middle.
      c.PutOnPicture(t.At(1.6f, 4.2f), P("gold", 4));
      c.PutOnPicture(t.At(1.6f, 3.4f), P("gold", 4));
      c.PutOnPicture(t.At(1.0f, 3.8f), P("gold", 4));
      c.PutOnPicture(t.At(2.2f, 3.8f), P("gold", 4));
    };
    o.skirtDetail = [](PartCanvas& c, const FrameInfo& f) {
      Basis t = f.pose->Torso();
      // Starts at 1.2, the top edge of the skirt, and is a little further forward than the upper
      // part.
      c.Polygon(TP(t, {{0.8f, 1.2f}, {2.4f, 1.2f}, {3.0f, -4.6f}, {1.2f, -4.6f}}), R("blue", 1));
      c.EndPiece(Outline::None);
      c.LineOnPicture(t.At(0.8f, 1.2f), t.At(1.2f, -4.6f), P("gold", 3));
    };
    o.armDetail = [](PartCanvas& c, const FrameInfo& f, bool front) { Cuff(c, *f.pose, front, 0.8f, P("gold", 3)); };
    out.push_back(o);
  }
  {
    Outfit o;
    o.name = "LeatherArmor";
    o.top = R("brown", 2);
    o.sleeve = R("brown", 1);
    o.legs = R("brown", 0);
    o.boots = R("brown", 0);
    o.sleeveCover = 0.5f;
    o.hasGloves = true;
    o.gloves = R("brown", 1);
    o.torsoDetail = [](PartCanvas& c, const FrameInfo& f) {
      Basis t = f.pose->Torso();
      // Two crossing seams split the leather into panels; the belt comes last and covers the lower
      // end of the upright one.
      c.LineOnPicture(t.At(-4, 3.6f), t.At(4, 3.6f), P("brown", 1));
      c.LineOnPicture(t.At(1.0f, 6.4f), t.At(1.0f, 1.2f), P("brown", 1));
      Belt(c, *f.pose, 1.0f, P("brown", 0), P("gold", 3));
    };
    o.armDetail = [](PartCanvas& c, const FrameInfo& f, bool front) {
      const Pose& p = *f.pose;
      Vec2 s = front ? p.shoulderF : p.shoulderB;
      c.Disc(s + p.Up() * 0.3f, 1.6f, front ? R("brown", 2) : R("brown", 2).Far());
      c.EndPiece();
    };
    out.push_back(o);
  }
  {
    Outfit o;
    o.name = "IronArmor";
    o.top = R("cool", 2);
    o.sleeve = R("cool", 2);
    o.legs = R("cool", 1);
    o.boots = R("cool", 1);
    o.sleeveCover = 0.6f;
    o.hasGloves = true;
    o.gloves = R("cool", 2);
    o.torsoDetail = [](PartCanvas& c, const FrameInfo& f) {
      // Chain links as a dotted pattern, and a leather belt.
      Basis t = f.pose->Torso();
      for (float v = 1.6f; v <= 6.0f; v += 1.4f)
        for (float u = -2.6f; u <= 3.0f; u += 1.6f) c.PutOnPicture(t.At(u + (int(v) % 2) * 0.8f, v), P("cool", 2));
      Belt(c, *f.pose, 0.9f, P("brown", 1), P("cool", 5));
    };
    out.push_back(o);
  }
  {
    Outfit o;
    o.name = "KnightArmor";
    o.top = R("cool", 3);
    o.sleeve = R("cool", 3);
    o.legs = R("cool", 2);
    o.boots = R("cool", 2);
    o.skirtPaint = R("blue", 1);
    // Sleeves run the full arm down to the hand, where the gloves in the same paint carry on.
    o.sleeveCover = 1.0f;
    o.skirt = 1.8f;
    o.hasGloves = true;
    o.gloves = R("cool", 3);
    o.torsoDetail = [](PartCanvas& c, const FrameInfo& f) {
      // A blue tabard with a gold cross over plate.
      Basis t = f.pose->Torso();
      // The same blue as the hem in skirtPaint, so the tabard seems to continue below the waist.
      c.Polygon(TP(t, {{-1.4f, 5.4f}, {3.4f, 5.4f}, {3.2f, 0.2f}, {-1.4f, 0.2f}}), R("blue", 1));
      c.EndPiece(Outline::None);
      c.LineOnPicture(t.At(1.2f, 4.8f), t.At(1.2f, 0.8f), P("gold", 3));
      c.LineOnPicture(t.At(-0.2f, 3.6f), t.At(2.6f, 3.6f), P("gold", 3));
    };
    o.armDetail = [](PartCanvas& c, const FrameInfo& f, bool front) {
      const Pose& p = *f.pose;
      Vec2 s = front ? p.shoulderF : p.shoulderB;
      c.Disc(s + p.Up() * 0.4f, 1.9f, front ? R("cool", 3) : R("cool", 3).Far());
      c.EndPiece();
    };
    out.push_back(o);
  }
  return out;
}

// ---------------------------------------------------------------- helmets

struct HeadGear {
  // The initialisers below follow this order: layer, name, slot. GearEntry is filled as slot,
  // layer, name, and since all three are strings the compiler will not catch a swap.
  std::string layer, name, slot;
  std::function<void(PartCanvas&, const FrameInfo&)> paint;
};

// A dome over the crown, cut off below height v = `rim`.
void Dome(PartCanvas& c, const Pose& p, float rx, float ry, float cv, float rim, const Paint& s) {
  // Leaves the piece open so that a caller can add a brim or tails, and relies on the caller to
  // end it.
  c.Ellipse(HB(p, -0.2f, cv), rx, ry, s);
  // Cuts the open piece below the rim. Parts that reach lower than the rim must therefore be added
  // after Dome(), not before.
  c.CutPolygon(HP(p, {{-9, rim}, {9, rim}, {9, -9}, {-9, -9}}));
}

// The hood shape shared by hoods: covers crown, back of the head and neck, open at the face.
void Hood(PartCanvas& c, const Pose& p, const Paint& s, bool pointed) {
  c.Ellipse(HB(p, -0.5f, 0.6f), 5.5f, 5.3f, s);
  c.Polygon(HP(p, {{-5.2f, 0.6f}, {-5.8f, -4.4f}, {-1.0f, -5.4f}, {0.4f, -4.4f}}), s);
  if (pointed) c.Polygon(HP(p, {{-3.0f, 4.4f}, {-7.8f, 1.6f}, {-4.8f, 0.4f}}), s);
  // The face opening is cut last, so it goes through the skull cap and the neck cloth alike. The
  // piece stays open for the caller to end.
  c.CutPolygon(HP(p, {{0.4f, 2.0f}, {3.6f, 3.0f}, {8.0f, 2.6f}, {8.0f, -4.4f}, {1.8f, -4.2f}, {0.0f, -1.6f}}));
}

// Builds the table of helmets, masks and horns. Painters that stack parts end the rear piece
// first, so the nearer one overlaps it.
std::vector<HeadGear> HeadGears() {
  std::vector<HeadGear> g;
  g.push_back({"Helmet", "MilitiamanHelmet", "Head", [](PartCanvas& c, const FrameInfo& f) {
                 const Pose& p = *f.pose;
                 Dome(c, p, 5.3f, 4.4f, 1.4f, 1.6f, R("cool", 2));
                 // The brim reaches down to v = 1.9 - 1.1 = 0.8, below the rim at 1.6, so it would
                 // lose its lower edge if drawn before Dome().
                 c.Ellipse(HB(p, 0.0f, 1.9f), 7.3f, 1.1f, R("cool", 2));
                 c.EndPiece();
                 c.PutOnPicture(H(p, -0.2f, 5.2f), P("cool", 5));
                 c.LineOnPicture(H(p, -5.4f, 2.7f), H(p, 5.4f, 2.7f), P("cool", 1));
               }});
  g.push_back({"Helmet", "CaptainHelmet", "Head", [](PartCanvas& c, const FrameInfo& f) {
                 // A black tricorne with a gold edge and a skull badge.
                 const Pose& p = *f.pose;
                 c.Ellipse(HB(p, -0.4f, 3.4f), 4.4f, 2.9f, R("cool", 0));
                 c.Polygon(HP(p, {{-7.0f, 1.8f}, {-5.6f, 5.0f}, {-2.0f, 3.6f}, {1.4f, 4.6f}, {6.4f, 5.2f}, {6.0f, 1.8f}}),
                           R("cool", 0));
                 // One cut through crown and brim together gives the hat a flat lower edge at v =
                 // 1.6.
                 c.CutPolygon(HP(p, {{-9, 1.6f}, {9, 1.6f}, {9, -9}, {-9, -9}}));
                 c.EndPiece();
                 c.LineOnPicture(H(p, -6.6f, 2.0f), H(p, 5.8f, 2.0f), P("gold", 3));
                 c.LineOnPicture(H(p, 1.6f, 4.4f), H(p, 6.2f, 5.0f), P("gold", 3));
                 c.PutOnPicture(H(p, 0.4f, 3.2f), P("bone", 3));
                 c.PutOnPicture(H(p, 0.4f, 2.6f), P("bone", 3));
               }});
  g.push_back({"Helmet", "HornsHelmet", "Head", [](PartCanvas& c, const FrameInfo& f) {
                 const Pose& p = *f.pose;
                 // Far horn first, then the dome, then the near horn.
                 c.Taper(H(p, -2.6f, 2.8f), H(p, -5.0f, 5.2f), 1.2f, 0.5f, R("gold", 0));
                 // Ends the far horn before Dome() starts, so the dome covers its root and the rim
                 // cut belongs to the dome's own piece.
                 c.EndPiece();
                 Dome(c, p, 5.3f, 4.6f, 1.2f, 1.2f, R("cool", 2));
                 // A cheek guard hanging from the rim at 1.2 down to -1.6, so it has to follow the
                 // dome's cut.
                 c.Capsule(H(p, 3.6f, 1.4f), H(p, 4.4f, -1.6f), 0.7f, R("cool", 2));
                 c.EndPiece();
                 c.LineOnPicture(H(p, -5.2f, 1.6f), H(p, 5.2f, 1.6f), P("gold", 2));
                 c.Taper(H(p, -0.8f, 2.6f), H(p, 1.6f, 5.0f), 1.4f, 1.0f, R("gold", 1));
                 // Starts where the first part ended, with the same radius of 1.0, so the bent
                 // horn has no step in it.
                 c.Taper(H(p, 1.6f, 5.0f), H(p, 1.8f, 7.4f), 1.0f, 0.4f, R("gold", 1));
                 c.EndPiece();
               }});
  // The bracketed word is part of the name: the picture is stored and listed under the whole
  // string, and a lookup without it will not match.
  g.push_back({"Helmet", "BanditPatch [ShowEars]", "Head", [](PartCanvas& c, const FrameInfo& f) {
                 const Pose& p = *f.pose;
                 c.Ellipse(HB(p, 3.2f, -0.1f), 1.3f, 1.3f, Paint::Flat(kBlack));
                 c.EndPiece(Outline::None);
                 // These straps cross parts of the head where this picture has painted nothing,
                 // unlike most marks here, which lie on a finished piece; they pass false for the
                 // last argument.
                 c.LineOnPicture(H(p, 3.0f, 0.8f), H(p, -1.6f, 4.8f), P("brown", 1), false);
                 c.LineOnPicture(H(p, -1.6f, 4.8f), H(p, -4.6f, 2.4f), P("brown", 1), false);
                 c.LineOnPicture(H(p, 2.8f, 1.8f), H(p, -1.0f, 5.3f), kBlack, false);
               }});
  g.push_back({"Helmet", "ArcherHood", "Head", [](PartCanvas& c, const FrameInfo& f) {
                 const Pose& p = *f.pose;
                 Hood(c, p, R("green", 1), true);
                 c.EndPiece();
                 c.LineOnPicture(H(p, 1.2f, 2.6f), H(p, 1.0f, -1.6f), P("green", 1));
               }});
  g.push_back({"Helmet", "ClericHood", "Head", [](PartCanvas& c, const FrameInfo& f) {
                 const Pose& p = *f.pose;
                 Hood(c, p, R("cool", 4), false);
                 c.EndPiece();
                 c.LineOnPicture(H(p, 1.4f, 2.8f), H(p, 1.0f, -1.8f), P("gold", 3));
                 c.LineOnPicture(H(p, 1.4f, 2.8f), H(p, 4.0f, 3.2f), P("gold", 3));
               }});
  g.push_back({"Helmet", "BanditBandana", "Head", [](PartCanvas& c, const FrameInfo& f) {
                 const Pose& p = *f.pose;
                 Dome(c, p, 5.4f, 4.9f, 0.4f, 1.6f, R("red", 1));
                 // The knot's two tails hang as low as v = -3.2, far below the rim at 1.6, so they
                 // are added once the dome is cut. Being in the same piece they join it without a
                 // seam.
                 c.Polygon(HP(p, {{-4.8f, 2.6f}, {-8.0f, 0.0f}, {-6.6f, -1.6f}, {-4.2f, 1.4f}}), R("red", 1));
                 c.Polygon(HP(p, {{-4.6f, 2.0f}, {-6.6f, -3.0f}, {-5.0f, -3.2f}, {-3.8f, 1.6f}}), R("red", 1));
                 c.EndPiece();
                 c.PutOnPicture(H(p, 0.6f, 3.6f), P("bone", 3));
                 c.PutOnPicture(H(p, 2.6f, 3.0f), P("bone", 3));
                 c.PutOnPicture(H(p, -1.4f, 4.2f), P("bone", 3));
               }});
  g.push_back({"Helmet", "IronHelmet", "Head", [](PartCanvas& c, const FrameInfo& f) {
                 const Pose& p = *f.pose;
                 Dome(c, p, 5.5f, 5.2f, 0.5f, -3.0f, R("cool", 2));
                 // The rim at -3.0 brings this helmet down over the neck, so the face needs an
                 // opening of its own, cut before the piece is ended.
                 c.CutPolygon(HP(p, {{1.8f, 1.2f}, {9, 1.4f}, {9, -9}, {3.0f, -9}, {2.4f, -1.4f}}));
                 c.EndPiece();
                 c.LineOnPicture(H(p, -0.4f, 5.4f), H(p, -0.4f, -1.0f), P("cool", 4));
                 c.PutOnPicture(H(p, -3.6f, 0.0f), P("cool", 5));
               }});
  g.push_back({"Helmet", "KnightHelmet", "Head", [](PartCanvas& c, const FrameInfo& f) {
                 const Pose& p = *f.pose;
                 c.Polygon(HP(p, {{-1.6f, 5.0f}, {-4.8f, 8.2f}, {-6.2f, 6.0f}, {-3.6f, 4.4f}}), R("red", 1));
                 // The plume is closed first, so the helmet painted next covers its root.
                 c.EndPiece();
                 c.Ellipse(HB(p, 0.0f, 0.3f), 5.6f, 5.3f, R("cool", 3));
                 // Squares off the round helmet into a jaw. Both shapes belong to one piece, so no
                 // outline runs between them.
                 c.Polygon(HP(p, {{-5.0f, -2.0f}, {5.6f, -1.6f}, {5.2f, -5.2f}, {-4.4f, -5.2f}}), R("cool", 3));
                 c.EndPiece();
                 // An eye slit and two breathing slots in black, drawn on the finished metal.
                 c.LineOnPicture(H(p, 2.6f, 0.4f), H(p, 5.8f, 0.4f), kBlack);
                 c.LineOnPicture(H(p, 3.4f, -1.6f), H(p, 3.4f, -3.6f), kBlack);
                 c.LineOnPicture(H(p, 4.4f, -1.6f), H(p, 4.4f, -3.6f), kBlack);
               }});
  g.push_back({"Helmet", "WizardHat", "Head", [](PartCanvas& c, const FrameInfo& f) {
                 const Pose& p = *f.pose;
                 c.Polygon(HP(p, {{-4.4f, 2.4f}, {4.2f, 2.4f}, {0.4f, 7.6f}, {-3.2f, 10.6f}, {-2.4f, 7.4f}}),
                           R("purple", 1));
                 c.Ellipse(HB(p, 0.0f, 2.2f), 7.2f, 1.2f, R("purple", 1));
                 c.EndPiece();
                 c.LineOnPicture(H(p, -4.0f, 3.2f), H(p, 3.8f, 3.2f), P("gold", 3));
                 c.PutOnPicture(H(p, -0.4f, 5.6f), P("gold", 4));
               }});
  // Masks are drawn in front of everything but the horns.
  g.push_back({"Mask", "ChumMask", "Mask", [](PartCanvas& c, const FrameInfo& f) {
                 const Pose& p = *f.pose;
                 c.Polygon(HP(p, {{2.0f, 3.4f}, {5.2f, 3.0f}, {6.4f, -0.4f}, {5.6f, -4.4f}, {2.6f, -4.8f}, {1.4f, -1.0f}}),
                           R("brown", 2));
                 c.EndPiece();
                 c.PutOnPicture(H(p, 4.0f, 0.6f), kBlack);
                 c.PutOnPicture(H(p, 5.0f, 0.6f), kBlack);
                 c.LineOnPicture(H(p, 2.4f, -1.4f), H(p, 6.0f, -1.4f), P("red", 3));
                 c.LineOnPicture(H(p, 2.6f, -3.0f), H(p, 5.6f, -3.0f), P("red", 3));
                 c.PutOnPicture(H(p, 4.4f, 2.4f), P("bone", 3));
               }});
  g.push_back({"Mask", "IronMask", "Mask", [](PartCanvas& c, const FrameInfo& f) {
                 const Pose& p = *f.pose;
                 c.Polygon(HP(p, {{1.6f, -0.4f}, {5.8f, -0.2f}, {5.8f, -3.2f}, {3.8f, -4.8f}, {1.4f, -4.2f}}), R("cool", 2));
                 c.EndPiece();
                 for (float u : {3.4f, 4.6f}) c.LineOnPicture(H(p, u, -1.6f), H(p, u, -3.2f), kBlack);
                 c.LineOnPicture(H(p, 1.2f, -1.0f), H(p, -3.8f, 0.4f), P("brown", 1), false);
               }});
  g.push_back({"Mask", "ClothMask", "Mask", [](PartCanvas& c, const FrameInfo& f) {
                 const Pose& p = *f.pose;
                 c.Polygon(HP(p, {{0.8f, -0.2f}, {5.8f, -0.4f}, {5.4f, -3.6f}, {2.6f, -4.8f}, {0.6f, -3.6f}}), R("cool", 1));
                 // Closes the face cloth before the tails are drawn, so the knot at the back gets
                 // its own outline.
                 c.EndPiece();
                 c.Polygon(HP(p, {{-3.2f, -1.0f}, {-6.6f, -3.4f}, {-5.2f, -4.4f}, {-3.0f, -2.2f}}), R("cool", 1));
                 c.EndPiece();
               }});
  g.push_back({"Horns", "DemonHorns", "Horns", [](PartCanvas& c, const FrameInfo& f) {
                 const Pose& p = *f.pose;
                 c.Taper(H(p, -2.4f, 3.4f), H(p, -4.6f, 6.6f), 1.1f, 0.4f, R("grey", 0));
                 // The far horn uses a darker step and is ended first, so the near horn can
                 // overlap it.
                 c.EndPiece();
                 c.Taper(H(p, 0.6f, 3.8f), H(p, -0.4f, 6.4f), 1.3f, 0.9f, R("grey", 1));
                 c.Taper(H(p, -0.4f, 6.4f), H(p, -2.6f, 8.0f), 0.9f, 0.3f, R("grey", 1));
                 c.EndPiece();
               }});
  g.push_back({"Horns", "RamHorns", "Horns", [](PartCanvas& c, const FrameInfo& f) {
                 const Pose& p = *f.pose;
                 // A curl beside the ear.
                 c.Taper(H(p, 0.0f, 3.0f), H(p, -3.4f, 3.6f), 1.5f, 1.3f, R("bone", 1));
                 c.Taper(H(p, -3.4f, 3.6f), H(p, -4.6f, 0.4f), 1.3f, 1.0f, R("bone", 1));
                 // Third part of the curl. Each part starts at the point and radius where the last
                 // one stopped, 1.5 to 1.3 to 1.0 to 0.6, so the horn narrows smoothly.
                 c.Taper(H(p, -4.6f, 0.4f), H(p, -2.6f, -1.4f), 1.0f, 0.6f, R("bone", 1));
                 c.EndPiece();
                 c.LineOnPicture(H(p, -1.6f, 3.4f), H(p, -1.2f, 2.4f), P("bone", 0));
                 c.LineOnPicture(H(p, -3.6f, 2.2f), H(p, -4.4f, 2.2f), P("bone", 0));
               }});
  return g;
}

// ---------------------------------------------------------------- capes

// The frames where the cape is laid over everything (the composer does so); there it must stay
// clear of the hands.
bool CapeOnTop(const FrameInfo& f) {
  // Has to name the same frames as the composer. If the lists differ, the cape either hides the
  // hands or has holes where something else is already in front.
  return f.Is("Shot") || (f.Is("Slash") && f.frame >= 2) || (f.Is("Jab") && (f.frame == 1 || f.frame == 2)) ||
         (f.Is("Climb") && f.frame <= 1);
}

// Hangs the cape from the shoulders behind the torso. `flow` pushes it backwards and `lift` moves
// the hem up or, when negative, down. On an even Run frame the rear hem corner goes from (-5.6,
// -3.8) to (-8.2, -2.4).
void PaintCape(PartCanvas& c, const FrameInfo& f, const Paint& cloth, Rgba trim, Rgba clasp, bool fur) {
  const Pose& p = *f.pose;
  Basis t = p.Torso();
  float flow = 0, lift = 0;
  if (f.Is("Run")) flow = (f.frame % 2 == 0) ? 2.6f : 2.0f, lift = 1.4f;
  // On frames 1 and 2 the hem drops by 1.2; on the others it rises by 0.6. The comparison is
  // evaluated before the ?:, so both frame tests belong to the choice of `lift`.
  if (f.Is("Jump")) flow = 1.2f, lift = f.frame == 1 || f.frame == 2 ? -1.2f : 0.6f;
  if (f.Is("Slash") || f.Is("Jab") || f.Is("Push")) flow = 0.8f;
  std::vector<Vec2> pts = TP(t, {{-0.6f, 6.6f}, {-3.4f, 6.0f}, {-4.2f - flow * 0.3f, 2.0f},
                                 {-5.6f - flow, -3.8f + lift}, {-1.4f - flow * 0.5f, -4.6f + lift * 0.5f},
                                 {-1.4f, 1.0f}});
  c.Polygon(pts, cloth);
  c.EndPiece();
  // Follows the hem 0.2 inside the corners and repeats their flow and lift terms. A change to the
  // cloth outline has to be made here too.
  c.LineOnPicture(t.At(-5.4f - flow, -3.6f + lift), t.At(-1.6f - flow * 0.5f, -4.4f + lift * 0.5f), trim);
  if (fur) {
    c.Capsule(t.At(-3.2f, 6.2f), t.At(0.2f, 6.6f), 1.1f, R("bone", 1));
    c.EndPiece();
  }
  c.Put(t.At(0.2f, 5.8f), clasp);
  // The near arm and the skull are kept clear on all frames, as the cape's own layer would
  // otherwise cover them.
  std::vector<bool> keepOut = FrontArmMask(p);
  Unite(keepOut, SkullMask(p));
  if (CapeOnTop(f)) {
    // Laid over everything here: keep the hands clear, and the string arm while shooting.
    PartCanvas hands;
    // This canvas serves as a stencil: the painted pixels go into the mask and the white is never
    // shown.
    hands.Disc(p.handB, 1.8f, Paint::Flat(kWhite));
    hands.Disc(p.handF, 1.8f, Paint::Flat(kWhite));
    // Leaves out the upper 0.4 of the arm, so the cape still covers the shoulder while the forearm
    // and hand stay free.
    if (f.Is("Shot")) Arm(hands, p.shoulderB, p.elbowB, p.handB, kBody, Paint::Flat(kWhite), 0.3f, 0.4f, 1, true);
    Unite(keepOut, hands.PieceMask(1));
  }
  // Comes after the cloth, trim, fur and clasp, so none of them can cover the kept area.
  c.EraseMask(keepOut);
}

// `trim` may use the same ramp step as `cloth`, as three of the four styles do; RoyalCape alone
// has a contrasting edge and fur.
struct CapeStyle {
  std::string name;
  Paint cloth;
  Rgba trim, clasp;
  bool fur;
};

std::vector<CapeStyle> Capes() {
  return {{"RedCape", R("red", 1), P("red", 1), P("gold", 3), false},
          {"BlueCape", R("blue", 1), P("blue", 1), P("cool", 5), false},
          {"GreenCloak", R("green", 0), P("green", 0), P("brown", 3), false},
          {"RoyalCape", R("purple", 1), P("gold", 3), P("gold", 4), true}};
}

// ---------------------------------------------------------------- back items and shields

Basis BackFrame(const Pose& p) { return {p.back, p.Facing(), Dir(p.backDeg)}; }

// Same field order as HeadGear: layer, name, slot.
struct Carried {
  std::string layer, name, slot;
  std::function<void(PartCanvas&, const FrameInfo&)> paint;
};

void Shield(PartCanvas& c, const FrameInfo& f, int style) {
  const Pose& p = *f.pose;
  // Face on while blocking; otherwise turned, so only its front edge shows past the body.
  float squash = p.shieldFront ? 1.0f : 0.55f;
  // Upright in the picture whatever the torso does. Picture rows count downwards, so up is (0,
  // -1).
  Basis b{p.shield, Vec2{1, 0}, Vec2{0, -1}};
  // The numbers are positions in the `shields` list of Carrieds(). Reordering either one alone
  // gives shields the wrong names.
  switch (style) {
    case 0: {  // round wooden buckler with an iron boss
      // Width alone is squashed: 3.6 wide while blocking, 3.6 * 0.55 = 1.98 otherwise, with the
      // height unchanged.
      c.Ellipse(b, 3.6f * squash, 3.6f, R("brown", 2));
      c.EndPiece();
      // The extra 0.2 keeps the boss from getting too thin when turned: 1.1 * 0.55 + 0.2 = 0.8.
      c.Ellipse(b, 1.1f * squash + 0.2f, 1.1f, R("cool", 3));
      c.EndPiece();
      c.LineOnPicture(b.At(-3.0f * squash, 1.6f), b.At(3.0f * squash, 1.6f), P("brown", 1));
      c.LineOnPicture(b.At(-3.0f * squash, -1.6f), b.At(3.0f * squash, -1.6f), P("brown", 1));
      break;
    }
    case 1: {  // iron heater shield
      c.Polygon({b.At(-3.4f * squash, 4.2f), b.At(3.4f * squash, 4.2f), b.At(3.4f * squash, 0.4f),
                 b.At(0, -5.0f), b.At(-3.4f * squash, 0.4f)},
                R("cool", 2));
      c.EndPiece();
      c.LineOnPicture(b.At(0, 3.6f), b.At(0, -4.0f), P("cool", 5));
      c.LineOnPicture(b.At(-2.8f * squash, 1.6f), b.At(2.8f * squash, 1.6f), P("cool", 5));
      break;
    }
    case 2: {  // tall blue kite shield with a gold rim
      c.Polygon({b.At(-3.2f * squash, 5.2f), b.At(3.2f * squash, 5.2f), b.At(3.6f * squash, 1.8f),
                 b.At(0, -6.0f), b.At(-3.6f * squash, 1.8f)},
                R("gold", 1));
      c.EndPiece();
      // A smaller copy in blue over the gold one, so about one unit of gold stays visible as the
      // rim.
      c.Polygon({b.At(-2.2f * squash, 4.2f), b.At(2.2f * squash, 4.2f), b.At(2.6f * squash, 1.8f),
                 b.At(0, -4.6f), b.At(-2.6f * squash, 1.8f)},
                R("blue", 1));
      // An outline here would eat into the narrow gold rim.
      c.EndPiece(Outline::None);
      c.PutOnPicture(b.At(0, 1.2f), P("gold", 4));
      break;
    }
    default: {  // spiked round shield
      c.Ellipse(b, 4.0f * squash, 4.0f, R("grey", 1));
      c.EndPiece();
      c.Ellipse(b, 2.6f * squash, 2.6f, R("red", 1));
      c.EndPiece(Outline::None);
      // A round boss, not squashed, so it looks the same from both angles.
      c.Disc(b.At(0, 0), 0.9f, R("cool", 4));
      c.EndPiece();
      break;
    }
  }
}

std::vector<Carried> Carrieds() {
  std::vector<Carried> g;
  g.push_back({"Back", "BackSword", "Back", [](PartCanvas& c, const FrameInfo& f) {
                 // Slung steeply so the hilt shows over the shoulder, behind the head.
                 float deg = f.pose->backDeg + 17;
                 // A frame of its own, tilted 17 degrees from the back's angle. Its v axis runs
                 // along the blade and u across it, so the sword is laid out as if upright.
                 Basis b{f.pose->back - f.pose->Facing() * 0.8f, Dir(deg - 90), Dir(deg)};
                 c.Capsule(b.At(0, -7.5f), b.At(0, 1.6f), 1.1f, R("brown", 0));
                 c.EndPiece();
                 c.Capsule(b.At(0, 2.4f), b.At(0, 5.4f), 0.6f, R("brown", 1));
                 c.Disc(b.At(0, 6.0f), 0.9f, R("gold", 2));
                 c.EndPiece();
                 // The guard comes last, since it covers the gap between scabbard and grip at v =
                 // 2.0.
                 c.Capsule(b.At(-2.0f, 2.0f), b.At(2.0f, 2.0f), 0.6f, R("gold", 1));
                 c.EndPiece();
                 c.PutOnPicture(b.At(0, -7.4f), P("cool", 4));
               }});
  g.push_back({"Back", "SmallBackpack", "Back", [](PartCanvas& c, const FrameInfo& f) {
                 Basis b = BackFrame(*f.pose);
                 c.Polygon({b.At(-4.2f, -3.4f), b.At(0.8f, -3.6f), b.At(0.8f, 3.2f), b.At(-4.0f, 3.4f)}, R("brown", 1));
                 c.EndPiece();
                 // The flap is a separate piece over the upper part of the bag, so its outline
                 // shows as a fold.
                 c.Polygon({b.At(-4.2f, 3.6f), b.At(0.8f, 3.4f), b.At(0.4f, 0.8f), b.At(-4.4f, 1.0f)}, R("brown", 2));
                 c.EndPiece();
                 c.PutOnPicture(b.At(-2.0f, 0.8f), P("gold", 3));
                 c.LineOnPicture(b.At(-4.0f, -1.8f), b.At(-1.0f, -1.8f), P("brown", 0));
               }});
  g.push_back({"Back", "LeatherQuiver", "Back", [](PartCanvas& c, const FrameInfo& f) {
                 Basis b = BackFrame(*f.pose);
                 float deg = f.pose->backDeg + 14;
                 Basis q{b.o - f.pose->Facing() * 0.6f, Dir(deg - 90), Dir(deg)};
                 // Fletchings behind the shoulder, then the quiver.
                 for (float u : {-0.9f, 0.5f}) {
                   c.Polygon({q.At(u - 0.8f, 4.6f), q.At(u + 0.8f, 4.6f), q.At(u + 0.6f, 7.0f), q.At(u - 0.6f, 7.2f)},
                             u < 0 ? R("red", 2) : R("cool", 4));
                 }
                 c.EndPiece();
                 c.Capsule(q.At(0, -5.6f), q.At(0, 4.2f), 1.6f, R("brown", 2));
                 c.EndPiece();
                 c.LineOnPicture(q.At(-1.6f, 3.0f), q.At(1.6f, 3.0f), P("brown", 1));
                 c.LineOnPicture(q.At(-1.6f, -4.0f), q.At(1.6f, -4.0f), P("brown", 1));
               }});
  g.push_back({"Back", "TravelBackpack", "Back", [](PartCanvas& c, const FrameInfo& f) {
                 Basis b = BackFrame(*f.pose);
                 c.Polygon({b.At(-3.8f, -4.2f), b.At(1.2f, -4.4f), b.At(1.2f, 3.4f), b.At(-3.6f, 3.6f)}, R("olive", 0));
                 c.EndPiece();
                 // The bedroll spans v = 3.2 to 6.0, so it rests slightly over the top edge of the
                 // pack.
                 c.Capsule(b.At(-3.8f, 4.6f), b.At(1.2f, 4.6f), 1.4f, R("red", 1));
                 c.EndPiece();
                 c.LineOnPicture(b.At(-3.4f, -0.6f), b.At(0.8f, -0.6f), P("olive", 0));
                 c.PutOnPicture(b.At(-1.4f, -0.6f), P("gold", 3));
               }});
  const char* shields[] = {"WoodenBuckler", "IronShield", "KiteShield", "SpikedShield"};
  // Each painter captures `i` by value, because it runs long after the loop variable is gone.
  for (int i = 0; i < 4; ++i)
    g.push_back({"Shield", shields[i], "Shield", [i](PartCanvas& c, const FrameInfo& f) { Shield(c, f, i); }});
  return g;
}

}  // namespace

// Builds the list on the first call and returns the same one afterwards, so callers may keep the
// reference.
const std::vector<GearEntry>& GearEntries() {
  static const std::vector<GearEntry> entries = [] {
    std::vector<GearEntry> out;
    // One entry per outfit, although two pictures are stored for it: the Bracers picture is not
    // listed as gear.
    for (const auto& o : Outfits()) out.push_back({"Chest", "Armor", o.name});
    for (const auto& h : HeadGears()) out.push_back({h.slot, h.layer, h.name});
    for (const auto& cp : Capes()) out.push_back({"Cape", "Cape", cp.name});
    for (const auto& b : Carrieds()) out.push_back({b.slot, b.layer, b.name});
    return out;
  }();
  return entries;
}

// Paints all gear into `set`. The tables are built afresh and live until their loop ends, which
// the painters rely on where they capture an entry by reference.
void AddGearPictures(PictureSet& set) {
  for (const Outfit& o : Outfits()) {
    set.Add("Armor", o.name, PaintSheet([&](PartCanvas& c, const FrameInfo& f) { PaintArmor(c, f, o); }));
    // Stored under the same name as the Armor picture, so one outfit name finds both the coat and
    // its near sleeve.
    set.Add("Bracers", o.name, PaintSheet([&](PartCanvas& c, const FrameInfo& f) { PaintBracers(c, f, o); }));
  }
  for (const HeadGear& h : HeadGears()) set.Add(h.layer, h.name, PaintSheet(h.paint));
  for (const CapeStyle& cp : Capes())
    set.Add("Cape", cp.name, PaintSheet([&](PartCanvas& c, const FrameInfo& f) {
              PaintCape(c, f, cp.cloth, cp.trim, cp.clasp, cp.fur);
            }));
  for (const Carried& b : Carrieds()) set.Add(b.layer, b.name, PaintSheet(b.paint));
}

}  // namespace characters
