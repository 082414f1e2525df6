#pragma once
// The hero's experience thresholds: 150 to leave level 1, then 10 % more per level, rounded half to
// even after each level (single-precision arithmetic, as the stored values were written).

namespace game {

class ExperienceCurve {
 public:
  static constexpr float FirstThreshold = 150;

  // The threshold after one more level-up.
  static float Next(float threshold);
  // The threshold of `level` grown in one go from the first one, rounded once at the end: how a
  // level record saved with the old default threshold is repaired.
  static float Repaired(int level);
  // The threshold of `level` along the per-level curve (level 1 is the first threshold).
  static float ForLevel(int level);
};

}  // namespace game
