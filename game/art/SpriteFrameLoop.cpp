/*
 * Advances a clock and swaps the sprite on the same object when the frame number changes.
 */
#include "game/art/SpriteFrameLoop.hpp"

#include "engine/core/Time.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/art/WorldArt.hpp"

namespace game {

void SpriteFrameLoop::Update() {
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  int frames = WorldArt::FrameCount(pictureName);
  // Leaving at one frame or fewer also keeps the modulo below from dividing by zero.
  if (!renderer || frames <= 1 || framesPerSecond <= 0) return;
  clock_ += engine::Time::deltaTime();
  int frame = static_cast<int>(clock_ * framesPerSecond) % frames;
  if (frame == shown_) return;
  shown_ = frame;
  renderer->sprite = WorldArt::Get(pictureName, frame);
}

}  // namespace game
