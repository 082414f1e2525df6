/*
 * Exercises the audio manager in a stepped test world: the pooled world sounds, the flat interface
 * sounds, the stored volumes and the scene music. Tests build a manager with a few clips, trigger
 * sounds or scene changes, advance time by frames or seconds, and then inspect the audio sources
 * directly. Before the store is ready the volumes have fallback values and music is held back, so
 * music tests go through StartMusic first. The expected times follow from 60 steps a second and
 * from the clip lengths given when the clips are created.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Managers/ManagedParticleAudio.hpp"
#include "tests/game/core/GameManagerFixture.hpp"

using game::AudioManager;
using game::SoundType;
using AudioSource = engine::AudioSource;

namespace {

// Holds one effect clip and three music clips, long enough that they do not run out by accident:
// the music tracks last 20 s and the arrow 2 s.
class AudioManagerTest : public GameManagerFixture {
 protected:
  engine::AudioClipPtr arrow = engine::AudioClip::Create("Arrow", 2.0f);
  engine::AudioClipPtr hubA = engine::AudioClip::Create("Hub_A", 20.0f);
  engine::AudioClipPtr battleA = engine::AudioClip::Create("Battle_A", 20.0f);
  engine::AudioClipPtr battleB = engine::AudioClip::Create("Battle_B", 20.0f);

  // The object stays inactive while the component gets its lists, because the manager builds its
  // library and pool from them when it is activated. The author callback runs after the defaults,
  // so it can add to them or replace them, and still before activation.
  AudioManager* MakeAudio(std::function<void(AudioManager&)> author = {}) {
    engine::GameObject* go = world->CreateObject("AudioManager");
    go->SetActive(false);
    auto* audio = go->AddComponent<AudioManager>();
    AudioManager::Sound bow;
    bow.type = SoundType::BowShot;
    bow.clips = {arrow};
    bow.volume = 0.8f;
    audio->sounds = {bow};
    audio->hubMusicTracks = {hubA};
    audio->battleMusicTracks = {battleA, battleB};
    if (author) author(*audio);
    go->SetActive(true);
    return audio;
  }
  // Counts playing sources of the pool only; the music and one-shot sources are separate and do
  // not show up here.
  int Playing(AudioManager& a) {
    int n = 0;
    for (auto& s : a.audioSourcePool)
      if (s->isPlaying()) ++n;
    return n;
  }
  // Ready store, then the delayed music start (2 s).
  void StartMusic() {
    LoaderFinished();
    StepSeconds(2.1f);
  }
};

TEST_F(AudioManagerTest, CreationBuildsLibraryAndPool) {
  AudioManager::Sound again;
  again.type = SoundType::BowShot;
  again.volume = 0.1f;
  AudioManager* audio = MakeAudio([&](AudioManager& a) { a.sounds.push_back(again); });
  EXPECT_EQ(AudioManager::Instance(), audio);
  EXPECT_EQ(audio->soundLibrary.size(), 1u);
  EXPECT_FLOAT_EQ(audio->soundLibrary[SoundType::BowShot].volume, 0.8f);  // the first entry wins
  // A start value far in the past keeps the first play at time 0 from being taken for one inside
  // the cool-down.
  EXPECT_FLOAT_EQ(audio->lastPlayedTime[SoundType::BowShot], -100.0f);
  ASSERT_EQ(audio->audioSourcePool.size(), 20u);
  EXPECT_EQ(audio->audioSourcePool[7]->gameObject().name, "Pooled_AudioSource_7");
  EXPECT_FLOAT_EQ(audio->audioSourcePool[0]->spatialBlend, 1.0f);
  EXPECT_FLOAT_EQ(audio->audioSourcePool[0]->minDistance, 15.0f);
  EXPECT_FLOAT_EQ(audio->audioSourcePool[0]->maxDistance, 50.0f);
  ASSERT_TRUE(audio->oneShotAudioSource && audio->musicAudioSource);
  EXPECT_FALSE(audio->musicAudioSource->loop);
  EXPECT_TRUE(audio->gameObject().persistent());

  // A second manager must give way: after one step the first is still the instance and the only
  // one found.
  MakeAudio();
  Step();
  EXPECT_EQ(AudioManager::Instance(), audio);
  EXPECT_EQ(world->FindAll<AudioManager>().size(), 1u);
}

TEST_F(AudioManagerTest, SameKeyWithinItsCooldownPlaysOnce) {
  AudioManager* audio = MakeAudio();
  audio->PlaySound(SoundType::BowShot, {2, 3, 0});
  audio->PlaySound(SoundType::BowShot, {2, 3, 0});
  // The cool-down lies between the two waits: 5 steps are 0.083 s and still block, 2 more make
  // 7/60 = 0.117 s and the sound plays again. The repeat in the same frame is dropped as well.
  Step(5);
  audio->PlaySound(SoundType::BowShot, {2, 3, 0});  // 0.083 s later: still cooling down
  EXPECT_EQ(Playing(*audio), 1);
  EXPECT_EQ(audio->playingInstances[SoundType::BowShot], 1);
  AudioSource* first = nullptr;
  for (auto& s : audio->audioSourcePool)
    if (s->isPlaying()) first = s.Get();
  ASSERT_NE(first, nullptr);
  // The entry's volume is multiplied by the effects volume, which is 0.5 until the store is ready:
  // 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(first->volume, 0.8f * 0.5f);
  EXPECT_EQ(first->transform().position().x, 2.0f);
  EXPECT_EQ(first->clip, arrow);
  Step(2);
  audio->PlaySound(SoundType::BowShot, {});
  EXPECT_EQ(Playing(*audio), 2);
}

// At most five instances of one sound type play together. The sixth call is dropped, not queued,
// so a free place is filled only by a new call.
TEST_F(AudioManagerTest, SixthInstanceIsDroppedUntilOneEnds) {
  AudioManager* audio = MakeAudio();
  for (int i = 0; i < 6; ++i) {
    audio->PlaySound(SoundType::BowShot, {});
    Step(7);  // past the cool-down, well inside the 2 s clip
  }
  EXPECT_EQ(Playing(*audio), 5);
  EXPECT_EQ(audio->playingInstances[SoundType::BowShot], 5);
  // Six rounds of 7 steps have used 0.7 s, so this waits 1.35 s more and reaches 2.05 s. The first
  // clip ended at 2.0 s, while the second, started at 0.117 s, runs until 2.117 s; hence exactly
  // four are left.
  StepSeconds(2.0f - 6 * 7 / 60.0f + 0.05f);  // the first one has reached its length
  EXPECT_EQ(audio->playingInstances[SoundType::BowShot], 4);
  audio->PlaySound(SoundType::BowShot, {});
  EXPECT_EQ(audio->playingInstances[SoundType::BowShot], 5);
  EXPECT_EQ(Playing(*audio), 5);
}

TEST_F(AudioManagerTest, FullPoolDropsEverything) {
  AudioManager* audio = MakeAudio([](AudioManager& a) { a.poolSize = 3; });
  engine::AudioClipPtr bang = engine::AudioClip::Create("Bang", 5);
  // The same clip starts three times in one frame, so world clips are not held back by a cool-down
  // and fill the pool of 3.
  for (int i = 0; i < 3; ++i) audio->PlayWorldClip(bang, {}, 1);
  EXPECT_EQ(Playing(*audio), 3);
  audio->PlaySound(SoundType::BowShot, {});
  audio->PlayWorldClip(bang, {}, 1);
  // A sound that finds no free source must not be counted as playing; otherwise the count would
  // stay too high and use up the limit of five.
  EXPECT_EQ(audio->playingInstances[SoundType::BowShot], 0);
  EXPECT_EQ(Playing(*audio), 3);
}

TEST_F(AudioManagerTest, MissingKeyIsLoggedAndSilent) {
  AudioManager* audio = MakeAudio();
  engine::LogCapture log;
  audio->PlaySound(SoundType::LevelComplete, {});
  EXPECT_TRUE(log.Contains("Sound type LevelComplete not found in library.", engine::LogLevel::Warning));
  EXPECT_EQ(Playing(*audio), 0);
}

// Interface sounds are played on the one-shot source instead of the pool. Their voice has the
// effects volume as its scale, here the fallback 0.5.
TEST_F(AudioManagerTest, InterfaceSoundsPlayFlatAtTheEffectsVolume) {
  engine::AudioClipPtr click = engine::AudioClip::Create("Click", 0.1f);
  AudioManager* audio = MakeAudio([&](AudioManager& a) { a.clickSound = {click}; });
  audio->PlayUIOpenSound();  // empty list: nothing
  EXPECT_FALSE(audio->oneShotAudioSource->isPlaying());
  audio->PlayClickSound();
  ASSERT_TRUE(audio->oneShotAudioSource->isPlaying());
  const auto& voices = audio->oneShotAudioSource->Voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_FLOAT_EQ(voices[0].volumeScale, 0.5f);
  EXPECT_EQ(voices[0].clip, click);
}

// Both volumes are 0.5 until the store is ready, then 0.45 for effects and 0.4 for music. The
// music source has to follow the change too, not just the getters.
TEST_F(AudioManagerTest, VolumesBeforeAndAfterTheStoreAndClamping) {
  AudioManager* audio = MakeAudio();
  EXPECT_FLOAT_EQ(audio->GetSfxVolume(), 0.5f);
  EXPECT_FLOAT_EQ(audio->GetMusicVolume(), 0.5f);
  LoaderFinished();
  Step();
  EXPECT_FLOAT_EQ(audio->GetSfxVolume(), 0.45f);
  EXPECT_FLOAT_EQ(audio->GetMusicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(audio->musicAudioSource->volume, 0.4f);

  audio->SetMusicVolume(1.7f);
  audio->SetSfxVolume(-0.2f);
  // The setters store the clamped value: 1.7 becomes 1 and -0.2 becomes 0. The default of -1 would
  // show up if the key had not been stored.
  EXPECT_FLOAT_EQ(game::VoziDAZ::GetFloat("MasterMusicVolume", -1), 1.0f);
  EXPECT_FLOAT_EQ(game::VoziDAZ::GetFloat("MasterSfxVolume", -1), 0.0f);
  Restart();
  EXPECT_TRUE(StoredLocal().size() > 0);
  // Initialize without the cloud reads the local copy again, so the music volume found afterwards
  // has survived the restart.
  game::VoziDAZ::Initialize(false, nullptr);
  EXPECT_FLOAT_EQ(game::VoziDAZ::GetFloat("MasterMusicVolume", -1), 1.0f);
}

TEST_F(AudioManagerTest, MusicWaitsForTheStoreThenPlaysTheScenePlaylist) {
  world->scenes().LoadSceneImmediate("Hub");
  AudioManager* audio = MakeAudio();
  audio->HandleSceneMusic("Hub");  // too early: held until the volumes are known
  StepSeconds(1);
  EXPECT_FALSE(audio->musicAudioSource->isPlaying());
  StartMusic();
  ASSERT_TRUE(audio->musicAudioSource->isPlaying());
  EXPECT_EQ(audio->musicAudioSource->clip, hubA);
  EXPECT_EQ(audio->currentPlaylistType, "Hub");
  EXPECT_FLOAT_EQ(audio->musicAudioSource->volume, 0.4f);  // the stored music volume
}

// Each fade takes 1.5 s. After 0.75 s the volume is half of 0.4 and the old clip still plays; at
// 1.55 s the clip has changed; at 3.15 s the fade-in is complete.
TEST_F(AudioManagerTest, HubToBattleFadesOutThenIn) {
  world->scenes().LoadSceneImmediate("Hub");
  AudioManager* audio = MakeAudio();
  StartMusic();
  ASSERT_EQ(audio->musicAudioSource->clip, hubA);
  audio->HandleSceneMusic("Battle");
  StepSeconds(0.75f);
  EXPECT_EQ(audio->musicAudioSource->clip, hubA);
  EXPECT_NEAR(audio->musicAudioSource->volume, 0.2f, 0.02f);
  StepSeconds(0.8f);
  auto* clip = audio->musicAudioSource->clip.get();
  // Either battle track is right, since the choice between the two is random.
  EXPECT_TRUE(clip == battleA.get() || clip == battleB.get());
  StepSeconds(1.6f);
  EXPECT_FLOAT_EQ(audio->musicAudioSource->volume, 0.4f);
  EXPECT_EQ(audio->currentPlaylistType, "Battle");

  // Same kind again while it plays: nothing changes.
  engine::RoutineHandle running = audio->musicCoroutine;
  audio->HandleSceneMusic("Battle");
  // An equal handle shows that the music routine was not restarted, which would have caused a
  // needless fade.
  EXPECT_TRUE(audio->musicCoroutine == running);
  EXPECT_EQ(audio->musicAudioSource->clip.get(), clip);
}

TEST_F(AudioManagerTest, SceneOfNeitherKindFadesTheMusicOut) {
  world->scenes().LoadSceneImmediate("Hub");
  AudioManager* audio = MakeAudio();
  StartMusic();
  audio->HandleSceneMusic("MainMenu");
  // The playlist type is cleared at once, before the fade ends, so that a return to the hub counts
  // as a change and starts its music again.
  EXPECT_EQ(audio->currentPlaylistType, "");
  StepSeconds(1.6f);
  EXPECT_FALSE(audio->musicAudioSource->isPlaying());
  // Coming back starts the hub playlist again.
  audio->HandleSceneMusic("Hub");
  Step();
  EXPECT_TRUE(audio->musicAudioSource->isPlaying());
}

TEST_F(AudioManagerTest, OneTrackPlaylistReplaysItsTrack) {
  engine::AudioClipPtr shortHub = engine::AudioClip::Create("Hub_Short", 4.0f);
  world->scenes().LoadSceneImmediate("Hub");
  AudioManager* audio = MakeAudio([&](AudioManager& a) { a.hubMusicTracks = {shortHub}; });
  StartMusic();
  ASSERT_EQ(audio->musicAudioSource->clip, shortHub);
  // StartMusic has already played about 0.1 s of the 4 s track, so this wait runs past its end. A
  // position below 2 s can then only come from a new start.
  StepSeconds(4.0f);
  EXPECT_TRUE(audio->musicAudioSource->isPlaying());
  EXPECT_EQ(audio->musicAudioSource->clip, shortHub);
  EXPECT_LT(audio->musicAudioSource->time(), 2.0f);  // started over
}

// The seed makes the random choices the same in each run.
TEST_F(AudioManagerTest, TwoTrackPlaylistNeverRepeatsATrack) {
  engine::Random::Seed(7);
  engine::AudioClipPtr a = engine::AudioClip::Create("Battle_1", 3.5f);
  engine::AudioClipPtr b = engine::AudioClip::Create("Battle_2", 3.5f);
  world->scenes().LoadSceneImmediate("Battle");
  AudioManager* audio = MakeAudio([&](AudioManager& m) { m.battleMusicTracks = {a, b}; });
  StartMusic();
  // A new track starts whenever the play position jumps back.
  std::vector<engine::AudioClip*> plays{audio->musicAudioSource->clip.get()};
  float lastTime = audio->musicAudioSource->time();
  // 16 s of steps hold about four and a half tracks of 3.5 s, so four plays are reached even with
  // short gaps between them. Steps in a gap are skipped and lastTime keeps the old track's
  // position, which lets the next track show up as a jump back.
  for (int i = 0; i < 60 * 16; ++i) {
    Step();
    if (!audio->musicAudioSource->isPlaying()) continue;  // between the end of a track and the next
    float t = audio->musicAudioSource->time();
    if (t < lastTime) plays.push_back(audio->musicAudioSource->clip.get());
    lastTime = t;
  }
  ASSERT_GE(plays.size(), 4u);
  for (size_t i = 1; i < plays.size(); ++i) EXPECT_NE(plays[i], plays[i - 1]) << i;
}

// On activation the component hands the clip, volume and position of the object's own source to
// the manager and removes that source. The source is therefore filled in while the object is
// inactive. The effects volume applies as well: 0.5 * 0.6 = 0.3.
TEST_F(AudioManagerTest, ParticleSoundGoesThroughThePool) {
  AudioManager* audio = MakeAudio();
  engine::AudioClipPtr boom = engine::AudioClip::Create("Boom", 1);
  engine::GameObject* effect = world->CreateObject("Effect");
  effect->SetActive(false);
  effect->transform().SetPosition({4, 5, 0});
  auto* local = effect->AddComponent<AudioSource>();
  local->clip = boom;
  local->volume = 0.6f;
  effect->AddComponent<game::ManagedParticleAudio>();
  effect->SetActive(true);
  Step();
  EXPECT_EQ(effect->GetComponent<AudioSource>(), nullptr);
  ASSERT_EQ(Playing(*audio), 1);
  for (auto& s : audio->audioSourcePool)
    if (s->isPlaying()) {
      EXPECT_EQ(s->clip, boom);
      EXPECT_FLOAT_EQ(s->volume, 0.5f * 0.6f);
      EXPECT_EQ(s->transform().position().y, 5.0f);
    }
}

}  // namespace
