#pragma once
// Plays one generated clip where an effect appears ("sounds/sfx/Dodge"), through the audio
// manager's positional pool; silent without a manager, so effects cost nothing in headless runs.
#include <string>

#include "engine/core/GameObject.hpp"

namespace game {

class EffectSound : public engine::Component {
 public:
  std::string clipPath;  // asset path without extension
  float volume = 0.7f;

 protected:
  void Start() override;
};

}  // namespace game
