#pragma once
// The tutorial's pointing hand: it bobs up and down above the element it points at.
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class RectTransform;
}

namespace game {

class TutorialPointerMarker : public engine::Component {
 public:
  bool isPersistentPointer = false;
  bool enableAnimation = true;
  float animationSpeed = 1;      // bobbing cycles per second
  float animationDistance = 10;  // UI units

  void StartPointerAnimation();
  void StopPointerAnimation(bool resetPosition);
  bool IsAnimating() const { return animation_.IsRunning(); }
  engine::Vector2 BasePosition() const { return basePosition_; }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  engine::Routine Bob();

  engine::Ref<engine::RectTransform> rect_;
  engine::Vector2 basePosition_{};
  engine::RoutineHandle animation_;
};

}  // namespace game
