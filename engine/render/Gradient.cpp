/*
 * Evaluates colour and alpha as two independent key tracks and joins the results into one colour.
 * SetKeys clamps and sorts both lists, and Sample depends on that order when it searches for the
 * pair of keys around a time. The mode is read on each Evaluate, so it can change without setting
 * the keys again.
 */
#include "engine/render/Gradient.hpp"

#include <algorithm>

namespace engine {

namespace {

template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
  if (keys.empty()) return fallback;
  // Written as a negation so that a NaN time also ends here, instead of reaching the search.
  if (!(t > keys.front().time)) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const Key& a = keys[i - 1];
  const Key& b = keys[i];
  // Fixed mode shows each key's value up to and including its time.
  if (mode == GradientMode::Fixed) return get(b);
  float span = b.time - a.time;
  // Keys at 0.2 and 0.6 with t 0.3 give u = 0.1 / 0.4 = 0.25, a quarter of the way to the second
  // key.
  float u = span > 0 ? (t - a.time) / span : 1.0f;
  return get(a) + (get(b) - get(a)) * u;
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  for (auto& k : colorKeys) k.time = math::Clamp01(k.time);
  for (auto& k : alphaKeys) k.time = math::Clamp01(k.time);
  // Stability matters for keys sharing a time: they make a hard step, with the first one's value
  // at that time and the last one's just after it.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  time = math::Clamp01(time);
  struct Rgb {
    float r, g, b;
    Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
  };
  Rgb rgb = Sample(colorKeys_, time, mode, Rgb{1, 1, 1},
                   [](const GradientColorKey& k) { return Rgb{k.color.r, k.color.g, k.color.b}; });
  float alpha = Sample(alphaKeys_, time, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace engine
