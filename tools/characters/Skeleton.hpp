#pragma once
// The one skeleton every layer picture is drawn on: for each of the 14 rows of the sheet and each
// of its 4 frames, where the body parts, the weapon grip, the back item and the shield are. Because
// all pictures use it, any combination of parts lines up in every frame.
#include <array>
#include <string>

#include "tools/characters/Geometry.hpp"

namespace characters {

// Frame-local pixels (x right, y down, origin at the frame's top-left). The sprite pivot is
// (32, 56); feet stand on row 55.
struct Pose {
  Vec2 hip, neck, head;
  float spineDeg = 90;   // direction hip -> neck
  float headDeg = 0;     // 0 = upright facing right; positive turns the face up
  Vec2 shoulderF, elbowF, handF;  // F = the arm and leg nearer the viewer
  Vec2 shoulderB, elbowB, handB;
  Vec2 hipF, kneeF, ankleF;
  Vec2 hipB, kneeB, ankleB;
  float footDeg = 0;     // direction the toes point
  Vec2 grip;             // where the weapon is held (the near hand)
  float weaponDeg = 0;   // from the grip towards the weapon's business end (a bow's upper limb)
  Vec2 back;             // where a back item hangs
  float backDeg = 90;    // the back item's up direction
  Vec2 shield;           // the shield's centre
  bool shieldFront = false;

  Vec2 Up() const { return Dir(spineDeg); }
  Vec2 Facing() const { return Dir(spineDeg - 90); }
  Basis Torso() const { return {hip, Facing(), Up()}; }           // u forward, v up from the hip
  Basis HeadFrame() const { return Basis::Rotated(head, headDeg); }  // u = face, v = crown
};

class Skeleton {
 public:
  static constexpr int kRows = 14;
  static constexpr int kFrames = 4;
  static constexpr int kFrameSize = 64;
  static constexpr int kSheetWidth = kFrames * kFrameSize;
  static constexpr int kSheetHeight = kRows * kFrameSize;

  // Row names by row index; row 0 is the bottom row of the sheet.
  static const std::array<std::string, kRows>& RowNames();
  static int RowIndex(const std::string& name);  // -1 when unknown
  static const Pose& At(int row, int frame);
  // Top-left of a frame in the sheet picture (y down, so row 13 is at the top).
  static int FrameLeft(int frame) { return frame * kFrameSize; }
  static int FrameTop(int row) { return (kRows - 1 - row) * kFrameSize; }
};

}  // namespace characters
