// The battle HUD: clear progress, level and experience, the level-up toast, the talent badge and
// the HUD's life across scene loads.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Vault.hpp"
#include "tests/game/characters/HudFixture.hpp"

namespace {

using namespace engine;
using game::CanvasScript;
using game::HudLayout;

using HudCanvasTest = hudtest::HudTest;

// Drives the battle HUD through its public calls and reads back the texts, bars and active flags
// it sets. Progress, level and toast change when their methods are called, while the talent badge
// follows the Vault and needs a frame to catch up. The toast runs as a coroutine, so its tests
// step time and compare the alpha at chosen moments. One HUD is shared through
// CanvasScript::instance(), outlives scene loads and wins over later copies.
TEST_F(HudCanvasTest, StartsWithProgressPickupAndToastHidden) {
  EXPECT_EQ(CanvasScript::instance(), hud);
  EXPECT_FALSE(hud->sliderProgressObject->activeSelf());
  EXPECT_FALSE(hud->IsPickupUIVisible());
  EXPECT_FALSE(hud->levelUpPanel->activeSelf());
}

TEST_F(HudCanvasTest, ProgressShowsKillsOutOfEnemiesAsWholePercent) {
  hud->InitializeSliderProgress(9);
  EXPECT_TRUE(hud->sliderProgressObject->activeSelf());
  EXPECT_EQ(hud->dungeonProgressText->text, "0%");
  EXPECT_FLOAT_EQ(hud->dungeonProgressSlider->maxValue, 9);

  // The percentage is rounded to the nearest whole number: 7 / 9 = 77.8 gives 78%, 1 / 9 = 11.1
  // gives 11%. Kills are held between 0 and the total, and the slider counts kills, not percent.
  const struct {
    int kills;
    const char* text;
    float value;
  } cases[] = {{7, "78%", 7}, {12, "100%", 9}, {-3, "0%", 0}, {1, "11%", 1}};
  for (const auto& c : cases) {
    hud->UpdateSliderProgress(c.kills, 9);
    EXPECT_EQ(hud->dungeonProgressText->text, c.text) << c.kills << " kills";
    EXPECT_FLOAT_EQ(hud->dungeonProgressSlider->value(), c.value) << c.kills << " kills";
  }
}

TEST_F(HudCanvasTest, ProgressWithoutEnemiesHidesAndIgnoresUpdates) {
  hud->InitializeSliderProgress(9);
  hud->UpdateSliderProgress(3, 9);
  hud->InitializeSliderProgress(0);
  EXPECT_FALSE(hud->sliderProgressObject->activeSelf());
  // A total of 0 can't be divided by, so the update is dropped and the text keeps 3 / 9 = 33%.
  hud->UpdateSliderProgress(5, 0);
  EXPECT_EQ(hud->dungeonProgressText->text, "33%") << "an update without a total changes nothing";

  hud->SetSliderProgressActive(true);
  EXPECT_TRUE(hud->sliderProgressObject->activeSelf());
  hud->SetSliderProgressActive(false);
  EXPECT_FALSE(hud->sliderProgressObject->activeSelf());
}

TEST_F(HudCanvasTest, LevelDisplayRoundsExperienceDown) {
  // Only the text drops the fraction; the bar is filled from the exact 45.9 / 100.
  hud->UpdateLevelDisplay(4, 45.9f, 100);
  EXPECT_EQ(hud->levelText->text, "4");
  EXPECT_EQ(hud->experienceText->text, "45/100");
  EXPECT_NEAR(hud->experienceBar->fillAmount, 0.459f, 1e-5f);

  // The text may show more experience than the threshold, 250 over 182.6, but the fill stops at 1.
  hud->UpdateLevelDisplay(5, 250, 182.6f);
  EXPECT_EQ(hud->experienceText->text, "250/182");
  EXPECT_FLOAT_EQ(hud->experienceBar->fillAmount, 1) << "clamped";

  hud->UpdateLevelDisplay(5, 10, 0);
  EXPECT_FLOAT_EQ(hud->experienceBar->fillAmount, 0) << "no threshold fills nothing";
}

TEST_F(HudCanvasTest, LevelUpToastFadesInHoldsAndFadesOut) {
  hud->ShowLevelUpNotification();
  EXPECT_TRUE(hud->levelUpPanel->activeSelf());
  EXPECT_FLOAT_EQ(hud->levelUpCanvasGroup->alpha, 0);
  // Alpha is half way after 0.25 s, so the fade-in takes about 0.5 s; the tolerance allows for
  // frame steps.
  StepSeconds(0.25f);
  EXPECT_NEAR(hud->levelUpCanvasGroup->alpha, 0.5f, 0.04f);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(hud->levelUpCanvasGroup->alpha, 1);
  StepSeconds(1.5f);  // 2.25 s: fading out
  EXPECT_GT(hud->levelUpCanvasGroup->alpha, 0.2f);
  EXPECT_LT(hud->levelUpCanvasGroup->alpha, 0.8f);
  // 2.6 s in total, after which the panel, the alpha and the coroutine handle must all be back at
  // rest.
  StepSeconds(0.35f);  // past 2.5 s
  EXPECT_FALSE(hud->levelUpPanel->activeSelf());
  EXPECT_FLOAT_EQ(hud->levelUpCanvasGroup->alpha, 0);
  EXPECT_FALSE(hud->levelUpCoroutine.IsRunning());
}

TEST_F(HudCanvasTest, LevelUpDuringToastStartsOverFromTheFadeIn) {
  hud->ShowLevelUpNotification();
  StepSeconds(1.8f);
  ASSERT_FLOAT_EQ(hud->levelUpCanvasGroup->alpha, 1);
  hud->ShowLevelUpNotification();
  EXPECT_FLOAT_EQ(hud->levelUpCanvasGroup->alpha, 0);
  // This is 4.0 s after the first call. The restarted toast lasts until 1.8 + 2.5 = 4.3 s, so it
  // is still up here and gone after another 0.4 s.
  StepSeconds(2.2f);  // the first toast would have ended at 2.5 s
  EXPECT_TRUE(hud->levelUpPanel->activeSelf());
  StepSeconds(0.4f);
  EXPECT_FALSE(hud->levelUpPanel->activeSelf());
}

TEST_F(HudCanvasTest, TalentBadgeShowsUnspentPointsOnly) {
  game::Vault::talentPoints = 0;
  Step();
  EXPECT_FALSE(hud->talentObj->activeSelf());
  game::Vault::talentPoints = 3;
  Step();
  EXPECT_TRUE(hud->talentObj->activeSelf());
  EXPECT_EQ(hud->textTalent->text, "3");
  // A negative count hides the badge just as 0 does.
  game::Vault::talentPoints = -2;
  Step();
  EXPECT_FALSE(hud->talentObj->activeSelf());
}

TEST_F(HudCanvasTest, OneHudSurvivesSceneLoadsAndASecondRemovesItself) {
  SceneManager::Register("Hub", [](World& w) { w.CreateObject("HubGround"); });
  world->scenes().LoadSceneImmediate("Hub");
  Step();
  ASSERT_EQ(CanvasScript::instance(), hud);
  EXPECT_NE(world->Find(HudLayout::RootName), nullptr);

  EXPECT_EQ(HudLayout::Build(*world), hud) << "a later request gets the live HUD";

  // A scene that carries its own copy of the HUD object: the copy goes, the first stays.
  GameObject* copy = world->CreateObject("SecondHud");
  // Kept inactive while the component is added, so the duplicate check meets a complete object on
  // activation.
  copy->SetActive(false);
  // This component goes away with its object during the Step below, so the pointer must not be
  // followed after that.
  auto* second = copy->AddComponent<CanvasScript>();
  copy->SetActive(true);
  Step();
  EXPECT_EQ(CanvasScript::instance(), hud);
  EXPECT_EQ(world->Find("SecondHud"), nullptr);
  (void)second;
}

}  // namespace
