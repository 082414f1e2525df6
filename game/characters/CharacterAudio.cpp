/*
 * Plays the footstep sound where the character stands, and registers that method under its string
 * name.
 */
#include "game/characters/CharacterAudio.hpp"

#include "game/core/Managers/AudioManager.hpp"

namespace game {

void CharacterAudio::PlayFootstepSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::Footstep, transform().position());
}

const engine::TypeInfo* CharacterAudio::Type() const {
  // Built on the first call, then shared by every instance.
  static const engine::TypeInfo info =
      engine::TypeBuilder<CharacterAudio>().Method("PlayFootstepSound", &CharacterAudio::PlayFootstepSound).Build();
  return &info;
}

}  // namespace game
