// The bow and frost effects as the software renderer draws them on the forest clearing: a frost orb
// with its aura slowing two skeletons and shards on their way, a frozen skeleton with its ice mark
// and the freeze burst, and a ricochet arrow in flight (bow_frost_effects.png in the artefacts).
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Abilities/FrostOrbController.hpp"
#include "game/characters/Abilities/FrostShardProjectile.hpp"
#include "game/characters/Abilities/LeapShotAbility.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/content/HeroTemplates.hpp"
#include "game/enemies/MobController.hpp"
#include "tests/game/characters/BattleScreenshotFixture.hpp"
#include "tests/support/Clearing.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

class BowFrostScreenshotTest : public screenshottest::BattleScreenshotTest {
 protected:
  // Share of pixels in a screen box that are icy blue (blue clearly above red).
  static float IcyShare(const testsupport::Pixels& p, engine::Vector3 screenCentre, int half) {
    int icy = 0, n = 0;
    for (int y = static_cast<int>(screenCentre.y) - half; y < static_cast<int>(screenCentre.y) + half; ++y)
      for (int x = static_cast<int>(screenCentre.x) - half; x < static_cast<int>(screenCentre.x) + half; ++x) {
        if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
        engine::Color32 c = p.At(x, y);
        ++n;
        if (c.b > c.r + 40 && c.b > 120) ++icy;
      }
    return n ? static_cast<float>(icy) / static_cast<float>(n) : 0;
  }
};

TEST_F(BowFrostScreenshotTest, OrbAuraShardsFreezeAndRicochetArrow) {
  engine::Camera* camera = AddMainCamera({15, 9}, 5.0f);
  testsupport::BuildClearing(*world);
  GameObject* heroObject = game::HeroTemplates::SpawnHero(*world, {9, 8, 0.08f});
  ASSERT_NE(heroObject, nullptr);
  auto* hero = heroObject->GetComponent<game::CharacterControls>();
  game::MobController* slowedA = Skeleton({13.5f, 10.5f, 0.105f});
  game::MobController* slowedB = Skeleton({14.5f, 6.5f, 0.065f});
  game::MobController* frozen = Skeleton({20.5f, 8.5f, 0.085f});
  ASSERT_TRUE(slowedA && slowedB && frozen);
  world->StepFrames(2);
  hero->currentWeaponType = game::WeaponType::Bow;
  hero->currentWeaponDamage = 1;
  for (game::MobController* mob : {slowedA, slowedB, frozen}) mob->maxHP = mob->hp = 1000;

  hero->GetAbility(14)->Activate(*hero);
  auto* orb = world->FindFirst<game::FrostOrbController>();
  ASSERT_NE(orb, nullptr);
  orb->transform().SetPosition({13, 8.5f, 0});
  orb->speed = 0;
  auto* leap = dynamic_cast<game::LeapShotAbility*>(hero->GetAbility(9));
  ASSERT_NE(leap, nullptr);
  leap->FreezeStrike({20.5f, 8.6f, 0});
  GameObject* arrow = world->Instantiate("Prefabs/Effects/RicochetArrow", {17, 4.5f, 0});
  ASSERT_NE(arrow, nullptr);
  arrow->GetComponent<game::ProjectileController>()->target = {30, 4.5f, 0};
  arrow->GetComponent<game::ProjectileController>()->speed = 0;

  testsupport::Pixels shot = screen->Capture("bow_frost_effects.png", 8);
  ASSERT_FALSE(shot.IsBlank());
  EXPECT_TRUE(slowedA->isSlowed);
  EXPECT_TRUE(slowedB->isSlowed);
  EXPECT_TRUE(frozen->isSlowed);
  EXPECT_FALSE(world->FindAll<game::FrostShardProjectile>().empty()) << "a volley on its way";
  // The aura tints the ground around the orb; the freeze burst covers the frozen skeleton.
  const float grass = IcyShare(shot, camera->WorldToScreenPoint({24, 4, 0}), 40);
  EXPECT_LT(grass, 0.02f);
  EXPECT_GT(IcyShare(shot, camera->WorldToScreenPoint({13, 8.5f, 0}), 40), 0.05f);
  EXPECT_GT(IcyShare(shot, camera->WorldToScreenPoint({20.5f, 8.6f, 0}), 30), 0.15f);
}

}  // namespace
