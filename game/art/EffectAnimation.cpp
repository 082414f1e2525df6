/*
 * Turns elapsed time into a frame number and hands that frame's picture from EffectArt to the
 * sprite renderer. Start settles the rate before Update counts with it.
 */
#include "game/art/EffectAnimation.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/art/EffectArt.hpp"

namespace game {

void EffectAnimation::Start() {
  if (framesPerSecond <= 0) framesPerSecond = EffectArt::FramesPerSecond(pictureName);
  if (framesPerSecond <= 0) framesPerSecond = 12;
}

void EffectAnimation::Update() {
  if (finished_) return;
  auto* renderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>();
  int frames = EffectArt::FrameCount(pictureName);
  clock_ += engine::Time::deltaTime();
  // At 12 frames per second a clock of 0.5 gives frame 6, which a 4-frame loop shows as frame 2.
  int frame = static_cast<int>(clock_ * framesPerSecond);
  if (EffectArt::Loops(pictureName)) {
    frame %= frames;
  } else if (frame >= frames) {
    finished_ = true;
    if (destroyWhenDone) world().Destroy(&gameObject());
    return;
  }
  // shown_ starts at -1, so frame 0 counts as a change and gets drawn.
  if (frame == shown_ || !renderer) return;
  shown_ = frame;
  renderer->sprite = EffectArt::Get(pictureName, frame);
}

}  // namespace game
