#pragma once
// Trails the hero with the camera: a critically damped follow after every frame's movement, and a
// snap (ForcePositionUpdate) when the camera starts and after the level generator places the hero.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class CameraFollow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;  // followed object
  float smoothSpeed = 0.125f;               // smoothing time in seconds
  engine::Vector3 offset{0, 0, -10};
  engine::Vector3 velocity{};

  // Snaps to the target (the object tagged "Player" when none is set). A zero offset is first
  // learned from where the camera stands relative to the target.
  void ForcePositionUpdate();

 protected:
  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
