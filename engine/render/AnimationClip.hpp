#pragma once
// One animation: a run of sprite frames (looked up in the character's sprite library under
// `category` and each frame's label) shown for their own durations, with events that call a
// named component operation when a frame starts, and end events once a clip that does not loop
// has shown its last frame for its full time.
#include <string>
#include <vector>

namespace engine {

struct AnimationEvent {
  int frame = 0;
  std::string function;
};

struct AnimationFrame {
  std::string label;
  float duration = 0.1f;
};

class AnimationClip {
 public:
  std::string name;
  std::string category;  // sprite library category (the sheet row)
  std::vector<AnimationFrame> frames;
  bool loop = false;
  std::vector<AnimationEvent> events;
  std::vector<std::string> endEvents;

  float length() const;
  // Index of the frame shown `time` seconds in (looping clips wrap, others hold the last frame).
  int FrameAt(float time) const;
  bool HasEventsFrom(int frame) const;
};

}  // namespace engine
