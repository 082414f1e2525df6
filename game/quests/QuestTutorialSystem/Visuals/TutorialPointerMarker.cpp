/*
 * Moves a UI rect up and down around a base position with a per-frame routine, recording that base
 * on start and putting it back when the marker is disabled.
 */
#include "game/quests/QuestTutorialSystem/Visuals/TutorialPointerMarker.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

void TutorialPointerMarker::Awake() {
  rect_ = gameObject().GetComponent<engine::RectTransform>();
  if (!rect_) enableAnimation = false;
}

void TutorialPointerMarker::StartPointerAnimation() {
  if (!enableAnimation || !rect_) return;
  StopRoutine(animation_);
  // The rect's position at this moment becomes the centre of the motion, so the marker must be
  // placed before the call.
  basePosition_ = rect_->anchoredPosition;
  animation_ = StartRoutine(Bob());
}

void TutorialPointerMarker::StopPointerAnimation(bool resetPosition) {
  if (animation_.IsRunning()) {
    StopRoutine(animation_);
    if (resetPosition)
      if (engine::RectTransform* rect = rect_.Get()) rect->anchoredPosition = basePosition_;
  }
}

void TutorialPointerMarker::OnDisable() { StopPointerAnimation(true); }

engine::Routine TutorialPointerMarker::Bob() {
  while (gameObject().activeInHierarchy()) {
    engine::RectTransform* rect = rect_.Get();
    if (!rect) co_return;
    const float t = engine::Time::time();
    // With speed 1 and distance 10, y is base + 10 at t = 0.25 s and base - 10 at t = 0.75 s.
    rect->anchoredPosition = {basePosition_.x,
                              basePosition_.y +
                                  animationDistance * std::sin(t * animationSpeed * 2 * std::numbers::pi_v<float>)};
    co_await engine::NextFrame{};
  }
}

}  // namespace game
