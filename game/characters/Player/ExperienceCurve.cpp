/*
 * Grows the experience threshold by a tenth per level, rounding either at each step or once at the
 * end.
 */
#include "game/characters/Player/ExperienceCurve.hpp"

#include "engine/core/Format.hpp"

namespace game {

float ExperienceCurve::Next(float threshold) {
  return static_cast<float>(engine::RoundToInt(threshold + threshold * 0.1f));
}

float ExperienceCurve::Repaired(int level) {
  float threshold = FirstThreshold;
  // Rounding only at the end can differ from ForLevel: level 8 gives 292 here, 293 there.
  for (int i = 1; i < level; ++i) threshold *= 1.1f;
  return static_cast<float>(engine::RoundToInt(threshold));
}

float ExperienceCurve::ForLevel(int level) {
  float threshold = FirstThreshold;
  for (int i = 1; i < level; ++i) threshold = Next(threshold);
  return threshold;
}

}  // namespace game
