// The real scenes: a fresh start behind the loading screen, music at the stored volume, the trip
// to Battle and back, and screenshots of the loading screen, the hub and the battle shell.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/FakeGameServices.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/UserData.hpp"
#include "engine/render/Font.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiModule.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/content/Content.hpp"
#include "game/art/WorldArt.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Managers/LeaderboardManager.hpp"
#include "game/core/Managers/NotificationManager.hpp"
#include "game/core/UI/SettingsPanel.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "tests/support/Screenshot.hpp"
#include "tests/support/TestPaths.hpp"

using game::AudioManager;
using game::GameManager;

namespace {

// Boot hands this pair to the cipher on every start, so both sides of a Relaunch run under the
// same setting.
constexpr const char* kKey = "0123456789abcdef0123456789ABCDEF";
constexpr const char* kIv = "fedcba9876543210";

// A player's machine: a user folder, the save cipher, fake game services, the game's content.
class ScenesTest : public testsupport::ScreenshotTest {
 protected:
  // Made once in SetUp and kept through Relaunch, so files written by one run are there for the
  // next.
  std::filesystem::path dir;

  void SetUp() override {
    ScreenshotTest::SetUp();
    dir = testsupport::MakeTempDir("scenes");
    Boot();
  }
  void TearDown() override {
    ScreenshotTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  // Loads no scene: that waits for StartApp. Each call puts in new fake game services, so what a
  // test carries over a restart has to come from the folder.
  void Boot() {
    engine::UserData::SetFolder(dir);
    engine::PreferencesStore::Open(dir / "preferences.json");
    game::EncryptionHelper::Configure(kKey, kIv);
    engine::GameServices::SetInstance(std::make_unique<engine::FakeGameServices>());
    game::RegisterContent();
  }
  // A new process on the same user folder.
  void Relaunch() {
    // The world goes before the statics are reset, so components being destroyed still find them
    // as they were. The screen goes too: a test that wants pictures afterwards has to call
    // WithScreen again.
    world.reset();
    screen.reset();
    testsupport::ResetStatics();
    testsupport::ResetRenderStatics();
    world = std::make_unique<engine::World>();
    Boot();
  }
  // The pixel boxes in the screenshot tests count on this size. The UI module goes into the
  // current world, so a Relaunch drops it.
  void WithScreen() {
    UseScreen(1280, 720);
    engine::UiModule::Install(*world);
  }
  // A failed ASSERT here leaves only this helper; the calling test carries on.
  void StartApp() { ASSERT_TRUE(world->scenes().LoadSceneImmediate(game::kFirstScene)); }

  // Gives the first match, or null when no button has the name. Callers press the result
  // unchecked, so the name must exist in the scene loaded at that moment.
  engine::Button* Button(const std::string& name) {
    for (engine::Button* b : world->FindAll<engine::Button>())
      if (b->gameObject().name == name) return b;
    return nullptr;
  }
};

TEST_F(ScenesTest, FreshStartHidesTheScreenAppliesTheSaveAndPlaysHubMusic) {
  // Created before StartApp, so errors logged while the scene loads count in the check at the end.
  engine::LogCapture log;
  StartApp();
  GameManager* gm = GameManager::instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->IsLoadingScreenShowing());
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Hub");
  StepSeconds(0.5f);  // the cloud sign-in and read answer over a few frames
  EXPECT_TRUE(game::VoziDAZLoader::isVoziDAZInitialized);
  EXPECT_TRUE(game::VoziDAZ::loadedDataApplied);
  EXPECT_FALSE(gm->IsLoadingScreenShowing());
  EXPECT_TRUE(GameManager::firstLoadSequenceComplete);

  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->soundLibrary.size(), 15u);
  // Music comes in late: still silent 0.5 s after the start, playing by 0.5 + 2.1 = 2.6 s.
  EXPECT_FALSE(audio->musicAudioSource->isPlaying());
  StepSeconds(2.1f);
  ASSERT_TRUE(audio->musicAudioSource->isPlaying());
  EXPECT_EQ(audio->currentPlaylistType, "Hub");
  EXPECT_TRUE(audio->musicAudioSource->clip->name.starts_with("Hub_"));
  EXPECT_FLOAT_EQ(audio->musicAudioSource->volume, 0.4f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ScenesTest, BattleAndBackWithTheLoadingBar) {
  StartApp();
  StepSeconds(2.2f);
  GameManager* gm = GameManager::instance();
  // Straight to the battle scene, as the mode window's start does.
  gm->LoadBattleScene();
  EXPECT_TRUE(gm->IsLoadingScreenShowing());
  std::vector<std::string> texts;
  // The cap of 120 steps ends the loop if the transition never does. A text is kept only when it
  // differs from the last one, so 33%, 33%, 67% is stored as two entries.
  for (int i = 0; i < 120 && gm->isPerformingSceneTransition; ++i) {
    Step();
    if (texts.empty() || texts.back() != gm->loadingText->text) texts.push_back(gm->loadingText->text);
  }
  // One, two and three thirds, rounded to the nearest percent: 66.7 shows as 67.
  EXPECT_EQ(texts, (std::vector<std::string>{"Loading... 33%", "Loading... 67%", "Loading... 100%"}));
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Battle");
  EXPECT_FALSE(gm->IsLoadingScreenShowing());
  StepSeconds(3.2f);
  AudioManager* audio = AudioManager::Instance();
  EXPECT_EQ(audio->currentPlaylistType, "Battle");
  EXPECT_TRUE(audio->musicAudioSource->clip->name.starts_with("Battle_"));

  // One of each manager survives; the scene's own canvas is new.
  EXPECT_EQ(world->FindAll<GameManager>(true).size(), 1u);
  EXPECT_EQ(world->FindAll<AudioManager>(true).size(), 1u);
  EXPECT_EQ(world->FindAll<game::VoziDAZLoader>(true).size(), 1u);
  EXPECT_EQ(world->FindAll<game::LeaderboardManager>(true).size(), 1u);
  ASSERT_NE(game::NotificationManager::Instance(), nullptr);

  // This loads the scene the managers first appeared in, so a second GameManager left alive by the
  // reload would show in the count below.
  gm->LoadHubScene();
  StepSeconds(1.5f);
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Hub");
  EXPECT_FALSE(gm->isPerformingSceneTransition);
  EXPECT_EQ(world->FindAll<GameManager>(true).size(), 1u);
}

TEST_F(ScenesTest, SettingsWindowKeepsTheVolumesAcrossRestarts) {
  StartApp();
  StepSeconds(2.2f);
  game::SettingsPanel* panel = game::SettingsPanel::Instance();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsOpen());
  Button("SettingsButton")->Press();
  EXPECT_TRUE(panel->IsOpen());
  EXPECT_FLOAT_EQ(panel->soundSlider->value(), 0.45f);
  EXPECT_FLOAT_EQ(panel->musicSlider->value(), 0.4f);
  // Both new values differ from the 0.45 and 0.4 of a new folder, so the checks after the restart
  // can't pass on defaults.
  panel->soundSlider->SetValue(0.8f);
  panel->musicSlider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(AudioManager::Instance()->musicAudioSource->volume, 0.25f);
  panel->closeButton->Press();
  EXPECT_FALSE(panel->IsOpen());

