/*
 * Draws the Body, Arms, Head, Ears and Eyes layers for a list of creatures and the Hair layer for
 * a list of styles, and adds the sheets to a PictureSet. Looks builds the creatures: the later
 * ones start as copies of the human and replace colours, proportions or drawing callbacks.
 * AddSkinPictures passes PaintSheet a painter for each layer, which draws one frame from its Pose.
 * Shapes drawn up to an EndPiece form one piece, and the order of pieces decides what covers what.
 * Face and hair positions are in the head's frame, so they turn with the pose.
 */
#include "tools/characters/SkinPictures.hpp"

#include <functional>

#include "tools/characters/Palette.hpp"
#include "tools/characters/SheetPainter.hpp"

namespace characters {

using tools::Rgba;

namespace {

const Rgba kBlack{0, 0, 0, 255};
const Rgba kWhite{255, 255, 255, 255};

Rgba P(const char* ramp, int i) { return Palette::Get(ramp, i); }

// How one kind of creature is drawn.
struct Look {
  std::string name;
  Paint skin;
  Physique body;
  // These callbacks are run without a check, and an empty std::function throws when called, so a
  // look must set each one. Looks that lack a part use NoTail, NoDetail or NoHand.
  std::function<void(PartCanvas&, const Pose&, const Paint&)> head;     // skull piece and face details
  std::function<void(PartCanvas&, const Pose&, const Paint&)> ears;
  std::function<void(PartCanvas&, const Pose&)> eyes;
  std::function<void(PartCanvas&, const FrameInfo&, const Paint&)> tail;  // behind everything
  std::function<void(PartCanvas&, const FrameInfo&, const Paint&)> torsoDetail;
  std::function<void(PartCanvas&, const Pose&, Vec2 hand, const Paint&)> handDetail;  // claws, fins
  bool bony = false;
};

// Head helpers in the head's own frame (u towards the face, v towards the crown).
Vec2 H(const Pose& p, float u, float v) { return p.HeadFrame().At(u, v); }
// Moves the origin but keeps the axes, so an ellipse drawn on the result tilts with the head. In
// Death's first frame that tilt is 106 - 90 + 12 = 28 degrees.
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

// The second ellipse sits lower and forward as the jaw. The piece stays open so that HumanHead can
// add the nose to the same outline.
void RoundSkull(PartCanvas& c, const Pose& p, const Paint& s) {
  c.Ellipse(HB(p, 0, 0.2f), 4.9f, 4.5f, s);
  c.Ellipse(HB(p, 1.7f, -1.9f), 3.2f, 2.5f, s);
}

void HumanHead(PartCanvas& c, const Pose& p, const Paint& s) {
  RoundSkull(c, p, s);
  c.Disc(H(p, 4.9f, -0.6f), 0.7f, s);
  c.EndPiece();
  c.PutOnPicture(H(p, 3.6f, -2.6f), s.dark);
}

// Drawn without an outline so it reads as a fold of the head, not a second face.
void RoundEar(PartCanvas& c, const Pose& p, const Paint& s) {
  c.Ellipse(HB(p, -1.0f, -0.5f), 1.1f, 1.6f, Paint::Of(s.dark, s.mid, s.mid));
  c.EndPiece(Outline::None);
  c.PutOnPicture(H(p, -0.6f, -0.4f), s.dark);
  // Two black pixels serve as the missing outline at the rear edge, which lies at u = -1.0 - 1.1 =
  // -2.1.
  c.Put(H(p, -2.0f, -0.2f), kBlack);
  c.Put(H(p, -2.0f, -1.2f), kBlack);
}

void PointedEar(PartCanvas& c, const Pose& p, const Paint& s) {
  c.Polygon(HP(p, {{0.2f, 0.6f}, {-0.5f, -1.6f}, {-1.6f, -0.8f}, {-3.2f, 2.6f}, {-1.6f, 0.9f}}), s);
  c.EndPiece();
  c.PutOnPicture(H(p, -1.0f, 0.0f), s.dark);
}

// A small eye: white behind, a two-pixel iris in front.
void SideEye(PartCanvas& c, const Pose& p, Rgba iris, Rgba white = kWhite, float u = 3.4f) {
  c.Put(H(p, u - 1, -0.6f), white);
  c.Put(H(p, u, -0.6f), iris);
  c.Put(H(p, u, 0.4f), iris);
}

// slant moves the rear pixel alone: the vampire's 0.4 puts it at 2.1 against 1.7 in front, so the
// brow falls towards the face.
void Brow(PartCanvas& c, const Pose& p, Rgba col, float slant = 0) {
  c.Put(H(p, 2.6f, 1.7f + slant), col);
  c.Put(H(p, 3.6f, 1.7f), col);
}

void NoTail(PartCanvas&, const FrameInfo&, const Paint&) {}
void NoDetail(PartCanvas&, const FrameInfo&, const Paint&) {}
void NoHand(PartCanvas&, const Pose&, Vec2, const Paint&) {}

// A tail from the small of the back, swinging with the frame.
void Tail(PartCanvas& c, const FrameInfo& f, const Paint& s, float length, float r0, float r1, float lift,
          bool spade) {
  const Pose& p = *f.pose;
  Basis t = p.Torso();
  float sway = (f.frame % 2 == 0 ? 0.6f : -0.6f);
  if (f.Is("Run")) sway *= 2.0f;
  // The root lies inside the torso outline, which PaintBody paints later, so the joint is hidden.
  Vec2 a = t.At(-2.0f, 0.6f);
  Vec2 m = t.At(-2.0f - length * 0.55f, -1.6f + lift + sway);
  // lift counts twice and sway one and a half times at the tip, which bends the tail. For the
  // lizard (length 7.5, lift 0.4), outside Run, an even frame puts the middle at (-6.125, -0.6)
  // and the tip at (-9.5, -0.7); an odd one lowers them to v = -1.8 and -2.5.
  Vec2 e = t.At(-2.0f - length, -2.4f + lift * 2 + sway * 1.5f);
  c.Taper(a, m, r0, (r0 + r1) / 2, s);
  c.Taper(m, e, (r0 + r1) / 2, r1, s);
  if (spade) {
    // d runs along the last segment and n across it, giving a triangle 2.8 wide and 2.2 long that
    // points on from the tip.
    Vec2 d = Normalised(e - m), n{-d.y, d.x};
    c.Polygon({e + n * 1.4f, e + d * 2.2f, e - n * 1.4f}, s);
  }
  c.EndPiece();
}

// LookNames and the picture set follow the order used here. Names must be unique, because
// PictureSet::Add drops a second picture with the same layer and name.
std::vector<Look> Looks() {
  std::vector<Look> looks;

  Look human;
  human.name = "Human";
  human.skin = Paint::Of(P("skin", 2), P("skin", 3), P("skin", 4));
  human.head = HumanHead;
  human.ears = RoundEar;
  human.eyes = [](PartCanvas& c, const Pose& p) {
    SideEye(c, p, P("cool", 2));
    Brow(c, p, P("brown", 1));
  };
  human.tail = NoTail;
  human.torsoDetail = NoDetail;
  human.handDetail = NoHand;
  looks.push_back(human);

  // A neutral pale body meant to be tinted (the casters and rogues recolour it).
  Look shadow = human;
  shadow.name = "HumanShadow";
  shadow.skin = Paint::Of(P("cool", 3), P("cool", 4), P("cool", 5));
  shadow.eyes = [](PartCanvas& c, const Pose& p) {
    SideEye(c, p, P("blue", 4), P("cool", 6));
    Brow(c, p, P("cool", 1));
  };
  looks.push_back(shadow);

  Look vampire = human;
  vampire.name = "Vampire";
  vampire.skin = Paint::Of(P("cool", 2), P("cool", 4), P("cool", 5));
  // Chest and hips are narrower than the human's 3.3 and 2.7, but backHalf keeps its 3.1, so the
  // upper back is unchanged.
  vampire.body.chestHalf = 2.7f;
  vampire.body.hipHalf = 2.2f;
  vampire.head = [](PartCanvas& c, const Pose& p, const Paint& s) {
    c.Ellipse(HB(p, -0.2f, 0.4f), 4.8f, 4.4f, s);
    c.Ellipse(HB(p, 1.6f, -2.0f), 2.9f, 2.3f, s);
    c.Polygon(HP(p, {{1.2f, -3.0f}, {3.4f, -4.6f}, {4.2f, -2.2f}}), s);
    c.Disc(H(p, 4.8f, -0.5f), 0.6f, s);
    c.EndPiece();
    // Slicked black hair with a widow's peak, and a fang.
    for (float u = -4.6f; u <= 2.6f; u += 0.5f)
      for (float v = 2.0f; v <= 5.0f; v += 0.5f) {
        // The lowest v that gets hair: 2.2 up to u = 0.5, then 2.8 and rising towards the face. At
        // u = 2.4 it is 3.56, so the first painted sample is v = 4.0. Half-pixel steps keep a
        // turned head from showing holes.
        float peak = u > 0.5f ? 2.8f + (u - 0.5f) * 0.4f : 2.2f;
        if (v >= peak) c.PutOnPicture(H(p, u, v), kBlack);
      }
    for (float v = -2.5f; v <= 2.5f; v += 0.5f) c.PutOnPicture(H(p, -4.3f, v), kBlack);
    c.PutOnPicture(H(p, 3.4f, -2.7f), s.dark);
    c.PutOnPicture(H(p, 3.2f, -3.5f), kWhite);
  };
  vampire.ears = PointedEar;
  vampire.eyes = [](PartCanvas& c, const Pose& p) {
    SideEye(c, p, P("red", 3), P("red", 1));
    Brow(c, p, kBlack, 0.4f);
  };
  looks.push_back(vampire);

  Look lizard = human;
  lizard.name = "FireLizard";
  lizard.skin = Paint::Of(P("red", 2), P("red", 3), P("red", 4));
  lizard.head = [](PartCanvas& c, const Pose& p, const Paint& s) {
    c.Ellipse(HB(p, -0.8f, 0.8f), 4.2f, 3.9f, s);
    // Skull and muzzle share one piece, so no outline runs between them. The muzzle ends near u =
    // 6.4 + 1.7 = 8.1, well past the human nose at 5.6.
    c.Taper(H(p, 0.8f, -0.3f), H(p, 6.4f, -1.2f), 2.8f, 1.7f, s);
    c.EndPiece();
    c.LineOnPicture(H(p, 2.4f, -2.1f), H(p, 7.2f, -1.6f), kBlack);
    c.PutOnPicture(H(p, 7.0f, -0.4f), kBlack);
    c.LineOnPicture(H(p, 2.0f, -2.9f), H(p, 5.4f, -2.8f), P("gold", 3));
  };
  lizard.ears = [](PartCanvas& c, const Pose& p, const Paint&) {
    // Spines down the back of the skull and the neck.
    Paint crest = Paint::Ramp("gold", 0);
    // Outer and inner points alternate to give four spikes, and the last two points close the
    // shape along the skull. The skin paint passed in is ignored, so the crest doesn't follow the
    // skin colour.
    c.Polygon(HP(p, {{-1.6f, 4.0f}, {-3.4f, 5.6f}, {-3.6f, 3.4f}, {-6.0f, 3.4f}, {-4.8f, 1.4f}, {-6.8f, 0.0f},
                     {-4.6f, -0.8f}, {-6.4f, -2.6f}, {-4.0f, -2.6f}, {-3.0f, 1.2f}}),
              crest);
    c.EndPiece();
  };
  lizard.eyes = [](PartCanvas& c, const Pose& p) {
    c.Put(H(p, 1.6f, 0.8f), P("gold", 3));
    c.Put(H(p, 2.6f, 0.8f), P("gold", 4));
    c.Put(H(p, 2.1f, 1.6f), P("gold", 3));
    c.Put(H(p, 2.1f, 0.2f), kBlack);
  };
  lizard.tail = [](PartCanvas& c, const FrameInfo& f, const Paint& s) { Tail(c, f, s, 7.5f, 1.8f, 0.6f, 0.4f, false); };
  lizard.torsoDetail = [](PartCanvas& c, const FrameInfo& f, const Paint&) {
    Basis t = f.pose->Torso();
    // Six rows of two pixels, placed in the torso's frame so that the stripe leans with the spine.
    for (float v = 0.0f; v <= 5.0f; v += 1.0f) {
      c.PutOnPicture(t.At(1.6f, v), P("gold", 3));
      c.PutOnPicture(t.At(0.8f, v), P("gold", 2));
    }
  };
  lizard.handDetail = [](PartCanvas& c, const Pose&, Vec2 hand, const Paint&) {
    // This offset is in picture axes, one pixel right and one down, so unlike the wolf's claws it
    // doesn't turn with the body.
    c.PutOnPicture(hand + Vec2{1, 1}, P("bone", 3));
  };
  looks.push_back(lizard);

  Look skeleton = human;
  skeleton.name = "Skeleton";
  skeleton.bony = true;
  skeleton.skin = Paint::Of(P("bone", 1), P("bone", 2), P("bone", 3));
  // Filled by position: hipHalf, chestHalf, backHalf, armR, handR, legR, footLen, footR.
  // Reordering the fields of Physique would change this body without a compile error.
  skeleton.body = {1.7f, 2.7f, 2.6f, 0.75f, 1.05f, 0.8f, 1.8f, 0.85f};
  skeleton.head = [](PartCanvas& c, const Pose& p, const Paint& s) {
    c.Ellipse(HB(p, -0.3f, 0.8f), 4.7f, 4.1f, s);
    c.Ellipse(HB(p, 2.2f, -1.3f), 2.7f, 2.0f, s);
    c.Capsule(H(p, 0.2f, -3.5f), H(p, 3.6f, -3.9f), 1.0f, s);
    c.EndPiece();
    c.PutOnPicture(H(p, 4.2f, -0.8f), kBlack);
    c.PutOnPicture(H(p, 2.4f, -3.0f), kBlack);
    c.PutOnPicture(H(p, 3.4f, -3.0f), kBlack);
    c.LineOnPicture(H(p, 0.2f, -2.8f), H(p, 1.4f, -2.8f), kBlack);
  };
  skeleton.ears = [](PartCanvas& c, const Pose& p, const Paint& s) {
    c.Disc(H(p, -0.6f, -1.6f), 0.9f, s);
    c.EndPiece();
  };
  skeleton.eyes = [](PartCanvas& c, const Pose& p) {
    // The socket has to be closed before the red pixel is put on it; drawn later, the black would
    // cover the red.
    c.Ellipse(HB(p, 2.4f, 0.3f), 1.6f, 1.4f, Paint::Flat(kBlack));
    c.EndPiece(Outline::None);
    c.Put(H(p, 2.6f, 0.2f), P("red", 3));
  };
  skeleton.torsoDetail = [](PartCanvas& c, const FrameInfo& f, const Paint&) {
    Basis t = f.pose->Torso();
    // Ribs with gaps, a waist that is only spine.
    for (float v : {2.6f, 4.1f}) c.LineOnPicture(t.At(-1.2f, v), t.At(2.4f, v), kBlack);
    // Blackens the waist in front of the spine, and the next loop does the part behind it. The
    // samples stop at u = -2.4 behind and start at -0.6 in front, which leaves a strip roughly 1.8
    // wide in bone colours.
    for (float v = -0.2f; v <= 1.4f; v += 0.5f)
      for (float u = -0.6f; u <= 3.0f; u += 0.5f) c.PutOnPicture(t.At(u, v), kBlack);
    for (float v = -0.2f; v <= 1.4f; v += 0.5f)
      for (float u = -3.4f; u <= -2.2f; u += 0.5f) c.PutOnPicture(t.At(u, v), kBlack);
  };
  looks.push_back(skeleton);

  Look wolf = human;
  wolf.name = "Werewolf";
  wolf.skin = Paint::Of(P("brown", 1), P("brown", 2), P("brown", 3));
  wolf.body.chestHalf = 3.4f;
  wolf.body.backHalf = 3.2f;
  wolf.body.armR = 1.15f;
  wolf.head = [](PartCanvas& c, const Pose& p, const Paint& s) {
    c.Ellipse(HB(p, -0.6f, 0.6f), 4.6f, 4.3f, s);
    c.Taper(H(p, 1.4f, -1.0f), H(p, 6.8f, -1.4f), 2.6f, 1.4f, s);
    c.Polygon(HP(p, {{-3.6f, -1.8f}, {-5.8f, -3.6f}, {-2.0f, -3.4f}, {-0.6f, -4.6f}, {0.8f, -3.0f}}), s);
    c.EndPiece();
    c.PutOnPicture(H(p, 7.6f, -0.9f), kBlack);
    c.PutOnPicture(H(p, 7.2f, -0.4f), kBlack);
    c.LineOnPicture(H(p, 3.6f, -2.6f), H(p, 7.0f, -2.4f), kBlack);
    c.PutOnPicture(H(p, 5.4f, -3.1f), kWhite);
  };
  wolf.ears = [](PartCanvas& c, const Pose& p, const Paint& s) {
    c.Polygon(HP(p, {{-3.4f, 2.6f}, {-0.4f, 3.4f}, {-2.6f, 7.8f}}), s);
    c.EndPiece();
    c.PutOnPicture(H(p, -2.2f, 4.6f), P("magenta", 2));
  };
  wolf.eyes = [](PartCanvas& c, const Pose& p) {
    c.Put(H(p, 2.2f, 0.6f), P("gold", 3));
    c.Put(H(p, 3.0f, 0.6f), kBlack);
    c.Put(H(p, 2.2f, 1.6f), kBlack);
    c.Put(H(p, 3.2f, 1.4f), kBlack);
  };
  // The end radius is larger than the root's (1.6 against 1.3), so this tail thickens towards the
  // tip.
  wolf.tail = [](PartCanvas& c, const FrameInfo& f, const Paint& s) { Tail(c, f, s, 5.5f, 1.3f, 1.6f, 1.6f, false); };
  wolf.torsoDetail = [](PartCanvas& c, const FrameInfo& f, const Paint& s) {
    Basis t = f.pose->Torso();
    c.PutOnPicture(t.At(2.2f, 4.6f), s.light);
    c.PutOnPicture(t.At(2.6f, 3.6f), s.light);
  };
  wolf.handDetail = [](PartCanvas& c, const Pose& p, Vec2 hand, const Paint&) {
    // Both claws fall outside the hand's radius of 1.25, at 1.8 and about 1.7 from its centre.
    // They follow the torso's facing, not the forearm.
    c.Put(hand + p.Facing() * 1.8f, kWhite);
    c.Put(hand + p.Facing() * 1.2f - p.Up() * 1.2f, kWhite);
  };
  looks.push_back(wolf);

  Look demon = human;
  demon.name = "Demon";
  demon.skin = Paint::Of(P("red", 1), P("red", 2), P("red", 3));
  demon.head = [](PartCanvas& c, const Pose& p, const Paint& s) {
    c.Ellipse(HB(p, -0.2f, 0.3f), 4.8f, 4.4f, s);
    c.Ellipse(HB(p, 1.7f, -2.0f), 3.0f, 2.3f, s);
    c.Polygon(HP(p, {{1.0f, -3.2f}, {3.0f, -5.0f}, {4.2f, -2.4f}}), s);
    c.Disc(H(p, 4.8f, -0.5f), 0.7f, s);
    c.EndPiece();
    // The horn is a piece of its own in the bone ramp. It belongs to the Head picture, so it shows
    // without a picture from the Horns layer.
    c.Taper(H(p, 0.4f, 3.2f), H(p, -1.6f, 7.4f), 1.4f, 0.4f, Paint::Ramp("bone", 1));
    c.EndPiece();
    c.LineOnPicture(H(p, 2.6f, -2.6f), H(p, 4.0f, -2.6f), kBlack);
  };
  demon.ears = PointedEar;
  demon.eyes = [](PartCanvas& c, const Pose& p) {
    c.Put(H(p, 2.6f, -0.2f), P("gold", 4));
    c.Put(H(p, 3.6f, -0.2f), P("gold", 3));
    c.LineOnPicture(H(p, 2.0f, 1.6f), H(p, 4.0f, 0.8f), kBlack, false);
  };
  demon.tail = [](PartCanvas& c, const FrameInfo& f, const Paint& s) { Tail(c, f, s, 7.0f, 0.9f, 0.5f, 0.2f, true); };
  looks.push_back(demon);

  Look cat = human;
  cat.name = "Furry";
  cat.skin = Paint::Of(P("gold", 1), P("gold", 2), P("gold", 3));
  cat.head = [](PartCanvas& c, const Pose& p, const Paint& s) {
    c.Ellipse(HB(p, -0.2f, 0.3f), 5.0f, 4.4f, s);
    c.Ellipse(HB(p, 3.2f, -1.6f), 2.4f, 1.8f, s);
    c.Polygon(HP(p, {{-3.4f, -2.2f}, {-5.8f, -2.8f}, {-2.6f, -4.2f}}), s);
    c.EndPiece();
    // Fills an ellipse around (3.6, -2.1) with a muzzle patch. The sample (2.4, -1.5) gives 0.95
    // and is painted; (2.4, -3.0) gives 1.45 and is left out, which rounds the lower corner. The
    // mouth line crosses the patch, so it has to come afterwards.
    for (float u = 2.4f; u <= 5.2f; u += 0.5f)
      for (float v = -3.0f; v <= -1.4f; v += 0.5f)
        if ((u - 3.6f) * (u - 3.6f) / 2.6f + (v + 2.1f) * (v + 2.1f) / 0.9f <= 1.2f) c.PutOnPicture(H(p, u, v), P("bone", 3));
    c.PutOnPicture(H(p, 5.4f, -0.8f), P("magenta", 3));
    c.PutOnPicture(H(p, 4.8f, -0.8f), P("magenta", 3));
    c.LineOnPicture(H(p, 3.8f, -2.6f), H(p, 5.0f, -2.6f), kBlack);
    c.PutOnPicture(H(p, -1.0f, 3.6f), s.dark);
    c.PutOnPicture(H(p, 0.2f, 3.8f), s.dark);
    c.PutOnPicture(H(p, -2.2f, 3.2f), s.dark);
  };
  cat.ears = [](PartCanvas& c, const Pose& p, const Paint& s) {
    c.Polygon(HP(p, {{-3.0f, 3.0f}, {0.6f, 4.0f}, {-1.6f, 8.0f}}), Paint::Of(s.dark, s.mid, s.mid));
    c.EndPiece();
    c.PutOnPicture(H(p, -1.1f, 4.8f), P("magenta", 2));
    c.PutOnPicture(H(p, -1.3f, 5.8f), P("magenta", 3));
  };
  cat.eyes = [](PartCanvas& c, const Pose& p) {
    c.Put(H(p, 2.6f, 0.2f), P("green", 3));
    c.Put(H(p, 3.6f, 0.2f), P("green", 4));
    c.Put(H(p, 3.1f, 1.1f), P("green", 3));
    c.Put(H(p, 3.1f, -0.6f), kBlack);
  };
  // The large lift curls the tail up: in an even frame outside Run the middle is at v = 1.6 and
  // the tip at 3.7.
  cat.tail = [](PartCanvas& c, const FrameInfo& f, const Paint& s) { Tail(c, f, s, 6.5f, 1.0f, 1.2f, 2.6f, false); };
  looks.push_back(cat);

  Look goblin = human;
  goblin.name = "Goblin";
  goblin.skin = Paint::Of(P("green", 1), P("green", 2), P("green", 3));
  goblin.body.chestHalf = 2.8f;
  goblin.body.hipHalf = 2.7f;
  goblin.head = [](PartCanvas& c, const Pose& p, const Paint& s) {
    c.Ellipse(HB(p, -0.4f, 0.5f), 4.7f, 4.2f, s);
    c.Ellipse(HB(p, 2.2f, -2.4f), 2.6f, 1.9f, s);
    c.Polygon(HP(p, {{3.2f, 0.6f}, {7.8f, -1.8f}, {3.6f, -1.6f}}), s);
    c.EndPiece();
    c.LineOnPicture(H(p, 2.0f, -2.8f), H(p, 4.4f, -2.9f), kBlack);
    c.PutOnPicture(H(p, 3.6f, -2.2f), kWhite);
  };
  goblin.ears = [](PartCanvas& c, const Pose& p, const Paint& s) {
    // The tip reaches u = -7.6, more than twice as far back as the -3.2 of PointedEar.
    c.Polygon(HP(p, {{-0.2f, 1.2f}, {-0.6f, -1.2f}, {-3.0f, 0.2f}, {-7.6f, 2.6f}}), s);
    c.EndPiece();
    c.PutOnPicture(H(p, -1.6f, 0.4f), s.dark);
    c.PutOnPicture(H(p, -2.6f, 0.8f), s.dark);
  };
  goblin.eyes = [](PartCanvas& c, const Pose& p) {
    c.Put(H(p, 2.2f, 0.6f), P("gold", 4));
    c.Put(H(p, 3.2f, 0.6f), P("red", 2));
    c.LineOnPicture(H(p, 1.6f, 1.8f), H(p, 3.8f, 1.4f), kBlack, false);
  };
  goblin.torsoDetail = [](PartCanvas& c, const FrameInfo& f, const Paint& s) {
    Basis t = f.pose->Torso();
    c.PutOnPicture(t.At(2.0f, 1.2f), s.dark);
  };
  looks.push_back(goblin);

  Look merman = human;
  merman.name = "Merman";
  merman.skin = Paint::Of(P("teal", 1), P("teal", 2), P("teal", 3));
  merman.head = [](PartCanvas& c, const Pose& p, const Paint& s) {
    c.Ellipse(HB(p, -0.2f, 0.3f), 4.9f, 4.4f, s);
    c.Ellipse(HB(p, 2.0f, -1.8f), 3.2f, 2.5f, s);
    c.EndPiece();
    // The crest, and the lip after it, each get their own EndPiece so that they are outlined
    // against the skull.
    c.Polygon(HP(p, {{-4.2f, 2.4f}, {-3.6f, 5.6f}, {-1.6f, 4.4f}, {-2.0f, 3.4f}}), Paint::Ramp("blue", 2));
    c.EndPiece();
    c.Ellipse(HB(p, 4.8f, -2.4f), 1.2f, 0.9f, s);
    c.EndPiece();
    c.LineOnPicture(H(p, 3.8f, -2.4f), H(p, 5.8f, -2.4f), s.dark);
    // Two slits, each leaning 0.4 forward at the bottom. LayerOrder puts Ears after Head, so the
    // ear fin covers their upper ends.
    for (float u : {-1.8f, -0.8f}) c.LineOnPicture(H(p, u, -1.4f), H(p, u + 0.4f, -3.2f), s.dark);
  };
  merman.ears = [](PartCanvas& c, const Pose& p, const Paint&) {
    Paint fin = Paint::Ramp("blue", 2);
    c.Polygon(HP(p, {{-0.2f, 1.2f}, {-0.4f, -1.8f}, {-4.0f, -2.8f}, {-3.2f, -0.6f}, {-4.8f, 1.0f}, {-2.8f, 2.6f}}),
              fin);
    c.EndPiece();
    c.LineOnPicture(H(p, -0.6f, 0.0f), H(p, -3.6f, 1.0f), P("blue", 1));
    c.LineOnPicture(H(p, -0.6f, -0.8f), H(p, -3.4f, -1.8f), P("blue", 1));
  };
  merman.eyes = [](PartCanvas& c, const Pose& p) {
    c.Put(H(p, 2.4f, 0.4f), P("gold", 3));
    c.Put(H(p, 3.4f, 0.4f), P("gold", 4));
    c.Put(H(p, 2.4f, 1.4f), P("gold", 4));
    c.Put(H(p, 3.4f, 1.4f), kBlack);
  };
  merman.handDetail = [](PartCanvas& c, const Pose& p, Vec2 hand, const Paint& s) {
    // A webbed fin behind the wrist.
    c.Put(hand - p.Facing() * 1.6f + p.Up() * 1.2f, s.light);
    c.Put(hand - p.Facing() * 2.2f + p.Up() * 1.8f, kBlack);
  };
  looks.push_back(merman);
  return looks;
}

// Works from the far side to the near one, as later pieces cover earlier ones. Each limb is closed
// separately to get its own outline, while a leg and its foot share one. The near arm is left to
// PaintArms, whose layer follows Body in LayerOrder.
void PaintBody(PartCanvas& c, const FrameInfo& f, const Look& look) {
  const Pose& p = *f.pose;
  const Physique& b = look.body;
  look.tail(c, f, look.skin);
  Arm(c, p.shoulderB, p.elbowB, p.handB, b, look.skin.Far(), 0, 0, 1, true);
  c.EndPiece();
  Leg(c, p.hipB, p.kneeB, p.ankleB, b, look.skin.Far(), 0, 0, 1);
  Foot(c, p.ankleB, p.footDeg, b, look.skin.Far(), 0);
  c.EndPiece();
  Torso(c, p, b, look.skin);
  c.EndPiece();
  // Comes after the torso's EndPiece so the marks lie on the finished torso, and before the near
  // leg so that the leg can cover them.
  look.torsoDetail(c, f, look.skin);
  Leg(c, p.hipF, p.kneeF, p.ankleF, b, look.skin, 0, 0, 1);
  Foot(c, p.ankleF, p.footDeg, b, look.skin, 0);
  c.EndPiece();
}

void PaintArms(PartCanvas& c, const FrameInfo& f, const Look& look) {
  const Pose& p = *f.pose;
  Arm(c, p.shoulderF, p.elbowF, p.handF, look.body, look.skin, 0, 0, 1, true);
  c.EndPiece();
  // Only the near hand gets this detail; the far hand is drawn in PaintBody without it.
  look.handDetail(c, p, p.handF, look.skin);
}

// Hair in the head's frame: a cap over the crown and the back of the skull, plus a style.
struct HairStyle {
  std::string name;
  std::function<void(PartCanvas&, const Pose&, const Paint&)> extra;
  float backDown = -1.2f;  // how far down the back of the head the hair reaches
};

void HairCap(PartCanvas& c, const Pose& p, const Paint& s, float backDown) {
  c.Ellipse(HB(p, -0.3f, 0.5f), 5.5f, 5.0f, s);
  // Takes the face side out of the cap. backDown sets just the corner at u = -2.2: a value of -2.4
  // leaves more hair there than -0.4, while further back the ellipse stays whole.
  c.CutPolygon(HP(p, {{0.6f, 1.6f}, {3.0f, 2.4f}, {7.0f, 3.2f}, {7.0f, -7.0f}, {-2.2f, -7.0f}, {-2.2f, backDown},
                      {-0.4f, 0.2f}}));
  // The fringe lies partly inside the area just cut, so it has to be drawn after the cut.
  c.Polygon(HP(p, {{1.0f, 2.0f}, {4.6f, 2.6f}, {5.4f, 1.0f}, {3.8f, 1.6f}, {2.8f, 0.8f}, {1.6f, 1.4f}}), s);
}

std::vector<HairStyle> Hairs() {
  // Hair1 is the bare cap; its extra is an empty lambda because AddSkinPictures calls extra
  // without a check.
  return {
      {"Hair1", [](PartCanvas&, const Pose&, const Paint&) {}, -0.4f},
      {"Hair2",
       [](PartCanvas& c, const Pose& p, const Paint& s) {
         c.Polygon(HP(p, {{-4.4f, 2.6f}, {-6.6f, 5.0f}, {-3.0f, 4.6f}, {-2.8f, 7.0f}, {-0.8f, 5.0f}, {0.6f, 7.2f},
                          {1.4f, 4.8f}, {3.6f, 5.4f}, {2.6f, 3.0f}}),
                   s);
         c.Polygon(HP(p, {{-4.8f, -0.6f}, {-6.6f, -1.8f}, {-4.6f, -2.6f}}), s);
       },
       -2.0f},
      {"Hair3",
       [](PartCanvas& c, const Pose& p, const Paint& s) {
         // Falls to v = -7, below the human jaw's edge at about -4.4, so the hair hangs past the
         // head.
         c.Polygon(HP(p, {{-1.8f, 2.0f}, {-5.6f, 1.8f}, {-6.0f, -6.2f}, {-3.6f, -7.0f}, {-1.6f, -2.4f}}), s);
       },
       -2.4f},
      {"Hair4",
       [](PartCanvas& c, const Pose& p, const Paint& s) {
         c.Disc(H(p, -5.0f, 2.6f), 1.6f, s);
         c.Taper(H(p, -5.6f, 1.8f), H(p, -7.4f, -3.2f), 1.3f, 0.6f, s);
       },
       -1.2f},
  };
}

}  // namespace

// Built on the first call and kept. Taking the names from Looks keeps them in step with those
// AddSkinPictures stores.
const std::vector<std::string>& LookNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& l : Looks()) out.push_back(l.name);
    return out;
  }();
  return names;
}

