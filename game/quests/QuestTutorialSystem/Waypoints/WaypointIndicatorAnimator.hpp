#pragma once
// Bobs the waypoint indicator over the last waypoint of a path.
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"

namespace game {

class WaypointIndicatorAnimator : public engine::Component {
 public:
  float bobbingHeight = 0.2f;  // world units
  float bobbingSpeed = 2.5f;   // radians per second of game time

  engine::Vector3 StartLocalPosition() const { return start_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Bob();
  engine::Vector3 start_{};
  engine::RoutineHandle routine_;
};

}  // namespace game
