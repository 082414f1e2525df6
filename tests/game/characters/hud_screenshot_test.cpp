// The battle HUD as the software renderer draws it over the forest clearing, with the hero and its
// health bar, a training dummy, the level badge and experience bar, the talent badge, the clear
// progress, the pickup button and the movement stick pushed up and to the right. The PNGs are
// left in the test artefacts (hud_battle.png, hud_battle_levelup.png).
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiModule.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/characters/Player/JoysctickDirection.hpp"
#include "game/characters/Player/PlayerInteraction.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/characters/UI/HudLayout.hpp"
#include "game/content/HeroTemplates.hpp"
#include "game/content/SceneCanvas.hpp"
#include "game/core/Vault.hpp"
#include "tests/game/characters/HudFixture.hpp"
#include "tests/support/Clearing.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using namespace engine;
using testsupport::Pixels;

class HudScreenshotTest : public testsupport::ScreenshotTest {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    Input::Reset();
    UiSkin::Reset();
    Font::Reset();
    UseScreen(1280, 720);
    UiModule::Install(*world);
  }
  void TearDown() override {
    ScreenshotTest::TearDown();
    Font::Reset();
    UiSkin::Reset();
    Input::Reset();
  }

  // Pixels of the rectangle (screen pixels) that differ between two frames.
  static int Changed(const Pixels& a, const Pixels& b, Rect r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (!testsupport::Near(a.At(x, y), b.At(x, y), 4)) ++n;
    return n;
  }
};

TEST_F(HudScreenshotTest, BattleHudOverTheClearing) {
  AddMainCamera({15, 9}, 5.625f);
  testsupport::BuildClearing(*world);
  game::SceneCanvas::Build(*world, {});
  game::HeroTemplates::Register();
  GameObject* hero = game::HeroTemplates::SpawnHero(*world, {13, 8, 0});
  game::HeroTemplates::SpawnTrainingDummy(*world, {17, 9, 0});

  game::CanvasScript* hud = game::HudLayout::Build(*world);
  ASSERT_NE(hud, nullptr);
  game::Vault::talentPoints = 3;
  hud->UpdateLevelDisplay(7, 120, 182);
  hud->InitializeSliderProgress(9);
  hud->UpdateSliderProgress(7, 9);

  game::ItemData sword;
  sword.itemID = "LongSword";
  sword.itemIcon = TextureCache::LoadSprite("icons/Icons/Items/LongSword.png");
  auto* ground = world->CreateObject("GroundSword")->AddComponent<hudtest::FakePickup>();
  ground->item = &sword;
  game::PlayerInteraction::Instance()->RegisterInteractable(ground);

  auto* stick = world->FindFirst<game::JoysctickDirection>();
  ASSERT_NE(stick, nullptr);
  Step();
  const Vector2 centre = stick->background->ScreenRect().Center();
  InputEvent press;
  press.type = InputEventType::PointerDown;
  press.x = centre.x + 60;
  press.y = centre.y - 60;
  Input::Feed(press);

  Pixels shot = screen->Capture("hud_battle.png", 2);
  ASSERT_FALSE(shot.IsBlank());
  EXPECT_GT(stick->GetDirection().x, 0.5f);
  EXPECT_GT(stick->GetDirection().y, 0.5f) << "pushed up and right";
  hud->gameObject().SetActive(false);
  Pixels bare = screen->Render();
  hud->gameObject().SetActive(true);

  // Every HUD piece changed the picture where it sits.
  const struct {
    const char* what;
    Rect where;
  } pieces[] = {
      {"level badge", {16, 12, 72, 72}},         {"experience bar", {100, 38, 290, 20}},
      {"progress bar", {480, 18, 320, 20}},      {"progress text", {810, 16, 60, 24}},
      {"pickup button", {1150, 390, 80, 80}},    {"joystick", {60, 440, 220, 220}},
  };
  for (const auto& p : pieces) EXPECT_GT(Changed(shot, bare, p.where), 40) << p.what;
  if (hero) {
    EXPECT_TRUE(hero->activeInHierarchy());
  }

  hud->ShowLevelUpNotification();
  Pixels toast = screen->Capture("hud_battle_levelup.png", 60);
  EXPECT_GT(Changed(toast, shot, {460, 110, 360, 64}), 200) << "the level-up toast";
}

}  // namespace