  // Destroys the world that panel points into, so the panel and the audio manager are fetched
  // again below.
  Relaunch();
  StartApp();
  StepSeconds(2.2f);
  AudioManager* audio = AudioManager::Instance();
  EXPECT_FLOAT_EQ(audio->masterSfxVolume, 0.8f);
  EXPECT_FLOAT_EQ(audio->masterMusicVolume, 0.25f);
  EXPECT_FLOAT_EQ(audio->musicAudioSource->volume, 0.25f);
  EXPECT_FLOAT_EQ(game::SettingsPanel::Instance()->musicSlider->value(), 0.25f);
}

TEST_F(ScenesTest, MainMenuIsSilent) {
  StartApp();
  StepSeconds(2.2f);
  GameManager::instance()->LoadSceneAsync("MainMenu");
  StepSeconds(2.5f);
  EXPECT_EQ(world->scenes().ActiveSceneName(), "MainMenu");
  EXPECT_FALSE(AudioManager::Instance()->musicAudioSource->isPlaying());
  // Starts the trip back to Hub, which has to finish within 1.5 s of game time.
  Button("TravelButton")->Press();
  StepSeconds(1.5f);
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Hub");
}

// ---- what a player sees

bool Colourful(const testsupport::Pixels& p) {
  // Counts jumps between neighbouring samples, not different colours: two colours taking turns
  // score at each change. At 1280 by 720 the 16-pixel grid gives 80 x 45 = 3600 samples, of which
  // more than 200 must jump; a flat picture scores 0.
  int distinct = 0;
  engine::Color32 last = p.At(0, 0);
  for (int y = 0; y < p.height; y += 16)
    for (int x = 0; x < p.width; x += 16) {
      engine::Color32 c = p.At(x, y);
      if (!testsupport::Near(c, last, 24)) ++distinct;
      // Moves on even when the colours were near, so a gentle gradient never adds up to a jump. It
      // also carries over from the end of one row to the start of the next.
      last = c;
    }
  return distinct > 200;
}

