#include "game/art/EffectSound.hpp"

#include "engine/audio/AudioClip.hpp"
#include "game/core/Managers/AudioManager.hpp"

namespace game {

void EffectSound::Start() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio || clipPath.empty()) return;
  // A missing clip is logged once by the loader and the effect stays silent.
  if (auto clip = engine::AudioClip::Load(clipPath)) audio->PlayWorldClip(clip, transform().position(), volume);
}

}  // namespace game
