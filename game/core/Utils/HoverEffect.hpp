#pragma once
// A gentle up-and-down bob about the object's starting local position.
#include "engine/core/GameObject.hpp"

namespace game {

class HoverEffect : public engine::Component {
 public:
  float hoverHeight = 0.1f;
  float hoverSpeed = 2;
  engine::Vector3 startLocalPosition{};

 protected:
  void Start() override { startLocalPosition = transform().localPosition(); }
  void Update() override;
};

}  // namespace game
