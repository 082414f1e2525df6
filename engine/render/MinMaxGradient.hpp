#pragma once
// A particle colour setting: one colour, a random colour between two, or a gradient (or a random
// blend of two gradients) over normalised time.
#include "engine/render/Gradient.hpp"

namespace engine {

enum class MinMaxGradientMode { Color, TwoColors, Gradient, TwoGradients };

class MinMaxGradient {
 public:
  MinMaxGradientMode mode = MinMaxGradientMode::Color;
  engine::Color colorMin = engine::Color::White();
  engine::Color colorMax = engine::Color::White();  // the colour in Color mode
  engine::Gradient gradientMin;
  engine::Gradient gradientMax;  // the gradient in Gradient mode

  MinMaxGradient() = default;
  MinMaxGradient(engine::Color color);  // NOLINT: settings read `main.startColor = Color(...)`
  MinMaxGradient(engine::Color min, engine::Color max);
  MinMaxGradient(engine::Gradient gradient);  // NOLINT
  MinMaxGradient(engine::Gradient min, engine::Gradient max);

  engine::Color color() const { return colorMax; }
  engine::Color Evaluate(float time, float lerp = 1) const;
};

}  // namespace engine
