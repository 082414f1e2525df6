/*
 * Holds a number setting in one of four forms and evaluates it on demand. Each constructor sets
 * the mode with the fields it needs, and Evaluate and MaxValue switch on that mode, so the fields
 * of the other modes are ignored. The random pick isn't made here: the caller passes it in as
 * lerp.
 */
#include "engine/render/MinMaxCurve.hpp"

#include <algorithm>

namespace engine {

MinMaxCurve::MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}

MinMaxCurve::MinMaxCurve(float min, float max)
    : mode(MinMaxCurveMode::TwoConstants), constantMin(min), constantMax(max) {}

MinMaxCurve::MinMaxCurve(float multiplier, AnimationCurve curve)
    : mode(MinMaxCurveMode::Curve), curveMultiplier(multiplier), curveMax(std::move(curve)) {}

MinMaxCurve::MinMaxCurve(float multiplier, AnimationCurve min, AnimationCurve max)
    : mode(MinMaxCurveMode::TwoCurves), curveMultiplier(multiplier), curveMin(std::move(min)), curveMax(std::move(max)) {}

float MinMaxCurve::Evaluate(float time, float lerp) const {
  switch (mode) {
    case MinMaxCurveMode::Constant: return constantMax;
    // Constants 2 and 6 with lerp 0.25 give 3; the default lerp of 1 gives constantMax.
    case MinMaxCurveMode::TwoConstants: return constantMin + (constantMax - constantMin) * lerp;
    case MinMaxCurveMode::Curve: return curveMax.Evaluate(time) * curveMultiplier;
    case MinMaxCurveMode::TwoCurves: {
      float a = curveMin.Evaluate(time), b = curveMax.Evaluate(time);
      return (a + (b - a) * lerp) * curveMultiplier;
    }
  }
  return 0;
}

float MinMaxCurve::MaxValue() const {
  auto curveMaxOf = [](const AnimationCurve& c) {
    // Starting from 0 means an empty curve, or one with only negative keys, counts as 0.
    float m = 0;
    for (auto& k : c.keys()) m = std::max(m, k.value);
    return m;
  };
  switch (mode) {
    case MinMaxCurveMode::Constant: return constantMax;
    case MinMaxCurveMode::TwoConstants: return std::max(constantMin, constantMax);
    case MinMaxCurveMode::Curve: return curveMaxOf(curveMax) * curveMultiplier;
    case MinMaxCurveMode::TwoCurves: return std::max(curveMaxOf(curveMin), curveMaxOf(curveMax)) * curveMultiplier;
  }
  // Reached only when mode holds a value outside the enum.
  return 0;
}

}  // namespace engine
