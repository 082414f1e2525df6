#pragma once
// Footsteps for a character's walk and run clips: their animation events call PlayFootstepSound
// by name.
#include "engine/core/GameObject.hpp"

namespace game {

class CharacterAudio : public engine::Component {
 public:
  // Plays the sound Footstep at the character's position through the audio manager (silent
  // without one).
  void PlayFootstepSound();

  const engine::TypeInfo* Type() const override;
};

}  // namespace game
