/*
 * Answers timing questions about a clip by walking its frame durations.
 */
#include "engine/render/AnimationClip.hpp"

#include <cmath>

namespace engine {

float AnimationClip::length() const {
  float total = 0;
  for (const auto& f : frames) total += f.duration;
  return total;
}

int AnimationClip::FrameAt(float time) const {
  if (frames.empty()) return 0;
  float total = length();
  // With frames of 0.25 and 0.5 s, a looping clip at 1.0 s wraps to 0.25, which is no longer
  // inside frame 0, so frame 1 shows.
  if (loop && total > 0) time = std::fmod(std::max(0.0f, time), total);
  for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
    if (time < frames[i].duration) return i;
    time -= frames[i].duration;
  }
  return static_cast<int>(frames.size()) - 1;
}

bool AnimationClip::HasEventsFrom(int frame) const {
  for (const auto& e : events)
    if (e.frame >= frame) return true;
  return !loop && !endEvents.empty();
}

}  // namespace engine
