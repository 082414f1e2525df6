#pragma once
// Paints a whole 256x896 layer picture frame by frame on the shared skeleton, plus the body shapes
// that several layers share (a coat must cover the same torso the body picture draws).
#include <functional>
#include <vector>

#include "tools/characters/PartCanvas.hpp"
#include "tools/characters/Skeleton.hpp"
#include "tools/common/Image.hpp"

namespace characters {

struct FrameInfo {
  int row = 0, frame = 0;
  const Pose* pose = nullptr;
  const std::string& RowName() const { return Skeleton::RowNames()[row]; }
  bool Is(const char* rowName) const { return RowName() == rowName; }
};

using FramePainter = std::function<void(PartCanvas&, const FrameInfo&)>;

// Every frame painted in its cell; the sheet's top-left 32x32 block is left transparent (the
// composer clears it anyway, so nothing may be drawn there).
SheetImage PaintSheet(const FramePainter& paint);

// Body proportions; clothes pass `grow` to sit a little outside the skin.
struct Physique {
  float hipHalf = 2.7f, chestHalf = 3.3f, backHalf = 3.1f;
  float armR = 1.05f, handR = 1.25f, legR = 1.2f, footLen = 1.9f, footR = 1.0f;
};

std::vector<Vec2> TorsoOutline(const Pose& p, const Physique& b, float grow = 0, float topCut = 0, float bottomExtra = 0);
void Torso(PartCanvas& c, const Pose& p, const Physique& b, const Paint& paint, float grow = 0);
// Arm from the shoulder; `upTo` in 0..1 draws only part of it (sleeves), the hand only when asked.
void Arm(PartCanvas& c, Vec2 shoulder, Vec2 elbow, Vec2 hand, const Physique& b, const Paint& paint, float grow,
         float from, float upTo, bool withHand);
void Leg(PartCanvas& c, Vec2 hip, Vec2 knee, Vec2 ankle, const Physique& b, const Paint& paint, float grow, float from,
         float upTo);
void Foot(PartCanvas& c, Vec2 ankle, float footDeg, const Physique& b, const Paint& paint, float grow);
// Point at fraction t (0..1) along shoulder-elbow-hand or hip-knee-ankle.
Vec2 AlongLimb(Vec2 a, Vec2 j, Vec2 e, float t);

// Masks (64x64, true = covered) of shapes other layers must not paint over.
std::vector<bool> FrontArmMask(const Pose& p, const Physique& b = {});
std::vector<bool> SkullMask(const Pose& p, float rx = 5.0f, float ry = 4.6f);
void Unite(std::vector<bool>& a, const std::vector<bool>& b);     // a |= b

}  // namespace characters
