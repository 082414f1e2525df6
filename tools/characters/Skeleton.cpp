#include "tools/characters/Skeleton.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace characters {

namespace {

constexpr float kSpine = 6.0f;      // hip to neck
constexpr float kNeckToHead = 5.0f;
constexpr float kUpperArm = 3.0f, kForearm = 3.0f;
constexpr float kThigh = 2.6f, kShin = 2.6f;

// What is authored per frame; the rest of the pose follows from it.
struct Key {
  Vec2 hip;
  float spine;
  Vec2 handF, handB, footF, footB;
  float weapon;
  float headTurn = 0;       // extra head rotation on top of the spine's
  Vec2 headShift{0, 0};     // head moved off the spine's line
  bool headUpright = false; // keep the face looking ahead whatever the spine does
  bool shieldFront = false;
  float footDeg = 0;
  bool footFollowsBody = false;
};

// Two-bone reach: the joint goes to the side that points most along `prefer`.
void Reach(Vec2 root, Vec2 target, float a, float b, Vec2 prefer, Vec2& joint, Vec2& end) {
  Vec2 d = target - root;
  float dist = std::clamp(Length(d), std::fabs(a - b) + 0.01f, a + b - 0.01f);
  Vec2 dir = Normalised(d);
  end = root + dir * dist;
  float cosA = std::clamp((a * a + dist * dist - b * b) / (2 * a * dist), -1.0f, 1.0f);
  float sinA = std::sqrt(1 - cosA * cosA);
  Vec2 side1{dir.x * cosA - dir.y * sinA, dir.x * sinA + dir.y * cosA};
  Vec2 side2{dir.x * cosA + dir.y * sinA, -dir.x * sinA + dir.y * cosA};
  joint = root + (Dot(side1, prefer) >= Dot(side2, prefer) ? side1 : side2) * a;
}

Pose Build(const Key& k) {
  Pose p;
  p.hip = k.hip;
  p.spineDeg = k.spine;
  Vec2 up = p.Up(), fwd = p.Facing(), down = -up;
  p.neck = p.hip + up * kSpine;
  p.headDeg = (k.headUpright ? 0.0f : k.spine - 90.0f) + k.headTurn;
  p.head = p.neck + up * kNeckToHead + k.headShift;
  p.shoulderF = p.neck + down * 1.3f + fwd * 0.3f;
  p.shoulderB = p.neck + down * 1.3f - fwd * 0.6f;
  Vec2 elbowPrefer = Normalised(down * 0.8f - fwd * 0.6f);
  Reach(p.shoulderF, k.handF, kUpperArm, kForearm, elbowPrefer, p.elbowF, p.handF);
  Reach(p.shoulderB, k.handB, kUpperArm, kForearm, elbowPrefer, p.elbowB, p.handB);
  p.hipF = p.hip + fwd * 0.6f;
  p.hipB = p.hip - fwd * 0.6f;
  Vec2 kneePrefer = Normalised(fwd * 0.9f + up * 0.1f);
  Reach(p.hipF, k.footF, kThigh, kShin, kneePrefer, p.kneeF, p.ankleF);
  Reach(p.hipB, k.footB, kThigh, kShin, kneePrefer, p.kneeB, p.ankleB);
  p.footDeg = k.footFollowsBody ? k.spine - 90.0f : k.footDeg;
  p.grip = p.handF;
  p.weaponDeg = k.weapon;
  p.back = p.neck + down * 2.4f - fwd * 3.6f;
  p.backDeg = k.spine + 18.0f;
  p.shieldFront = k.shieldFront;
  // Carried on the far forearm, turned so its front edge shows past the body; while blocking it
  // is held up before the chest.
  p.shield = k.shieldFront ? p.handB + fwd * 1.2f + up * 0.5f : p.handB + fwd * 2.9f;
  return p;
}

// Rows in sheet order (row 0 = Death). Positions: hip near (32, 49), feet on y = 54.
std::vector<std::array<Key, 4>> Keys() {
  std::vector<std::array<Key, 4>> rows(Skeleton::kRows);
  // Death: recoil, fall backwards, hit the ground, lie still.
  rows[0] = {{
      {{31, 49.5f}, 106, {35.5f, 43}, {27.5f, 45}, {34, 54}, {30, 54}, 75, 12},
      {{31.5f, 51}, 135, {34, 43.5f}, {25.5f, 46.5f}, {36, 53}, {34.5f, 54}, 110, 8},
      {{33, 52.5f}, 165, {31, 47.5f}, {26, 51}, {38.5f, 53}, {37.5f, 54}, 150, 0},
      {{34, 53}, 180, {30.5f, 55}, {27.5f, 55}, {39.5f, 53}, {39, 54}, 175, 0},
  }};
  for (auto& k : rows[0]) k.footFollowsBody = true;
  // Block: the far hand brings the shield before the chest, the weapon is held back.
  rows[1] = {{
      {{32, 50}, 88, {32.5f, 47.5f}, {35, 46.5f}, {35, 54}, {29, 54}, 105, 0, {}, false, true},
      {{32, 51}, 84, {31, 46.5f}, {36.5f, 45.5f}, {35.5f, 54}, {28.5f, 54}, 115, 0, {}, false, true},
      {{32, 51}, 84, {31, 46.5f}, {36.5f, 45.5f}, {35.5f, 54}, {28.5f, 54}, 115, 0, {}, false, true},
      {{32, 51}, 85, {31, 46.8f}, {36.5f, 45.8f}, {35.5f, 54}, {28.5f, 54}, 113, 0, {}, false, true},
  }};
  // Fire2H: both arms up, then thrown forward.
  rows[2] = {{
      {{32, 50}, 95, {34, 38.5f}, {31, 38.5f}, {35, 54}, {29, 54}, 95},
      {{32, 49.5f}, 98, {33.5f, 37.5f}, {30.5f, 37.5f}, {35, 54}, {29, 54}, 100, 6},
      {{32.5f, 50}, 78, {39, 44}, {38, 45}, {36, 54}, {29, 54}, 12, -4},
      {{32, 50}, 86, {36.5f, 47.5f}, {34, 48}, {35, 54}, {29, 54}, 45},
  }};
  // Fire1H: the near hand goes up, then points forward.
  rows[3] = {{
      {{32, 49.5f}, 95, {34.5f, 38.5f}, {30, 48.5f}, {35, 54}, {29, 54}, 95},
      {{32.5f, 50}, 80, {39, 44.5f}, {30.5f, 48}, {36, 54}, {29, 54}, 18},
      {{32.5f, 50}, 80, {39.5f, 44.5f}, {30.5f, 48}, {36, 54}, {29, 54}, 14},
      {{32, 49.5f}, 88, {36.5f, 47.5f}, {30.5f, 48.5f}, {35, 54}, {29, 54}, 50},
  }};
  // Shot: raise the bow, draw, release, follow through. The near hand holds the bow.
  rows[4] = {{
      {{32, 49.5f}, 90, {37.5f, 45}, {35.5f, 45.5f}, {35, 54}, {29, 54}, 88},
      {{32, 49.5f}, 93, {38.5f, 44.5f}, {32, 44.5f}, {35, 54}, {29, 54}, 90},
      {{32, 49.5f}, 93, {38.5f, 44.5f}, {30.5f, 44}, {35, 54}, {29, 54}, 90},
      {{32, 49.5f}, 91, {38, 45}, {29, 45.5f}, {35, 54}, {29, 54}, 88},
  }};
  // Slash: wind up over the shoulder, swing, strike low in front, recover.
  rows[5] = {{
      {{31.5f, 49.5f}, 100, {30.5f, 40.5f}, {34.5f, 47.5f}, {35, 54}, {28.5f, 54}, 150},
      {{32, 49.5f}, 90, {35.5f, 40.5f}, {32.5f, 48}, {35.5f, 54}, {28.5f, 54}, 80},
      {{32.5f, 50}, 72, {38.5f, 47}, {31, 48.5f}, {36.5f, 54}, {28, 54}, -20, -6},
      {{32.5f, 50}, 76, {37, 49.5f}, {31, 49}, {36.5f, 54}, {28, 54}, -55, -4},
  }};
  // Jab: pull back, thrust, hold, come back.
  rows[6] = {{
      {{31.5f, 49.5f}, 95, {30.5f, 47}, {33.5f, 47.5f}, {35, 54}, {28.5f, 54}, 5},
      {{33, 50}, 75, {39.5f, 46}, {34, 47.5f}, {37, 54}, {28.5f, 54}, 0, -6},
      {{33, 50}, 75, {40, 46}, {34, 47.5f}, {37, 54}, {28.5f, 54}, 0, -6},
      {{32.5f, 49.5f}, 85, {36, 47.5f}, {32, 48}, {35, 54}, {28.5f, 54}, 30},
  }};
  // Push: brace, shove with both hands, hold, come back.
  rows[7] = {{
      {{31, 49.5f}, 98, {34, 46}, {33.5f, 46.5f}, {34.5f, 54}, {28, 54}, 70},
      {{33, 50}, 70, {39.5f, 45.5f}, {39, 46.5f}, {37, 54}, {28, 54}, 60, -8},
      {{33, 50}, 70, {39.5f, 45.5f}, {39, 46.5f}, {37, 54}, {28, 54}, 60, -8},
      {{32, 49.5f}, 85, {36, 47.5f}, {35, 48}, {35, 54}, {29, 54}, 60},
  }};
  // Jump: crouch, rise with arms up, tuck at the top, reach down for the ground.
  rows[8] = {{
      {{32, 51.5f}, 76, {30, 51}, {29, 50.5f}, {34, 54}, {30, 54}, 110},
      {{32, 46}, 86, {36, 40}, {33, 40.5f}, {33.5f, 51}, {30, 50}, 80},
      {{32, 45}, 88, {36.5f, 43}, {28.5f, 43}, {34, 48.5f}, {30, 49}, 70},
      {{32, 47}, 92, {35.5f, 45}, {28, 45.5f}, {34, 52}, {30.5f, 52.5f}, 60},
  }};
  // Climb: hands over hands on a wall ahead, knees stepping up.
  rows[9] = {{
      {{31, 48}, 86, {36, 38.5f}, {35.5f, 44}, {34.5f, 50.5f}, {32, 54}, 100},
      {{31, 47}, 86, {36, 39.5f}, {36, 42}, {34.5f, 51}, {33, 53}, 100},
      {{31, 48}, 86, {35.5f, 44}, {36, 38.5f}, {32, 54}, {34.5f, 50.5f}, 60},
      {{31, 47}, 86, {36, 42}, {36, 39.5f}, {33, 53}, {34.5f, 51}, 70},
  }};
  // Crawl: on hands and knees, face ahead.
  rows[10] = {{
      {{28, 50.5f}, 8, {36, 54}, {33, 54}, {24, 53.5f}, {25.5f, 54}, 0, 0, {-1.5f, -2.5f}, true},
      {{28.5f, 50}, 9, {35.5f, 53}, {34, 54}, {25, 54}, {24.5f, 53.5f}, 0, 0, {-1.5f, -2.5f}, true},
      {{29, 50.5f}, 8, {34, 54}, {36.5f, 54}, {25.5f, 54}, {24, 53.5f}, 0, 0, {-1.5f, -2.5f}, true},
      {{28.5f, 50}, 9, {35, 54}, {35.5f, 53}, {24.5f, 53.5f}, {25, 54}, 0, 0, {-1.5f, -2.5f}, true},
  }};
  for (auto& k : rows[10]) k.footDeg = 180;
  // Run: contact, pass, contact with the other foot, pass.
  rows[11] = {{
      {{32, 49}, 78, {29, 48.5f}, {36, 46.5f}, {36.5f, 54}, {27.5f, 52.5f}, 115},
      {{32, 48}, 80, {32.5f, 49.5f}, {32.5f, 49}, {32.5f, 54}, {29, 51}, 75},
      {{32, 49}, 78, {36.5f, 46.5f}, {29, 48.5f}, {27.5f, 52.5f}, {36.5f, 54}, 40},
      {{32, 48}, 80, {33.5f, 49}, {31.5f, 49.5f}, {30, 51}, {32.5f, 54}, 70},
  }};
  // Ready: crouched guard with the weapon forward, a small bob.
  rows[12] = {{
      {{32, 50}, 84, {36.5f, 47.5f}, {34.2f, 47.8f}, {35, 54}, {29, 54}, 55},
      {{32, 50}, 84, {36.5f, 47.8f}, {34.2f, 48.1f}, {35, 54}, {29, 54}, 55},
      {{32, 51}, 84, {36.5f, 48.5f}, {34.2f, 48.8f}, {35, 54}, {29, 54}, 52},
      {{32, 51}, 84, {36.5f, 48.8f}, {34.2f, 49.1f}, {35, 54}, {29, 54}, 52},
  }};
  // Idle: breathing.
  rows[13] = {{
      {{32, 49}, 90, {34.6f, 49.6f}, {33.2f, 48.6f}, {33.5f, 54}, {30.5f, 54}, 62},
      {{32, 49}, 90, {34.6f, 49.8f}, {33.2f, 48.8f}, {33.5f, 54}, {30.5f, 54}, 62},
      {{32, 50}, 90, {34.6f, 50.6f}, {33.2f, 49.6f}, {33.5f, 54}, {30.5f, 54}, 60},
      {{32, 50}, 90, {34.6f, 50.8f}, {33.2f, 49.8f}, {33.5f, 54}, {30.5f, 54}, 60},
  }};
  return rows;
}

}  // namespace

const std::array<std::string, Skeleton::kRows>& Skeleton::RowNames() {
  static const std::array<std::string, kRows> names = {"Death", "Block", "Fire2H", "Fire1H", "Shot",
                                                       "Slash", "Jab",   "Push",   "Jump",   "Climb",
                                                       "Crawl", "Run",   "Ready",  "Idle"};
  return names;
}

int Skeleton::RowIndex(const std::string& name) {
  const auto& n = RowNames();
  for (int i = 0; i < kRows; ++i)
    if (n[i] == name) return i;
  return -1;
}

const Pose& Skeleton::At(int row, int frame) {
  static const std::vector<std::array<Pose, kFrames>> poses = [] {
    std::vector<std::array<Pose, kFrames>> out;
    for (const auto& row : Keys()) {
      std::array<Pose, kFrames> ps;
      for (int f = 0; f < kFrames; ++f) ps[f] = Build(row[f]);
      out.push_back(ps);
    }
    return out;
  }();
  return poses[std::clamp(row, 0, kRows - 1)][std::clamp(frame, 0, kFrames - 1)];
}

}  // namespace characters
