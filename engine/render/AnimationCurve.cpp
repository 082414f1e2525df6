/*
 * Builds a curve from time-ordered keys and reads values between them. AddKey keeps the times
 * sorted and distinct, which the binary search in Evaluate relies on.
 */
#include "engine/render/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k.time, k.value);
}

void AnimationCurve::AddKey(float time, float value) {
  if (!std::isfinite(time) || !std::isfinite(value)) return;
  auto it = std::lower_bound(keys_.begin(), keys_.end(), time, [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == time)
    it->value = value;
  else
    keys_.insert(it, Keyframe{time, value});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Written as a negation so that a NaN time also ends here, with the first value.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  // Keys (0, 0) and (2, 10) read at 0.5 give u = 0.25 and the value 2.5.
  float u = span > 0 ? (time - prev->time) / span : 1.0f;
  return prev->value + (next->value - prev->value) * u;
}

// Equal start and end times leave a single key.
AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve{{timeStart, value}, {timeEnd, value}};
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve{{timeStart, valueStart}, {timeEnd, valueEnd}};
}

}  // namespace engine
