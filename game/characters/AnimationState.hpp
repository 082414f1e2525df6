#pragma once
// The poses a layered character can hold; the numbers are stored and compared, so they stay fixed.

namespace game {

enum class AnimationState {
  Idle = 0,
  Ready = 1,
  Walking = 2,
  Running = 3,
  Jumping = 4,
  Blocking = 5,
  Crawling = 6,
  Climbing = 7,
  Dead = 8,
};

}  // namespace game
