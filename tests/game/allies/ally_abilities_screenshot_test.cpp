// The archer's and the mage's abilities as the software renderer draws them on the forest clearing:
// a rain of arrows falling on a group (ally_arrow_rain.png), the toxic barrage's arrows over the
// poison zone (ally_toxic_zone.png), and the ice storm over frozen skeletons beside a mage with its
// freeze aura (ally_ice_storm.png), in the artefacts.
#include <gtest/gtest.h>

#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/allies/ArcherCalledMob.hpp"
#include "game/allies/IceStorm.hpp"
#include "game/allies/MageCalledMob.hpp"
#include "game/allies/ToxicZone.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/content/AllyTemplates.hpp"
#include "game/content/SpellTemplates.hpp"
#include "tests/game/characters/BattleScreenshotFixture.hpp"
#include "tests/support/Clearing.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

// Draws three ability scenes with the software renderer and checks both the game state and the
// saved picture. SetUp lays out the clearing, canvas, spell spawner and hero; each test then adds
// one ally and its skeletons, lets three frames pass, starts the ability by hand and captures a
// picture some frames later. Pixel counts use wide margins, so they show that an effect is visible
// without fixing its exact look.
class AllyAbilityScreenshotTest : public screenshottest::BattleScreenshotTest {
 protected:
  // Set in the constructor, so both values are in place before SetUp runs. The skeletons must
  // outlive the ability and stay where the pixel checks look for them.
  AllyAbilityScreenshotTest() {
    skeletonHP = 100000;
    skeletonsStandStill = true;
  }
  void SetUp() override {
    BattleScreenshotTest::SetUp();
    camera = AddMainCamera({15, 9}, 4.0f);
    testsupport::BuildClearing(*world);
    engine::RectTransform::Create(*world, "Canvas")->gameObject().AddComponent<engine::Canvas>();
    game::AllyTemplates::Register();
    game::SpellTemplates::BuildSpawner(*world);
    hero = game::HeroTemplates::SpawnHero(*world, {11, 8, 0.08f});
  }
  // The time scale is shared by the whole process, and the toxic test ends while its barrage still
  // holds it at 0.5. Without the reset the next test would run at half speed.
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    BattleScreenshotTest::TearDown();
  }
  template <class T>
  T* Ally(const char* kind, Vector3 at) {
    // T has to be the component that the template named by kind carries, because the result is
    // used without a check.
    GameObject* go = world->Instantiate(std::string(game::AllyTemplates::ClassPathPrefix) + kind, at);
    auto* ally = go->GetComponent<T>();
    ally->player = hero;
    ally->projectileDamage = 10;
    return ally;
  }
  // Pixels of the picture near a world point that are mostly of one colour channel.
  static int Tinted(const testsupport::Pixels& shot, const engine::Camera& cam, Vector3 world, int half,
                    bool (*is)(engine::Color32)) {
    const Vector3 c = cam.WorldToScreenPoint(world);
    int n = 0;
    // The window is half open: a half of 40 scans at most 80 x 80 = 6400 pixels, and those outside
    // the picture are skipped.
    for (int y = static_cast<int>(c.y) - half; y < static_cast<int>(c.y) + half; ++y)
      for (int x = static_cast<int>(c.x) - half; x < static_cast<int>(c.x) + half; ++x)
        if (x >= 0 && y >= 0 && x < shot.width && y < shot.height && is(shot.At(x, y))) ++n;
    return n;
  }
  engine::Camera* camera = nullptr;
  GameObject* hero = nullptr;
};

