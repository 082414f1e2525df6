// The skill buttons as the software renderer draws them over the forest clearing, the shield bash
// cooling down (darkened radial overlay and its countdown). The PNG is left in the test artefacts
// (abilities_buttons_cooldown.png).
#include <gtest/gtest.h>

#include "engine/render/Font.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiModule.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/characters/Abilities/AbilityUIManager.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/UI/SkillButtonsLayout.hpp"
#include "game/content/HeroTemplates.hpp"
#include "game/content/SceneCanvas.hpp"
#include "tests/support/Clearing.hpp"
#include "tests/support/GameScreenshot.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using namespace engine;
using testsupport::Pixels;

class AbilityScreenshotTest : public testsupport::ScreenshotTest {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    UiSkin::Reset();
    Font::Reset();
    game::AbilityUIManager::Reset();
    UseScreen(1280, 720);
    UiModule::Install(*world);
  }
  void TearDown() override {
    game::AbilityUIManager::Reset();
    ScreenshotTest::TearDown();
    Font::Reset();
    UiSkin::Reset();
  }
};

float Brightness(const Pixels& p, Rect r) {
  return p.MeanBrightness(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                          static_cast<int>(r.height));
}

TEST_F(AbilityScreenshotTest, SkillButtonsWithOneCoolingDown) {
  AddMainCamera({15, 9}, 5.625f);
  testsupport::BuildClearing(*world);
  Canvas* canvas = game::SceneCanvas::Build(*world, {});
  ASSERT_NE(canvas, nullptr);
  game::HeroTemplates::Register();
  GameObject* heroObject = game::HeroTemplates::SpawnHero(*world, {15, 8, 0});
  ASSERT_NE(heroObject, nullptr);
  auto* hero = heroObject->GetComponent<game::CharacterControls>();
  ASSERT_NE(hero, nullptr);

  game::AbilityUIManager* manager = game::SkillButtonsLayout::Build(*world);  // the battle's own buttons

  const char* icons[] = {"Whirlwind", "FireWall", "AreaRoots", "Shield", "ShieldBash", "Spikes"};
  const int indices[] = {1, 2, 3, 4, 5, 6};
  hero->availableAbilities.clear();
  for (int i = 0; i < 6; ++i) {
    game::AbilityData data;
    data.abilityName = icons[i];
    data.abilityIndex = indices[i];
    data.icon = std::string("icons/Icons/Abilities/") + icons[i];
    data.cooldownTime = 8;
    hero->availableAbilities.push_back(data);
  }
  hero->currentWeaponType = game::WeaponType::Sword;
  manager->AssignPlayer(hero);
  ASSERT_EQ(hero->abilityButtonIndices, (std::vector<int>{1, 2, 3, 4, 5, 6}));

  hero->SetAbilityCooldown(5);
  StepSeconds(2.5f);  // 5.5 s of 8 left: "6", about two thirds dark
  EXPECT_EQ(hero->cooldownTexts[4]->text, "6");
  Pixels shot = screen->Capture("abilities_buttons_cooldown.png", 1);
  ASSERT_FALSE(shot.IsBlank());

  auto buttonRect = [&](int slot) { return testsupport::SkillSlotRect(slot, canvas->scaleFactor(), 1280, 720); };
  // The cooling button is clearly darker than its neighbours.
  EXPECT_LT(Brightness(shot, buttonRect(4)), Brightness(shot, buttonRect(3)) * 0.8f);
  EXPECT_LT(Brightness(shot, buttonRect(4)), Brightness(shot, buttonRect(5)) * 0.8f);

  // The radial fill starts at the top and runs clockwise: with about 0.69 left, the upper-left
  // quarter is the part already uncovered, so it is brighter than the lower-right one.
  Rect r = buttonRect(4);
  Rect upperLeft{r.x + 4, r.y + 4, r.width / 2 - 8, r.height / 2 - 8};
  Rect lowerRight{r.x + r.width / 2 + 4, r.y + r.height / 2 + 4, r.width / 2 - 8, r.height / 2 - 8};
  EXPECT_GT(Brightness(shot, upperLeft), Brightness(shot, lowerRight) * 1.2f)
      << Brightness(shot, upperLeft) << " vs " << Brightness(shot, lowerRight);
}

}  // namespace
