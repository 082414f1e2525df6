/*
 * Drives a settings panel with two volume sliders against an audio manager and the save store, and
 * checks that opening the panel only reads while moving a slider writes. A test builds the audio
 * manager first, then the panel, then calls LoaderFinished so the stored volumes are there to be
 * read. Slider changes are followed through to the audio manager's fields, the playing music
 * source and the stored keys. The last tests take away the close button or the audio manager and
 * check what still works.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/UI/SettingsPanel.hpp"
#include "tests/game/core/GameManagerFixture.hpp"

using game::AudioManager;
using game::SettingsPanel;

namespace {

class SettingsPanelTest : public GameManagerFixture {
 protected:
  engine::Slider* sound = nullptr;
  engine::Slider* music = nullptr;
  engine::Button* close = nullptr;
  engine::GameObject* window = nullptr;

  // The object stays inactive until the track list is filled, so start-up code that runs on
  // activation already finds a hub track to play.
  AudioManager* MakeAudio() {
    engine::GameObject* go = world->CreateObject("AudioManager");
    go->SetActive(false);
    auto* audio = go->AddComponent<AudioManager>();
    audio->hubMusicTracks = {engine::AudioClip::Create("Hub_A", 30)};
    go->SetActive(true);
    return audio;
  }
  // Built inactive for the same reason: activation must find the sliders and the button already
  // assigned. With withClose false the button object still exists, but the panel's closeButton is
  // left unset.
  SettingsPanel* MakePanel(bool withClose = true) {
    auto* root = engine::RectTransform::Create(*world, "Settings");
    root->gameObject().SetActive(false);
    window = &engine::RectTransform::Create(*world, "Window", &root->transform())->gameObject();
    sound = engine::RectTransform::Create(*world, "Sound", &window->transform())->gameObject().AddComponent<engine::Slider>();
    music = engine::RectTransform::Create(*world, "Music", &window->transform())->gameObject().AddComponent<engine::Slider>();
    close = engine::RectTransform::Create(*world, "Close", &window->transform())->gameObject().AddComponent<engine::Button>();
    auto* panel = root->gameObject().AddComponent<SettingsPanel>();
    panel->panel = window;
    panel->soundSlider = sound;
    panel->musicSlider = music;
    if (withClose) panel->closeButton = close;
    root->gameObject().SetActive(true);
    return panel;
  }
  // The store's record as text, to see whether anything was written.
  std::string Record() { return game::VoziDAZ::SerializeData(game::VoziDAZ::data); }
};

TEST_F(SettingsPanelTest, OpensWithTheStoredVolumesWithoutWritingThem) {
  MakeAudio();
  SettingsPanel* panel = MakePanel();
  Step();
  EXPECT_FALSE(panel->IsOpen());  // hidden when the scene starts
  // The whole record is compared as text, so a write to some other key would be noticed as well.
  std::string before = Record();
  LoaderFinished();
  Step();
  panel->OpenPanel();
  EXPECT_TRUE(panel->IsOpen());
  // Nothing is stored under the sound key, as the check below shows, so 0.45 is a default and not
  // a saved value.
  EXPECT_FLOAT_EQ(sound->value(), 0.45f);
  EXPECT_FLOAT_EQ(music->value(), 0.4f);
  EXPECT_EQ(Record(), before);
  EXPECT_FALSE(game::VoziDAZ::GetData("MasterSfxVolume"));
  close->Press();
  EXPECT_FALSE(panel->IsOpen());
}

TEST_F(SettingsPanelTest, MusicSliderActsAtOnceAndSoundSliderOnLaterSounds) {
  world->scenes().LoadSceneImmediate("Hub");
  AudioManager* audio = MakeAudio();
  MakePanel();
  LoaderFinished();
  StepSeconds(2.1f);
  ASSERT_TRUE(audio->musicAudioSource->isPlaying());
  music->SetValue(0.9f);
  // No step runs between SetValue and this check: the slider's callback must reach the playing
  // source directly.
  EXPECT_FLOAT_EQ(audio->musicAudioSource->volume, 0.9f);
  EXPECT_FLOAT_EQ(game::VoziDAZ::GetFloat("MasterMusicVolume", -1), 0.9f);
  sound->SetValue(0.2f);
  EXPECT_FLOAT_EQ(audio->masterSfxVolume, 0.2f);
  EXPECT_FLOAT_EQ(game::VoziDAZ::GetFloat("MasterSfxVolume", -1), 0.2f);
}

TEST_F(SettingsPanelTest, VolumesSurviveARestart) {
  MakeAudio();
  MakePanel();
  LoaderFinished();
  Step();
  sound->SetValue(0.7f);
  music->SetValue(0.15f);

  Relaunch();
  // MakePanel points sound and music at the new sliders; the old pointers belong to objects from
  // before the relaunch.
  MakeAudio();
  MakePanel();
  LoaderFinished();
  Step();
  EXPECT_FLOAT_EQ(sound->value(), 0.7f);
  EXPECT_FLOAT_EQ(music->value(), 0.15f);
  EXPECT_FLOAT_EQ(AudioManager::Instance()->masterMusicVolume, 0.15f);
}

TEST_F(SettingsPanelTest, WithoutCloseButtonItWarnsAndStillWorks) {
  MakeAudio();
  engine::LogCapture log;
  SettingsPanel* panel = MakePanel(false);
  // No step has run yet, so the warning has to come from activating the panel inside MakePanel.
  EXPECT_TRUE(log.Contains("SettingsPanel: Кнопка закрытия (closeButton) не назначена в инспекторе!",
                           engine::LogLevel::Warning));
  Step();
  panel->OpenPanel();
  EXPECT_TRUE(panel->IsOpen());
  panel->ClosePanel();
  EXPECT_FALSE(panel->IsOpen());
  LoaderFinished();
  Step();
  sound->SetValue(0.3f);  // the sliders are still wired
  EXPECT_FLOAT_EQ(AudioManager::Instance()->masterSfxVolume, 0.3f);
}

TEST_F(SettingsPanelTest, WithoutAudioManagerItLogsAndChangesNothing) {
  engine::LogCapture log;
  SettingsPanel* panel = MakePanel();
  Step();
  EXPECT_TRUE(log.Contains("SettingsPanel: AudioManager.Instance не найден! Панель не будет работать корректно.",
                           engine::LogLevel::Error));
  sound->SetValue(0.9f);
  // Without an audio manager a slider move must not leave a stored volume behind.
  EXPECT_FALSE(game::VoziDAZ::GetData("MasterSfxVolume"));
  EXPECT_EQ(SettingsPanel::Instance(), panel);
}

}  // namespace