TEST_F(AllyAbilityScreenshotTest, ArrowRainFallingOnAGroup) {
  auto* archer = Ally<game::ArcherCalledMob>("Archer", {12.5f, 7.5f, 0.075f});
  std::vector<game::MobController*> group = {Skeleton({16, 9, 0.09f}), Skeleton({17.5f, 8, 0.08f}),
                                             Skeleton({18, 10, 0.1f})};
  world->StepFrames(3);
  for (auto* s : group) ASSERT_NE(s, nullptr);
  // The state a started rain would have is written by hand, so the drop comes at once and no
  // cooldown or target search decides when the arrows appear.
  archer->isRainOfArrowsUnlocked = true;
  for (auto* s : group) archer->arrowRainTargets.emplace_back(&s->gameObject());
  archer->performingArrowRain = true;
  archer->CreateArrowRainDirect();
  ASSERT_EQ(archer->rainArrowsDropped, 7);
  testsupport::Pixels shot = screen->Capture("ally_arrow_rain.png", 12);  // a fifth of a second into the fall
  ASSERT_FALSE(shot.IsBlank());
  // An arrow counts as airborne while it is more than half a unit above its aim point. Five of the
  // seven are enough, so two may already be low or gone.
  int airborne = 0;
  for (auto* p : world->FindAll<game::ProjectileController>())
    if (p->transform().position().y > p->target.y + 0.5f) ++airborne;
  EXPECT_GE(airborne, 5);
}

TEST_F(AllyAbilityScreenshotTest, ToxicArrowsOverThePoisonZone) {
  auto* archer = Ally<game::ArcherCalledMob>("Archer", {12.5f, 7.5f, 0.075f});
  game::MobController* skeleton = Skeleton({16.5f, 8.5f, 0.085f});
  world->StepFrames(3);
  ASSERT_NE(skeleton, nullptr);
  // A barrage leaves its own zone only after its last arrow, so this one is placed first to have
  // pool and falling arrows in the same picture.
  archer->CreateToxicZone({16.5f, 8.3f, 0});
  archer->isToxicBarrageUnlocked = true;
  archer->toxicBarrageRadius = 8;
  ASSERT_TRUE(archer->StartToxicBarrage());
  testsupport::Pixels shot = screen->Capture("ally_toxic_zone.png", 60);
  ASSERT_FALSE(shot.IsBlank());
  // The 60 captured frames are one second, and the barrage is still running then, so its slow
  // motion must still be held.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  // The pool's green lies under the skeleton.
  const int green = Tinted(shot, *camera, {16.5f, 8.3f, 0}, 40,
                           [](engine::Color32 c) { return c.g > c.r + 40 && c.g > c.b + 40; });
  // Green has to lead both other channels by more than 40: (90, 140, 80) counts, (110, 140, 80)
  // does not.
  EXPECT_GT(green, 60);
}

TEST_F(AllyAbilityScreenshotTest, TheIceStormOverFrozenSkeletonsBesideAMageWithItsAura) {
  auto* mage = Ally<game::MageCalledMob>("Mage", {13, 8, 0.08f});
  std::vector<game::MobController*> group = {Skeleton({15.5f, 9, 0.09f}), Skeleton({16.5f, 7.5f, 0.075f})};
  world->StepFrames(3);
  mage->isFreezeAuraUnlocked = true;
  mage->isIceStormUnlocked = true;
  // The flags are switched on after the mage's first frames; these two give the aura time to
  // appear before it is checked.
  world->StepFrames(2);
  ASSERT_TRUE(mage->currentAuraEffectInstance);
  ASSERT_TRUE(mage->ActivateIceStorm());
  auto storms = world->FindAll<game::IceStorm>();
  ASSERT_EQ(storms.size(), 1u);
  // A storm that drifts could leave the group before the capture, so it is stopped and put between
  // the two skeletons.
  storms[0]->movementSpeed = 0;
  storms[0]->transform().SetPosition({15.5f, 8.5f, -2});
  testsupport::Pixels shot = screen->Capture("ally_ice_storm.png", 30);
  ASSERT_FALSE(shot.IsBlank());
  for (auto* s : group) EXPECT_TRUE(s->isImmobilized);
  // Icy means nearly white with red allowed to be lower: (180, 220, 240) counts, while (150, 220,
  // 240) fails on red.
  const int icy = Tinted(shot, *camera, {15.5f, 8.5f, 0}, 60,
                         [](engine::Color32 c) { return c.b > 200 && c.g > 200 && c.r > 170; });
  EXPECT_GT(icy, 80);
}

}  // namespace