// The screen is attached only for the frames that are looked at: drawing every frame is slow.
TEST_F(ScenesTest, LoadingScreenScreenshotAtStart) {
  // Attached before the start, unlike in the other screenshot tests, because the opening frame is
  // the one wanted.
  WithScreen();
  StartApp();
  testsupport::Pixels first = screen->Capture("scenes_loading_first_frame.png");
  ASSERT_FALSE(first.IsBlank());
  EXPECT_TRUE(Colourful(first));
  // The title's gold lettering sits in the top third.
  EXPECT_TRUE(first.AnyNear(300, 20, 680, 180, {0xd8, 0xa8, 0x48}, 40));
  EXPECT_EQ(GameManager::instance()->loadingText->text, "Loading...");
}

TEST_F(ScenesTest, LoadingScreenScreenshotOnTheWayToBattle) {
  StartApp();
  // Long enough for the start-up loading screen to go, so the one pictured below belongs to the
  // trip to Battle.
  StepSeconds(0.5f);
  WithScreen();
  GameManager::instance()->LoadBattleScene();
  Step(1);
  testsupport::Pixels loading = screen->Capture("scenes_loading_battle.png");
  // The first step of the trip shows 33%, as the test of the trip above records; 67% is one frame
  // further, the one Capture runs.
  EXPECT_EQ(GameManager::instance()->loadingText->text, "Loading... 67%");
  EXPECT_TRUE(GameManager::instance()->IsLoadingScreenShowing());
  EXPECT_TRUE(Colourful(loading));
  // The bar's gold fill reaches about two thirds of its 720-unit track.
  EXPECT_TRUE(loading.AnyNear(300, 650, 60, 30, {0xd8, 0xa8, 0x48}, 60));
}

TEST_F(ScenesTest, HubShellScreenshot) {
  StartApp();
  StepSeconds(0.5f);
  WithScreen();
  testsupport::Pixels hub = screen->Capture("scenes_hub.png");
  EXPECT_FALSE(GameManager::instance()->IsLoadingScreenShowing());
  EXPECT_TRUE(Colourful(hub));
  // Grass across the town; the settings button covers the top right corner.
  EXPECT_GT(hub.CountNear({106, 168, 70}, 24), 1280 * 720 / 8);
  // The box spans x 1100 to 1260 and y 20 to 68; no grass colour in it means the button is drawn
  // over the ground.
  EXPECT_FALSE(hub.AnyNear(1100, 20, 160, 48, {106, 168, 70}, 16));

  Button("SettingsButton")->Press();
  screen->Capture("scenes_hub_settings.png");
  // The settings window is still open here, so the picture shows the toast together with it.
  // Neither of these last two pictures is checked by pixel.
  game::NotificationManager::Instance()->ShowNotification("A sword must be equipped to use a shield!");
  screen->Capture("scenes_hub_toast.png");
}

TEST_F(ScenesTest, BattleShellScreenshot) {
  StartApp();
  StepSeconds(0.5f);
  GameManager::instance()->LoadBattleScene();
  StepSeconds(1.0f);
  // Stops the test before it takes a picture of the wrong scene.
  ASSERT_EQ(world->scenes().ActiveSceneName(), "Battle");
  WithScreen();
  testsupport::Pixels battle = screen->Capture("scenes_battle.png");
  EXPECT_TRUE(Colourful(battle));
}

}  // namespace
