/*
 * Checks the playback state of a single source: its position, looping, pausing, seeking, one-shots
 * and the conditions under which it refuses to play. Time moves only through Step, at 60 frames
 * per second, so the expected positions are frame counts divided by 60. Calls such as Play, Stop
 * and SetTime show their effect at once, before the next Step. With no module in the world, these
 * results cannot depend on channels or a device.
 */
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioModule.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/backend/headless/NullAudioBackend.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/audio/AudioTestSupport.hpp"

namespace {

using audiotest::AudioTest;
using audiotest::kFrame;
using engine::AudioClip;
using engine::AudioSource;

// Sources keep their own clock: these run in a world without any audio module at all.
class AudioSourceTest : public AudioTest {
 protected:
  AudioSource* MakeSource(const std::string& clipPath, bool loop = false) {
    auto* go = world->CreateObject("Source");
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = AudioClip::Load(clipPath);
    s->loop = loop;
    return s;
  }
};

TEST_F(AudioSourceTest, PlayAdvancesTimeAndEndsAfterTheClipLength) {
  AudioSource* s = MakeSource("sounds/tone_half.wav");
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  Step(15);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
  // 29 frames are about 0.483 s, one frame short of the end.
  Step(14);
  EXPECT_TRUE(s->isPlaying());
  Step(1);  // 30 frames = 0.5 s = the clip's length
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopingSourceWrapsAndStopEndsIt) {
  AudioSource* s = MakeSource("sounds/tone_half.wav", true);
  s->Play();
  Step(45);
  EXPECT_TRUE(s->isPlaying());
  // 45 frames are 0.75 s; less one pass of the 0.5 s clip, 0.25 s remain.
  EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseResumes) {
  AudioSource* s = MakeSource("sounds/tone_long.wav");
  s->Play();
  Step(30);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  // The second spent paused must not count: the position stays at the 0.5 s reached before.
  Step(60);
  EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
  s->UnPause();
  Step(30);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 1.0f, 1e-3f);
}

TEST_F(AudioSourceTest, TimeCanBeSetWhilePlayingAndBeforePlay) {
  AudioSource* s = MakeSource("sounds/tone_long.wav");
  // A position set on a stopped source is kept and used by the next Play instead of being reset to
  // 0.
  s->SetTime(2.5f);
  EXPECT_FLOAT_EQ(s->time(), 2.5f);
  s->Play();
  EXPECT_NEAR(s->time(), 2.5f, 1e-4f);
  Step(31);  // 0.5167 s later the 3 s clip has ended
  EXPECT_FALSE(s->isPlaying());

  s->Play();  // a fresh Play starts at 0 again
  Step(6);
  s->SetTime(1.0f);
  EXPECT_NEAR(s->time(), 1.0f, 1e-4f);
  s->SetTime(-4.0f);  // nonsense is read as the start
  EXPECT_NEAR(s->time(), 0.0f, 1e-4f);
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndEndOnTheirOwn) {
  AudioSource* s = MakeSource("sounds/tone_long.wav");
  auto half = AudioClip::Load("sounds/tone_half.wav");
  s->PlayOneShot(half, 0.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);  // the main clip is not playing
  s->PlayOneShot(half);
  // Two one-shots of the same clip are separate voices; the second does not replace the first.
  ASSERT_EQ(s->Voices().size(), 2u);
  Step(30);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->Voices().empty());

  s->Play();
  s->PlayOneShot(half);
  Step(30);
  EXPECT_TRUE(s->isPlaying());  // the main clip goes on
  // The main clip counts as a voice too, so one is left after the one-shot ends at 0.5 s.
  EXPECT_EQ(s->Voices().size(), 1u);
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlayAndStopsWhenDisabled) {
  AudioSource* s = MakeSource("sounds/tone_long.wav");
  s->Play();
  // Deactivating the object stops playback immediately, without waiting for a Step.
  s->gameObject().SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  engine::LogCapture log;
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(log.Contains("disabled audio source", engine::LogLevel::Warning));
  // The source is still disabled here, yet the missing clip has to be reported.
  s->PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains("without a clip", engine::LogLevel::Warning));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledWithAClip) {
  auto* go = world->CreateObject("Music");
  // The object is inactive while the component is set up, so the clip is in place when activation
  // enables the source. playOnAwake is left at its default, which must be on.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = AudioClip::Load("sounds/tone_long.wav");
  s->loop = true;
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, SilentPlaceholderClipsKeepTheirTiming) {
  AudioSource* s = MakeSource("sounds/tone_half.wav");
  // A clip made from only a name and a length still lasts 0.25 s, which is 15 frames: playing
  // after 14, ended after one more.
  s->clip = AudioClip::Create("Placeholder", 0.25f);
  s->Play();
  Step(14);
  EXPECT_TRUE(s->isPlaying());
  Step(1);
  EXPECT_FALSE(s->isPlaying());
  s->clip = nullptr;
  s->Play();
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
