// The tank's, rogue's and healer's abilities as the software renderer draws them on the forest
// clearing: Titan Chains holding two skeletons, the rogue's Blade Flurry, the golden Divine
// Protection on the healer and the hero, and a heal rising over the hero
// (ally_melee_abilities.png in the artefacts).
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/allies/HealerCalledMob.hpp"
#include "game/allies/MeleeCalledMob.hpp"
#include "game/content/AllyTemplates.hpp"
#include "tests/game/characters/BattleScreenshotFixture.hpp"
#include "tests/support/Clearing.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

// Fixture whose helper places allies on the battlefield by template and class id. Its settings are
// made in the constructor, which gtest runs before SetUp, so they are in place for every skeleton.
// The test steps the world until the effects show, captures one picture and counts matching
// colours around projected world positions.
class MeleeAllyScreenshotTest : public screenshottest::BattleScreenshotTest {
 protected:
  MeleeAllyScreenshotTest() {
    skeletonHP = 100000;
    skeletonsStandStill = true;
  }
  template <class T>
  T* Ally(const char* kind, const char* id, Vector3 at, GameObject* hero) {
    // The template path is chosen by `kind`, while `id` sets the class id and role flags. A
    // missing template or component gives null, which the test asserts on.
    GameObject* go = world->Instantiate(std::string(game::AllyTemplates::ClassPathPrefix) + kind, at);
    T* ally = go ? go->GetComponent<T>() : nullptr;
    if (!ally) return nullptr;
    ally->allyTypeId = id;
    ally->player = hero;
    // The role flags are compiled in for the melee type only, so the same helper also serves the
    // healer.
    if constexpr (std::is_same_v<T, game::MeleeCalledMob>) {
      ally->isTank = std::string(id) == "tank";
      ally->isRogue = std::string(id) == "rogue";
      ally->blockChance = 0;
    }
    return ally;
  }
};

// Counts matches in a square of 2 * half pixels a side: half 14 looks at 28 x 28 = 784 pixels.
// Pixels outside the picture are skipped before they are read.
int CountPixels(const testsupport::Pixels& shot, Vector3 centre, int half, bool (*match)(engine::Color32)) {
  int n = 0;
  for (int y = static_cast<int>(centre.y) - half; y < static_cast<int>(centre.y) + half; ++y)
    for (int x = static_cast<int>(centre.x) - half; x < static_cast<int>(centre.x) + half; ++x)
      if (x >= 0 && y >= 0 && x < shot.width && y < shot.height && match(shot.At(x, y))) ++n;
  return n;
}

TEST_F(MeleeAllyScreenshotTest, ChainsFlurryDivineProtectionAndAHeal) {
  engine::Camera* camera = AddMainCamera({15, 9}, 4.5f);
  testsupport::BuildClearing(*world);
  engine::RectTransform::Create(*world, "Canvas")->gameObject().AddComponent<engine::Canvas>();
  game::AllyTemplates::Register();
  GameObject* heroObject = game::HeroTemplates::SpawnHero(*world, {14, 6.5f, 0.065f});
  ASSERT_NE(heroObject, nullptr);
  auto* tank = Ally<game::MeleeCalledMob>("Tank", "tank", {11, 9, 0.09f}, heroObject);
  auto* rogue = Ally<game::MeleeCalledMob>("Rogue", "rogue", {20.5f, 9.5f, 0.095f}, heroObject);
  auto* healer = Ally<game::HealerCalledMob>("Healer", "healer", {15.5f, 5.5f, 0.055f}, heroObject);
  ASSERT_TRUE(tank && rogue && healer);
  // These two stand about 4.4 and 3.9 units from the tank; the third skeleton is nearly 11 away,
  // beside the rogue, and must stay unchained.
  game::MobController* held1 = Skeleton({8, 12.2f, 0.122f});
  game::MobController* held2 = Skeleton({8.5f, 6, 0.06f});
  Skeleton({21.9f, 10, 0.1f});
  ASSERT_TRUE(held1 && held2);
  world->StepFrames(3);
  tank->isTitanChainsUltimateUnlocked = true;
  rogue->isBladeFlurryUltimateUnlocked = true;
  healer->isDivineProtectionUnlocked = true;
  healer->divineProtectionCD = 0;
  ASSERT_TRUE(tank->ActivateTitanChains());
  ASSERT_TRUE(rogue->ActivateBladeFlurry());
  ASSERT_TRUE(healer->ActivateDivineProtection());
  world->StepFrames(15);  // the chains take hold and pull a little, the protection is up
  ASSERT_EQ(tank->ChainedEnemies().size(), 2u);
  auto* heroBody = heroObject->GetComponent<game::BaseCharacterController>();
  // Half health leaves room for a heal. The target must be set before the heal event, which is
  // called here directly instead of by the clip.
  heroBody->hp = heroBody->maxHP * 0.5f;
  healer->healTarget = heroObject;
  healer->OnHealAnimationEvent();
  world->StepFrames(8);

  testsupport::Pixels shot = screen->Capture("ally_melee_abilities.png", 4);
  ASSERT_FALSE(shot.IsBlank());
  // Steel links between the tank and the first skeleton it holds.
  const Vector3 a = camera->WorldToScreenPoint(tank->transform().position());
  // Positions are projected now, not taken from the spawn points, because the chain has already
  // pulled the skeleton.
  const Vector3 b = camera->WorldToScreenPoint(held1->transform().position());
  const Vector3 mid{(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
  // The upper limit on red keeps pure white out of the count.
  EXPECT_GT(CountPixels(shot, mid, 14,
                        [](engine::Color32 c) { return c.r > 130 && c.b > 150 && c.g > 140 && c.r < 235; }),
            6)
      << "chain links halfway along";
  // The golden bubble round the hero.
  const Vector3 hero = camera->WorldToScreenPoint(heroObject->transform().position() + Vector3{0, 0.9f, 0});
  EXPECT_GT(CountPixels(shot, hero, 30, [](engine::Color32 c) { return c.r > 200 && c.g > 170 && c.b < 140; }), 30)
      << "golden divine shield";
  // The violet blades round the rogue.
  const Vector3 r = camera->WorldToScreenPoint(rogue->transform().position() + Vector3{0, 0.7f, 0});
  // Blue must lead green by more than 30 and red must exceed green, so (150, 100, 200) counts
  // while greys and greens do not.
  EXPECT_GT(CountPixels(shot, r, 30, [](engine::Color32 c) { return c.b > c.g + 30 && c.r > c.g; }), 20)
      << "blade flurry";
}

}  // namespace
