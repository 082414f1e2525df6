// The meteor, the poison trap and the ballistae as the software renderer draws them on the forest
// clearing: two turrets beside the hero shooting, an armed trap, a poisoned skeleton and a meteor
// falling on another (meteor_trap_ballista.png), then the meteor's blast (meteor_blast.png).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Camera.hpp"
#include "game/characters/Abilities/BallistaController.hpp"
#include "game/characters/Abilities/IAbility.hpp"
#include "game/characters/Abilities/MeteorController.hpp"
#include "game/characters/Abilities/PoisonDebuff.hpp"
#include "game/characters/Abilities/PoisonTrapController.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/content/HeroTemplates.hpp"
#include "game/content/MeteorTrapBallistaTemplates.hpp"
#include "game/enemies/MobController.hpp"
#include "tests/game/characters/BattleScreenshotFixture.hpp"
#include "tests/support/Clearing.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::Pixels;

// Stages a small battle and judges it by the pixels the renderer produces. A reference frame is
// captured before the abilities act, and a later capture is compared with it in boxes around world
// points projected to the screen. Changed tells whether something new was drawn at a spot, Fiery
// whether what is there has the colour of fire. The order matters: hero and skeletons, reference
// frame, abilities, the shot with the meteor in the air, the wait until it is gone, then the shot
// of the blast.
class MeteorTrapBallistaScreenshotTest : public screenshottest::BattleScreenshotTest {
 protected:
  // Set in the constructor, so both values are in place before the test body makes its first
  // skeleton.
  MeteorTrapBallistaScreenshotTest() {
    skeletonHP = 100000;
    skeletonsStandStill = true;
  }
  // Share of the pixels in a screen box around `centre` that differ from the same pixels of `before`.
  static float Changed(const Pixels& before, const Pixels& after, Vector3 centre, int half) {
    int changed = 0, n = 0;
    for (int y = static_cast<int>(centre.y) - half; y < static_cast<int>(centre.y) + half; ++y)
      for (int x = static_cast<int>(centre.x) - half; x < static_cast<int>(centre.x) + half; ++x) {
        // Pixels beyond the screen edge are left out of the total too, so the share is of the
        // visible part of the box.
        if (x < 0 || y < 0 || x >= after.width || y >= after.height) continue;
        engine::Color32 a = before.At(x, y), b = after.At(x, y);
        ++n;
        // The three channel differences are summed and alpha is ignored: 20 on each channel gives
        // 60 and does not count, 21 on each gives 63 and does.
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++changed;
      }
    // A box wholly off screen gives 0 rather than a division by zero, so the checks for a minimum
    // share fail there.
    return n ? static_cast<float>(changed) / static_cast<float>(n) : 0;
  }
  // Share of pixels in a box whose red clearly beats blue and is bright (fire).
  static float Fiery(const Pixels& p, Vector3 centre, int half) {
    int fiery = 0, n = 0;
    for (int y = static_cast<int>(centre.y) - half; y < static_cast<int>(centre.y) + half; ++y)
      for (int x = static_cast<int>(centre.x) - half; x < static_cast<int>(centre.x) + half; ++x) {
        if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
        engine::Color32 c = p.At(x, y);
        ++n;
        // Brightness alone is not enough: white (255, 255, 255) fails because red does not exceed
        // blue, while (200, 120, 40) passes. Green is not looked at.
        if (c.r > 180 && c.r > c.b + 80) ++fiery;
      }
    return n ? static_cast<float>(fiery) / static_cast<float>(n) : 0;
  }
};

TEST_F(MeteorTrapBallistaScreenshotTest, TurretsTrapPoisonAndAFallingMeteorThenTheBlast) {
  engine::Camera* camera = AddMainCamera({15, 9}, 5.0f);
  testsupport::BuildClearing(*world);
  GameObject* heroObject = game::HeroTemplates::SpawnHero(*world, {11, 8, 0.08f});
  ASSERT_NE(heroObject, nullptr);
  auto* hero = heroObject->GetComponent<game::CharacterControls>();
  game::MobController* poisoned = Skeleton({16, 8.5f, 0.085f});
  game::MobController* struck = Skeleton({20.5f, 7, 0.07f});
  ASSERT_TRUE(poisoned && struck);
  world->StepFrames(2);
  hero->currentWeaponDamage = 1;
  // Hero and skeletons already stand in this frame, so they do not count as new things at the
  // turret and trap spots.
  const Pixels before = screen->Capture({}, 1);

  hero->GetAbility(12)->Activate(*hero);
  ASSERT_EQ(world->FindAll<game::BallistaController>().size(), 2u);
  GameObject* trap = world->Instantiate(game::MeteorTrapBallistaTemplates::Trap, {13.5f, 6, 0});
  trap->GetComponent<game::PoisonTrapController>()->Initialize(hero, 1, 0, 5);
  poisoned->gameObject().AddComponent<game::PoisonDebuff>()->ApplyPoison(
      poisoned, 9, 9, game::MeteorTrapBallistaTemplates::PoisonDebuffEffect, heroObject);
  hero->LockTarget(&struck->gameObject());
  hero->GetAbility(15)->Activate(*hero);
  hero->UnlockTarget();  // the hero would walk to a locked target
  auto* meteor = world->FindFirst<game::MeteorController>();
  ASSERT_NE(meteor, nullptr);
  // Puts the meteor 4.5 above the struck skeleton, in the same column.
  meteor->transform().SetPosition({20.5f, 11.5f, 0});

  Pixels shot = screen->Capture("meteor_trap_ballista.png", 20);
  ASSERT_FALSE(shot.IsBlank());
  EXPECT_TRUE(trap->GetComponent<game::PoisonTrapController>()->isArmed);
  EXPECT_GT(Changed(before, shot, camera->WorldToScreenPoint({9.5f, 8.8f, 0}), 14), 0.2f) << "left turret";
  EXPECT_GT(Changed(before, shot, camera->WorldToScreenPoint({12.5f, 8.8f, 0}), 14), 0.2f) << "right turret";
  EXPECT_GT(Changed(before, shot, camera->WorldToScreenPoint({13.5f, 6, 0}), 8), 0.2f) << "trap";
  // Reads the position after the capture, because the meteor has moved on since it was placed.
  EXPECT_GT(Fiery(shot, camera->WorldToScreenPoint(meteor->transform().position()), 16), 0.1f) << "meteor";

  // The limit of 120 frames makes a meteor that never lands fail the next assertion instead of
  // hanging the test. Once the loop has ended that way, the meteor pointer must not be used.
  for (int frame = 0; frame < 120 && world->FindFirst<game::MeteorController>(); ++frame) Step();
  ASSERT_EQ(world->FindFirst<game::MeteorController>(), nullptr);
  Pixels blast = screen->Capture("meteor_blast.png", 6);
  EXPECT_GT(Fiery(blast, camera->WorldToScreenPoint({20.5f, 7.3f, 0}), 40), 0.1f) << "blast";
  EXPECT_LT(struck->hp, struck->maxHP);
}

}  // namespace
