/*
 * On waking, hands the local source's clip and volume to the AudioManager's pool, then destroys
 * that source, even when no manager or clip exists to play.
 */
#include "game/core/Managers/ManagedParticleAudio.hpp"

#include "engine/core/World.hpp"
#include "game/core/Managers/AudioManager.hpp"

namespace game {

void ManagedParticleAudio::Awake() {
  localAudioSource = GetComponent<engine::AudioSource>();
  engine::AudioSource* local = localAudioSource.Get();
  if (AudioManager* audio = AudioManager::Instance(); audio && local && local->clip)
    audio->PlayWorldClip(local->clip, transform().position(), local->volume);
  if (local) {
    local->Stop();
    world().Destroy(local);
  }
}

}  // namespace game
