#pragma once
// Depth by height: the object's z follows a remembered height, so lower objects draw in front.
#include "engine/core/GameObject.hpp"

namespace game {

class Coordinator : public engine::Component {
 public:
  float yCoordinate = 0;
  float zPerY = 0.1f;

  void UpdatePosition();
  void SetY(int newY);

 protected:
  void Start() override;
};

}  // namespace game
