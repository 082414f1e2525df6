// The hero as the player sees it in the real Battle scene, loaded the way the game loads it: the
// hero from its template with its health bar and number, the HUD with the level, experience and
// the movement stick, and the hero taking a hit and showing the number. The PNGs are left in the
// test artefacts (hero_battle.png, hero_battle_hit.png).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Format.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/platform/FakeGameServices.hpp"
#include "engine/render/Camera.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/UserData.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiModule.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/Player/JoysctickDirection.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/content/Content.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "tests/support/GameScreenshot.hpp"
#include "tests/support/Screenshot.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using testsupport::Pixels;

class HeroScreenshotTest : public testsupport::GameScreenshotTest {
 protected:
  HeroScreenshotTest() : GameScreenshotTest("hero_screens") {}
  // Pixels of a screen rectangle that differ between two frames.
  static int Changed(const Pixels& a, const Pixels& b, engine::Rect r) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(a.height, static_cast<int>(r.y + r.height)); ++y)
      for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(a.width, static_cast<int>(r.x + r.width)); ++x)
        if (!testsupport::Near(a.At(x, y), b.At(x, y), 4)) ++n;
    return n;
  }
};

TEST_F(HeroScreenshotTest, TheHeroInTheBattleScene) {
  ASSERT_TRUE(world->scenes().LoadSceneImmediate("Battle"));
  StepSeconds(0.5f);
  engine::GameObject* heroObject = world->FindWithTag("Player");
  ASSERT_NE(heroObject, nullptr);
  auto* hero = heroObject->GetComponent<game::CharacterControls>();
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(hero->healthBar) << "the hero gets its bar even when the scene's canvas comes after it";
  ASSERT_TRUE(hero->textHealth);
  const std::string full = engine::FormatNumber(hero->maxHP, "#");
  EXPECT_EQ(hero->textHealth->text, full + "/" + full);
  ASSERT_NE(game::CanvasScript::instance(), nullptr);
  auto* stick = world->FindFirst<game::JoysctickDirection>();
  ASSERT_NE(stick, nullptr);

  Pixels shot = screen->Capture("hero_battle.png", 2);
  ASSERT_FALSE(shot.IsBlank());
  engine::Vector3 feet = engine::Camera::main()->WorldToScreenPoint(heroObject->transform().position());
  engine::Rect bar = engine::RectTransform::Of(*hero->healthBar).ScreenRect();
  EXPECT_LT(bar.y + bar.height, feet.y) << "the bar floats above the hero";

  // The hero, its bar and the stick each change the picture where they are.
  heroObject->SetActive(false);
  Pixels withoutHero = screen->Render();
  heroObject->SetActive(true);
  EXPECT_GT(Changed(shot, withoutHero, {feet.x - 32, feet.y - 64, 64, 64}), 150) << "the hero's body";
  hero->healthBar->SetActive(false);
  Pixels withoutBar = screen->Render();
  hero->healthBar->SetActive(true);
  EXPECT_GT(Changed(shot, withoutBar, bar), 60) << "the health bar";
  stick->gameObject().SetActive(false);
  Pixels withoutStick = screen->Render();
  stick->gameObject().SetActive(true);
  EXPECT_GT(Changed(shot, withoutStick, stick->background->ScreenRect()), 200) << "the joystick";

  hero->currentBlockChance = 0;
  hero->dodgeChance = 0;
  hero->TakeDamage(37, nullptr, false);
  Pixels hit = screen->Capture("hero_battle_hit.png", 6);
  EXPECT_EQ(hero->textHealth->text, engine::FormatNumber(hero->maxHP - 37, "#") + "/" + full);
  EXPECT_GT(Changed(hit, shot, {feet.x - 60, feet.y - 140, 120, 110}), 30) << "the damage number over the head";
}

}  // namespace
