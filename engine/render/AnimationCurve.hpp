#pragma once
// A curve of keys (time, value) read with straight lines between keys and held flat past the ends.
// Particles scale sizes and speeds over a particle's life with it; game code uses it for authored
// easing such as a loot trajectory.
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // Keeps the keys ordered by time; a key at an existing time replaces its value.
  void AddKey(float time, float value);
  // 0 for a curve without keys.
  float Evaluate(float time) const;
  int length() const { return static_cast<int>(keys_.size()); }
  const std::vector<Keyframe>& keys() const { return keys_; }

  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
