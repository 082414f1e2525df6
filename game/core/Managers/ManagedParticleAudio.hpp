#pragma once
// On effect objects: hands the object's own sound to the audio manager's pool when the object is
// created, so effects never keep sources of their own.
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class ManagedParticleAudio : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> localAudioSource;

 protected:
  void Awake() override;
};

}  // namespace game
