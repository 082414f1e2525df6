/*
 * Checks how the audio module maps playing sources onto backend channels: when a channel is taken
 * and freed, and which volume and pan it gets. The parameterised tests run the same expectations
 * on three backends, so a silent machine must report the same numbers as a working one. Sources
 * are changed first and a Step follows, since the module brings the channels up to date during the
 * frame. The last two tests use the null backend directly, to limit the channel count and to look
 * at its play records.
 */
#include <cstdlib>
#include <optional>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioModule.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/backend/headless/NullAudioBackend.hpp"
#include "engine/backend/sdl/SdlAudioBackend.hpp"
#include "engine/core/Log.hpp"
#include "tests/engine/audio/AudioTestSupport.hpp"

namespace {

using audiotest::AudioTest;
using engine::AudioClip;
using engine::AudioModule;
using engine::AudioSource;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied before setenv, which may invalidate the pointer getenv returned. The
  // name is kept as a bare pointer, so it must outlive this object; the callers pass literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // An unset variable and one set to an empty string are restored differently, which is why the
    // old value is optional.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

enum class Backend { Null, SdlDummy, NoDevice };

const char* Describe(Backend b) {
  switch (b) {
    case Backend::Null: return "Null";
    case Backend::SdlDummy: return "SdlDummyDriver";
    case Backend::NoDevice: return "NoDevice";
  }
  return "Unknown";
}
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Backend.
void PrintTo(Backend b, std::ostream* os) { *os << Describe(b); }
// The result becomes part of the test name, so it must be unique for each value and free of spaces
// and punctuation.
std::string BackendName(const testing::TestParamInfo<Backend>& info) { return Describe(info.param); }

// The same observable behaviour with the null mixer, SDL_mixer on the dummy driver, and SDL
// asked for a driver that does not exist (as on a machine without a sound card).
class AudioMixerTest : public AudioTest, public testing::WithParamInterface<Backend> {
 protected:
  // Opens the backend under test, then builds the world around it. The driver variable is changed
  // only inside its case block, so it is back to its old value before the module is added. A skip
  // leaves audio and listener null, and the test body does not run.
  void SetUp() override {
    AudioTest::SetUp();
    std::unique_ptr<engine::AudioBackend> backend;
    switch (GetParam()) {
      // The backend pointer stays null here, and the module is expected to work without being
      // handed one.
      case Backend::Null: break;
      case Backend::SdlDummy: {
        ScopedEnv env("SDL_AUDIODRIVER", "dummy");
        backend = engine::SdlAudioBackend::Open();
        if (!backend) GTEST_SKIP() << "SDL_mixer did not open the dummy driver";
        break;
      }
      case Backend::NoDevice: {
        ScopedEnv env("SDL_AUDIODRIVER", "riftwarden-no-such-driver");
        engine::LogCapture log;
        backend = engine::SdlAudioBackend::OpenOrSilent();
        // Opening must still return a usable object when the driver is missing, since the tests go
        // on to read channels and volumes from it.
        EXPECT_TRUE(backend->IsSilent());
        EXPECT_TRUE(log.Contains("running silent"));
        break;
      }
    }
    audio = world->AddModule<AudioModule>(std::move(backend));
    auto* cam = world->CreateObject("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    listener = cam->AddComponent<engine::AudioListener>();
  }

  AudioSource* MakeSource(const std::string& clipPath, engine::Vector3 at = {}, bool positional = false) {
    auto* go = world->CreateObject("Source");
    go->transform().SetPosition(at);
    auto* s = go->AddComponent<AudioSource>();
    // Keeps the source from starting by itself, so each test decides the frame in which it plays.
    s->playOnAwake = false;
    s->clip = AudioClip::Load(clipPath);
    if (positional) {
      s->spatialBlend = 1;
      s->minDistance = 15;
      s->maxDistance = 50;
    }
    return s;
  }

  float ChannelVolume(const AudioSource& s) { return audio->backend().ChannelVolume(audio->ChannelOf(s)); }

  AudioModule* audio = nullptr;
  engine::AudioListener* listener = nullptr;
};

TEST_P(AudioMixerTest, APlayingSourceHoldsAChannelUntilItsClipEnds) {
  AudioSource* s = MakeSource("sounds/tone_half.wav");
  s->Play();
  Step();
  EXPECT_GE(audio->ChannelOf(*s), 0);
  EXPECT_EQ(audio->ChannelsInUse(), 1);
  EXPECT_NEAR(s->time(), 1.0f / 60, 1e-4f);
  // With the first step this makes 30 frames, or 0.5 s, the clip's full length. The channel must
  // be free in that same frame.
  Step(29);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio->ChannelsInUse(), 0);
}

TEST_P(AudioMixerTest, StopPauseAndDestroyFreeTheChannel) {
  AudioSource* a = MakeSource("sounds/tone_long.wav");
  AudioSource* b = MakeSource("sounds/tone_long.wav");
  a->Play();
  b->Play();
  Step();
  EXPECT_EQ(audio->ChannelsInUse(), 2);
  a->Stop();
  Step();
  EXPECT_EQ(audio->ChannelOf(*a), -1);
  // A paused source gives its channel back instead of holding it silently, and takes one again in
  // the step after UnPause.
  b->Pause();
  Step();
  EXPECT_EQ(audio->ChannelsInUse(), 0);
  b->UnPause();
  Step();
  EXPECT_EQ(audio->ChannelsInUse(), 1);
  world->Destroy(&b->gameObject());
  Step();
  EXPECT_EQ(audio->ChannelsInUse(), 0);
}

TEST_P(AudioMixerTest, OneShotsGetTheirOwnChannelsAtTheirVolumeScale) {
  AudioSource* s = MakeSource("sounds/tone_long.wav");
  s->volume = 0.8f;
  s->PlayOneShot(AudioClip::Load("sounds/tone_half.wav"), 0.5f);
  s->PlayOneShot(AudioClip::Load("sounds/tone_half.wav"), 1.0f);
  Step();
  EXPECT_EQ(audio->ChannelsInUse(), 2);
  // The main clip is not playing, so this reads the first one-shot: 0.8 * 0.5 = 0.4. The second
  // would read 0.8.
  EXPECT_NEAR(ChannelVolume(*s), 0.4f, 0.01f);
  Step(30);
  EXPECT_EQ(audio->ChannelsInUse(), 0);
  EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioMixerTest, PositionalVolumeFallsWithDistanceBetweenMinAndMax) {
  struct Case {
    float x;
    float volume;
  };
  // Logarithmic roll-off with min 15 and max 50: full inside 15, 15/d beyond, silent past 50.
  const Case cases[] = {{0, 1.0f}, {10, 1.0f}, {15, 1.0f}, {20, 0.75f}, {30, 0.5f}, {50, 0.3f}, {50.5f, 0.0f}};
  std::vector<AudioSource*> sources;
  for (const Case& c : cases) {
    AudioSource* s = MakeSource("sounds/tone_long.wav", {c.x, 0, 0}, true);
    s->Play();
    sources.push_back(s);
  }
  Step();
  for (size_t i = 0; i < sources.size(); ++i)
    EXPECT_NEAR(ChannelVolume(*sources[i]), cases[i].volume, 0.01f) << "at x = " << cases[i].x;
  // Right of the listener pans right, left pans left; a flat source is centred.
  EXPECT_GT(audio->backend().ChannelPan(audio->ChannelOf(*sources[4])), 0.1f);
  AudioSource* left = MakeSource("sounds/tone_long.wav", {-30, 0, 0}, true);
  AudioSource* flat = MakeSource("sounds/tone_long.wav", {-30, 0, 0}, false);
  left->Play();
  flat->Play();
  Step();
  EXPECT_LT(audio->backend().ChannelPan(audio->ChannelOf(*left)), -0.1f);
  EXPECT_FLOAT_EQ(audio->backend().ChannelPan(audio->ChannelOf(*flat)), 0.0f);
  EXPECT_NEAR(ChannelVolume(*flat), 1.0f, 0.01f);

  // Moving the listener is followed the next frame.
  listener->transform().SetPosition({-30, 0, -10});
  Step();
  // The listener now shares x = -30 with the left source, so that one is at full volume, while the
  // source at x = 0 is 30 away: 15 / 30 = 0.5.
  EXPECT_NEAR(ChannelVolume(*left), 1.0f, 0.01f);
  EXPECT_NEAR(ChannelVolume(*sources[0]), 0.5f, 0.01f);
}

TEST_P(AudioMixerTest, MusicVolumeRampIsHeardFrameByFrame) {
  AudioSource* music = MakeSource("sounds/tone_half.wav");
  music->loop = true;
  music->volume = 0;
  music->Play();
  audio->SetMasterVolume(0.5f);
  const float fade = 1.5f;
  float elapsed = 0, previous = -1;
  while (elapsed < fade) {
    elapsed += audiotest::kFrame;
    // The last frame can overshoot the fade time, so the volume is clamped to 1.
    music->volume = std::clamp(elapsed / fade, 0.0f, 1.0f);
    Step();
    float heard = ChannelVolume(*music);
    EXPECT_NEAR(heard, 0.5f * music->volume, 0.01f);
    // The small allowance absorbs float rounding; the volume must not dip between frames.
    EXPECT_GE(heard + 1e-6f, previous);
    previous = heard;
  }
  EXPECT_NEAR(ChannelVolume(*music), 0.5f, 0.01f);
  EXPECT_TRUE(music->isPlaying());  // 1.5 s of a 0.5 s looping clip: it wrapped three times
  music->mute = true;
  Step();
  EXPECT_FLOAT_EQ(ChannelVolume(*music), 0.0f);
}

// Five tests on three backends give fifteen runs.
INSTANTIATE_TEST_SUITE_P(Backends, AudioMixerTest,
                         testing::Values(Backend::Null, Backend::SdlDummy, Backend::NoDevice), BackendName);

TEST_F(AudioTest, ImportantVoicesTakeTheChannelOfLessImportantOnesWhenAllAreBusy) {
  // Two channels are enough to make the four sources below compete. A lower priority number is
  // more important.
  auto* audio = world->AddModule<AudioModule>(std::make_unique<engine::NullAudioBackend>(2));
  auto make = [&](int priority) {
    auto* s = world->CreateObject("S")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = AudioClip::Load("sounds/tone_long.wav");
    s->priority = priority;
    s->Play();
    return s;
  };
  AudioSource* low = make(200);
  AudioSource* mid = make(128);
  Step();
  AudioSource* high = make(0);
  AudioSource* lowest = make(250);
  // Priority 0 takes the channel of 200, the least important one playing, while 250 outranks
  // nobody and stays unheard.
  Step();
  EXPECT_GE(audio->ChannelOf(*high), 0);
  EXPECT_GE(audio->ChannelOf(*mid), 0);
  EXPECT_EQ(audio->ChannelOf(*low), -1);
  EXPECT_EQ(audio->ChannelOf(*lowest), -1);
  EXPECT_TRUE(low->isPlaying());  // unheard, but its clock runs
  high->Stop();
  Step();
  // The freed channel goes to 200 rather than 250, though both are still waiting.
  EXPECT_GE(audio->ChannelOf(*low), 0);
}

TEST_F(AudioTest, SeekingRestartsTheChannelAtTheNewPosition) {
  auto* audio = world->AddModule<AudioModule>();
  // This cast relies on a module built without a backend using the null one.
  auto& backend = static_cast<engine::NullAudioBackend&>(audio->backend());
  auto* s = world->CreateObject("S")->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->clip = AudioClip::Load("sounds/tone_long.wav");
  s->Play();
  Step();
  int ch = audio->ChannelOf(*s);
  EXPECT_EQ(backend.State(ch).clipName, "tone_long");
  EXPECT_EQ(backend.PlayCount(), 1);
  Step(10);
  // Ordinary playback must not restart the channel, so ten more frames leave the count at 1.
  EXPECT_EQ(backend.PlayCount(), 1);
  s->SetTime(2.0f);
  Step();
  EXPECT_EQ(backend.PlayCount(), 2);
  // The source's clock moves on by a frame before the channel starts, hence 2 s plus 1/60. The
  // channel is looked up again because a restart may land on another one.
  EXPECT_NEAR(backend.State(audio->ChannelOf(*s)).startSeconds, 2.0f + 1.0f / 60, 1e-3f);
}

}  // namespace
