#pragma once
// Plays a generated effect strip on the object's sprite renderer (or the first one below it):
// looping strips cycle, one-shot strips stop on their last frame and, when asked, remove the
// object, so short effects clean up after themselves.
#include <string>

#include "engine/core/GameObject.hpp"

namespace game {

class EffectAnimation : public engine::Component {
 public:
  std::string pictureName;  // "Effects/ExplosionEffect"
  float framesPerSecond = 0;  // 0: the strip's own rate
  bool destroyWhenDone = true;

  bool finished() const { return finished_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  float clock_ = 0;
  int shown_ = -1;
  bool finished_ = false;
};

}  // namespace game
