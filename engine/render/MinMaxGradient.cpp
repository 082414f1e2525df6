/*
 * Holds a colour setting in one of four forms, chosen by the constructor used, and evaluates it by
 * mode. Time matters only to the gradient modes and lerp only to the two-value modes; the caller
 * supplies both, so equal inputs give equal colours.
 */
#include "engine/render/MinMaxGradient.hpp"

namespace engine {

MinMaxGradient::MinMaxGradient(engine::Color color) : colorMin(color), colorMax(color) {}

MinMaxGradient::MinMaxGradient(engine::Color min, engine::Color max)
    : mode(MinMaxGradientMode::TwoColors), colorMin(min), colorMax(max) {}

MinMaxGradient::MinMaxGradient(engine::Gradient gradient)
    : mode(MinMaxGradientMode::Gradient), gradientMax(std::move(gradient)) {}

MinMaxGradient::MinMaxGradient(engine::Gradient min, engine::Gradient max)
    : mode(MinMaxGradientMode::TwoGradients), gradientMin(std::move(min)), gradientMax(std::move(max)) {}

engine::Color MinMaxGradient::Evaluate(float time, float lerp) const {
  switch (mode) {
    case MinMaxGradientMode::Color: return colorMax;
    case MinMaxGradientMode::TwoColors: return engine::Color::Lerp(colorMin, colorMax, lerp);
    case MinMaxGradientMode::Gradient: return gradientMax.Evaluate(time);
    case MinMaxGradientMode::TwoGradients:
      // Both gradients are read at the same time before mixing, so lerp 0 follows gradientMin
      // throughout and lerp 1 gradientMax.
      return engine::Color::Lerp(gradientMin.Evaluate(time), gradientMax.Evaluate(time), lerp);
  }
  return colorMax;
}

}  // namespace engine