const std::vector<std::string>& HairNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& h : Hairs()) out.push_back(h.name);
    return out;
  }();
  return names;
}

void AddSkinPictures(PictureSet& set) {
  for (const Look& look : Looks()) {
    // LayerPicture wants these to be the commonest colours of the bottom-left frame, which is
    // frame 0 of row 0, Death. Marks added to a Body, Arms or Head picture must not outnumber them
    // there.
    const std::vector<Rgba> shades = {look.skin.dark, look.skin.mid, look.skin.light};
    // The lambda holds look by reference, which works because PaintSheet has finished calling it
    // by the time it returns.
    set.Add("Body", look.name, PaintSheet([&](PartCanvas& c, const FrameInfo& f) { PaintBody(c, f, look); }), shades);
    set.Add("Arms", look.name, PaintSheet([&](PartCanvas& c, const FrameInfo& f) { PaintArms(c, f, look); }), shades);
    set.Add("Head", look.name, PaintSheet([&](PartCanvas& c, const FrameInfo& f) { look.head(c, *f.pose, look.skin); }),
            shades);
    set.Add("Ears", look.name, PaintSheet([&](PartCanvas& c, const FrameInfo& f) { look.ears(c, *f.pose, look.skin); }));
    set.Add("Eyes", look.name, PaintSheet([&](PartCanvas& c, const FrameInfo& f) { look.eyes(c, *f.pose); }));
  }
  const Paint hair = Paint::Ramp("brown", 1);
  for (const HairStyle& style : Hairs()) {
    set.Add("Hair", style.name,
            PaintSheet([&](PartCanvas& c, const FrameInfo& f) {
              // HairCap and extra both leave the piece open, so the single EndPiece gives cap and
              // style one shared outline. An extra that closed the piece itself would split them.
              HairCap(c, *f.pose, hair, style.backDown);
              style.extra(c, *f.pose, hair);
              c.EndPiece();
            }),
            {hair.dark, hair.mid, hair.light});
  }
}

}  // namespace characters
