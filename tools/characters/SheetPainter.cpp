/*
 * Runs a painter callback over the 14 x 4 frames of a sheet and supplies the torso, limb and foot
 * shapes that such callbacks draw from a Pose and a Physique. Each frame gets a new canvas, which
 * PaintSheet copies into its cell. The shape functions leave the piece open, so a caller can join
 * several before EndPiece. FrontArmMask reuses Arm, so the mask follows the arm as drawn.
 */
#include "tools/characters/SheetPainter.hpp"

#include <algorithm>

namespace characters {

SheetImage PaintSheet(const FramePainter& paint) {
  SheetImage sheet(Skeleton::kSheetWidth, Skeleton::kSheetHeight);
  for (int row = 0; row < Skeleton::kRows; ++row)
    for (int frame = 0; frame < Skeleton::kFrames; ++frame) {
      PartCanvas canvas;
      FrameInfo info{row, frame, &Skeleton::At(row, frame)};
      paint(canvas, info);
      const SheetImage& pic = canvas.Picture();
      int ox = Skeleton::FrameLeft(frame), oy = Skeleton::FrameTop(row);
      for (int y = 0; y < PartCanvas::kSize; ++y)
        for (int x = 0; x < PartCanvas::kSize; ++x) sheet.Set(ox + x, oy + y, pic.Get(x, y));
    }
  // Row 13 is at the top, so this blanks the upper left quarter of Idle's first frame; it has to
  // follow the copying above.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) sheet.Set(x, y, {});
  return sheet;
}

std::vector<Vec2> TorsoOutline(const Pose& p, const Physique& b, float grow, float topCut, float bottomExtra) {
  Basis t = p.Torso();
  float g = grow;
  // The top takes half of grow and the bottom the whole: grow 1 moves them from 6.3 to 6.8 and
  // from -1 to -2.
  float top = 6.3f + g * 0.5f - topCut;
  float bottom = -1.0f - g - bottomExtra;
  return {t.At(-b.hipHalf - g, bottom + 0.4f), t.At(-b.backHalf - g, 1.5f), t.At(-b.backHalf - g, 4.5f),
          t.At(-b.backHalf * 0.75f - g, top), t.At(b.chestHalf * 0.72f + g, top), t.At(b.chestHalf + g, 4.4f),
          t.At(b.hipHalf + 0.2f + g, 1.2f), t.At(b.hipHalf + g, bottom + 0.4f), t.At(b.hipHalf * 0.4f, bottom),
          t.At(-b.hipHalf * 0.5f, bottom)};
}

void Torso(PartCanvas& c, const Pose& p, const Physique& b, const Paint& paint, float grow) {
  c.Polygon(TorsoOutline(p, b, grow), paint);
}

Vec2 AlongLimb(Vec2 a, Vec2 j, Vec2 e, float t) {
  float l1 = Length(j - a), l2 = Length(e - j);
  // The fraction is of the total length: with two segments of 3, t = 0.75 gives d = 4.5, halfway
  // along the second. A zero-length segment uses 0 instead of dividing.
  float d = t * (l1 + l2);
  if (d <= l1) return Lerp(a, j, l1 > 0 ? d / l1 : 0);
  return Lerp(j, e, l2 > 0 ? (d - l1) / l2 : 0);
}

namespace {
// Draws the part of a two-segment limb between fractions `from` and `upTo`.
void Limb(PartCanvas& c, Vec2 a, Vec2 j, Vec2 e, float r1, float r2, const Paint& paint, float from, float upTo) {
  float l1 = Length(j - a), l2 = Length(e - j), total = l1 + l2;
  float s = from * total, t = upTo * total;
  // With upTo 0.5 on equal segments t equals l1, so the second part is skipped. For fractions in
  // 0..1 a part is entered only when its length is above zero, which keeps the divisions valid.
  if (s < l1) {
    Vec2 p0 = Lerp(a, j, s / l1), p1 = Lerp(a, j, std::min(t, l1) / l1);
    c.Capsule(p0, p1, r1, paint);
  }
  if (t > l1) {
    Vec2 p0 = Lerp(j, e, std::max(0.0f, s - l1) / l2), p1 = Lerp(j, e, (t - l1) / l2);
    c.Taper(p0, p1, r1, r2, paint);
  }
}
}  // namespace

void Arm(PartCanvas& c, Vec2 shoulder, Vec2 elbow, Vec2 hand, const Physique& b, const Paint& paint, float grow,
         float from, float upTo, bool withHand) {
  Limb(c, shoulder, elbow, hand, b.armR + grow, b.armR * 0.9f + grow, paint, from, upTo);
  if (withHand) c.Disc(hand, b.handR + grow, paint);
}

void Leg(PartCanvas& c, Vec2 hip, Vec2 knee, Vec2 ankle, const Physique& b, const Paint& paint, float grow, float from,
         float upTo) {
  Limb(c, hip, knee, ankle, b.legR + grow, b.legR * 0.9f + grow, paint, from, upTo);
}

void Foot(PartCanvas& c, Vec2 ankle, float footDeg, const Physique& b, const Paint& paint, float grow) {
  Vec2 d = Dir(footDeg);
  c.Capsule(ankle - d * 0.3f, ankle + d * b.footLen, b.footR + grow, paint);
}

std::vector<bool> FrontArmMask(const Pose& p, const Physique& b) {
  PartCanvas c;
  Paint any = Paint::Flat({255, 255, 255, 255});
  Arm(c, p.shoulderF, p.elbowF, p.handF, b, any, 0, 0, 1, true);
  return c.PieceMask(1);
}

std::vector<bool> SkullMask(const Pose& p, float rx, float ry) {
  PartCanvas c;
  c.Ellipse(p.HeadFrame(), rx, ry, Paint::Flat({255, 255, 255, 255}));
  return c.PieceMask(1);
}

// Entries of a past the end of b stay as they were.
void Unite(std::vector<bool>& a, const std::vector<bool>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) a[i] = a[i] || b[i];
}

}  // namespace characters
