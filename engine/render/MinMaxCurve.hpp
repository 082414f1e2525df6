#pragma once
// A particle setting that is a constant, a random value between two constants, or a curve
// (times a multiplier) over the system's or a particle's normalised time.
#include "engine/render/AnimationCurve.hpp"

namespace engine {

enum class MinMaxCurveMode { Constant, TwoConstants, Curve, TwoCurves };

class MinMaxCurve {
 public:
  MinMaxCurveMode mode = MinMaxCurveMode::Constant;
  float constantMin = 0;
  float constantMax = 0;  // the value in Constant mode
  float curveMultiplier = 1;
  AnimationCurve curveMin;
  AnimationCurve curveMax;  // the curve in Curve mode

  MinMaxCurve() = default;
  MinMaxCurve(float constant);  // NOLINT: settings read `main.startSize = 0.2f`
  MinMaxCurve(float min, float max);
  MinMaxCurve(float multiplier, AnimationCurve curve);
  MinMaxCurve(float multiplier, AnimationCurve min, AnimationCurve max);

  float constant() const { return constantMax; }
  // `time` is 0..1 along the curve; `lerp` 0..1 picks between the two constants or curves.
  float Evaluate(float time, float lerp = 1) const;
  // Largest value it can give (for bounds).
  float MaxValue() const;
};

}  // namespace engine
