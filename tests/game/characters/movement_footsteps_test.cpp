// Footsteps: the walk clip's animation event reaches CharacterAudio by name and plays the sound
// Footstep at the character; without an audio manager the event is silent.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "game/characters/CharacterAudio.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

using namespace engine;
using game::AudioManager;
using game::SoundType;

using FootstepTest = testsupport::EngineTest;

TEST_F(FootstepTest, AnimationEventPlaysTheFootstepSound) {
  GameObject* go = world->CreateObject("AudioManager");
  go->SetActive(false);
  auto* audio = go->AddComponent<AudioManager>();
  AudioManager::Sound step;
  step.type = SoundType::Footstep;
  step.clips = {AudioClip::Create("Step", 0.2f)};
  audio->sounds = {step};
  go->SetActive(true);

  GameObject* walker = world->CreateObject("Walker");
  walker->transform().SetPosition({3, 4, 0});
  auto* feet = walker->AddComponent<game::CharacterAudio>();
  Step();
  const float before = audio->lastPlayedTime[SoundType::Footstep];
  ASSERT_TRUE(feet->CallMethod("PlayFootstepSound"));
  EXPECT_GT(audio->lastPlayedTime[SoundType::Footstep], before);
  EXPECT_EQ(audio->playingInstances[SoundType::Footstep], 1);
}

TEST_F(FootstepTest, SilentWithoutAnAudioManager) {
  auto* feet = world->CreateObject("Walker")->AddComponent<game::CharacterAudio>();
  EXPECT_TRUE(feet->CallMethod("PlayFootstepSound"));
}

}  // namespace
