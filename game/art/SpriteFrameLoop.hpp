#pragma once
// Cycles a sprite renderer through the frames of a generated picture strip (the hub portal).
#include <string>

#include "engine/core/GameObject.hpp"

namespace game {

class SpriteFrameLoop : public engine::Component {
 public:
  std::string pictureName;
  float framesPerSecond = 10;

 protected:
  void Update() override;

 private:
  float clock_ = 0;
  int shown_ = -1;
};

}  // namespace game
