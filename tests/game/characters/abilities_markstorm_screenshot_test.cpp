// The movement, mark, buff and storm effects as the software renderer draws them on the forest
// clearing: the hero dashing at a skeleton inside its lightning storm, a marked skeleton, a
// buffed one, and a teleport's flight glow and landing blast (movement_mark_storm_effects.png in
// the artefacts).
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "game/characters/Abilities/DashAbility.hpp"
#include "game/characters/Abilities/HunterMarkAbility.hpp"
#include "game/characters/Abilities/LightningStormAbility.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/content/AbilityEffectTemplates.hpp"
#include "game/content/HeroTemplates.hpp"
#include "game/enemies/MobController.hpp"
#include "tests/game/characters/BattleScreenshotFixture.hpp"
#include "tests/support/Clearing.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

class MarkStormScreenshotTest : public screenshottest::BattleScreenshotTest {
 protected:
  MarkStormScreenshotTest() { skeletonHP = 100000; }
  // Share of pixels in a screen box for which `test` holds.
  template <class F>
  static float Share(const testsupport::Pixels& p, Vector3 screenCentre, int half, F test) {
    int hits = 0, n = 0;
    for (int y = static_cast<int>(screenCentre.y) - half; y < static_cast<int>(screenCentre.y) + half; ++y)
      for (int x = static_cast<int>(screenCentre.x) - half; x < static_cast<int>(screenCentre.x) + half; ++x) {
        if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
        ++n;
        if (test(p.At(x, y))) ++hits;
      }
    return n ? static_cast<float>(hits) / static_cast<float>(n) : 0;
  }
};

TEST_F(MarkStormScreenshotTest, DashInsideTheStormAMarkABuffAndATeleport) {
  engine::Camera* camera = AddMainCamera({15, 9}, 5.0f);
  testsupport::BuildClearing(*world);
  GameObject* heroObject = game::HeroTemplates::SpawnHero(*world, {10, 8, 0.08f});
  ASSERT_NE(heroObject, nullptr);
  auto* hero = heroObject->GetComponent<game::CharacterControls>();
  hero->dashSpeed = 0.5f;  // copied when the abilities are built: a slow dash to keep it in frame
  game::MobController* charged = Skeleton({16, 8, 0.08f});
  game::MobController* marked = Skeleton({13.5f, 11.5f, 0.115f});
  game::MobController* buffed = Skeleton({19.5f, 5.5f, 0.055f});
  ASSERT_TRUE(charged && marked && buffed);
  world->StepFrames(2);
  hero->currentWeaponDamage = 1;

  hero->lockedTarget = &marked->gameObject();
  hero->GetAbility(game::HunterMarkAbility::Index)->Activate(*hero);
  hero->lockedTarget = &charged->gameObject();
  hero->GetAbility(game::DashAbility::Index)->Activate(*hero);
  hero->GetAbility(game::LightningStormAbility::Index)->Activate(*hero);
  hero->CreateBuffIndicatorOnTarget(&buffed->gameObject());
  // A strike kept where the test can find it, and a teleport seen from both ends.
  const Vector3 strikeAt{12.5f, 6.0f, -0.5f};
  ASSERT_NE(world->Instantiate(game::AbilityEffectTemplates::Lightning, strikeAt), nullptr);
  const Vector3 glowAt{8.0f, 11.5f, -0.3f};
  const Vector3 blastAt{21.5f, 11.0f, -0.3f};
  ASSERT_NE(world->Instantiate(game::AbilityEffectTemplates::TeleportEnergy, glowAt), nullptr);
  ASSERT_NE(world->Instantiate(game::AbilityEffectTemplates::TeleportExplosion, blastAt), nullptr);

  testsupport::Pixels shot = screen->Capture("movement_mark_storm_effects.png", 4);
  ASSERT_FALSE(shot.IsBlank());
  EXPECT_TRUE(hero->isAbilityDashing);
  EXPECT_FLOAT_EQ(marked->GetDamageAmplificationMultiplier(), 1.25f);

  // The mark's red reticle sits on the marked skeleton's head.
  const Vector3 reticle = marked->headPoint->transform().position() - Vector3{0, 0.35f, 0};
  EXPECT_GT(Share(shot, camera->WorldToScreenPoint(reticle), 16,
                  [](engine::Color32 c) { return c.r > c.g + 60 && c.r > c.b + 60; }),
            0.02f);
  auto bright = [](engine::Color32 c) { return c.r + c.g + c.b > 600; };
  // The strike is a bright bolt standing on its impact point.
  EXPECT_GT(Share(shot, camera->WorldToScreenPoint({strikeAt.x, strikeAt.y + 1.5f, 0}), 12, bright), 0.05f);
  // The teleport's glow and blast light up the grass they sit on.
  EXPECT_GT(Share(shot, camera->WorldToScreenPoint({blastAt.x, blastAt.y + 0.3f, 0}), 30,
                  [](engine::Color32 c) { return c.r + c.g + c.b > 450; }),
            0.05f);
  EXPECT_GT(Share(shot, camera->WorldToScreenPoint({glowAt.x, glowAt.y + 0.35f, 0}), 24,
                  [](engine::Color32 c) { return c.b > c.g + 20 || c.r + c.g + c.b > 500; }),
            0.05f);
}

}  // namespace
