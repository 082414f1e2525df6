// The hero's abilities as the software renderer draws them over the forest clearing: the skill
// buttons with the fire wall cooling down and one effect of each ability family in flight
// (abilities_effects_families.png), and the spells around the hero (abilities_spells.png). The
// PNGs are left in the test artefacts.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/PhysicsModule.hpp"
#include "engine/render/Font.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiModule.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/characters/Abilities/AbilityUIManager.hpp"
#include "game/characters/Abilities/IAbility.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/Spells/Spells.hpp"
#include "game/characters/UI/SkillButtonsLayout.hpp"
#include "game/content/EnemyTemplates.hpp"
#include "game/content/HeroTemplates.hpp"
#include "game/content/SceneCanvas.hpp"
#include "game/content/SpellTemplates.hpp"
#include "game/enemies/MobController.hpp"
#include "tests/support/Clearing.hpp"
#include "tests/support/GameScreenshot.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using namespace engine;
using testsupport::Pixels;

class AbilityEffectsScreenshotTest : public testsupport::ScreenshotTest {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    UiSkin::Reset();
    Font::Reset();
    game::AbilityUIManager::Reset();
    UseScreen(1280, 720);
    UiModule::Install(*world);
    world->AddModule<PhysicsModule>();
    AddMainCamera({15, 9}, 5.625f);
    testsupport::BuildClearing(*world);
    canvas = game::SceneCanvas::Build(*world, {});
    game::HeroTemplates::Register();
    game::EnemyTemplates::Register();
  }
  void TearDown() override {
    game::AbilityUIManager::Reset();
    ScreenshotTest::TearDown();
    Font::Reset();
    UiSkin::Reset();
  }

  game::CharacterControls* SpawnHero(Vector3 at) {
    GameObject* go = game::HeroTemplates::SpawnHero(*world, at);
    return go ? go->GetComponent<game::CharacterControls>() : nullptr;
  }
  GameObject* SpawnEnemy(const char* kind, Vector3 at) {
    GameObject* go = world->Instantiate(game::EnemyTemplates::KindPath(kind), at);
    // Held in place: the picture is about the effects, not the chase.
    if (go)
      if (auto* mob = go->GetComponent<game::MobController>()) mob->moveSpeed = 0;
    return go;
  }

  // A ground point with the depth characters standing there get.
  static Vector3 At(float x, float y) { return {x, y, y * 0.01f}; }

  // World point to screen pixel (y down) for the test camera.
  static Vector2 ToScreen(Vector2 world) {
    const float pixelsPerUnit = 720 / (2 * 5.625f);
    return {640 + (world.x - 15) * pixelsPerUnit, 360 - (world.y - 9) * pixelsPerUnit};
  }

  // The battle's own attack and skill buttons, handed to the hero.
  void MakeButtons(game::CharacterControls* hero) {
    game::AbilityUIManager* manager = game::SkillButtonsLayout::Build(*world);
    const char* icons[] = {"Whirlwind", "FireWall", "AreaRoots", "Shield", "ShieldBash", "Spikes"};
    hero->availableAbilities.clear();
    for (int i = 0; i < 6; ++i) {
      game::AbilityData data;
      data.abilityName = icons[i];
      data.abilityIndex = i + 1;
      data.icon = std::string("icons/Icons/Abilities/") + icons[i];
      data.cooldownTime = 8;
      hero->availableAbilities.push_back(data);
    }
    hero->currentWeaponType = game::WeaponType::Sword;
    manager->AssignPlayer(hero);
  }

  // The request a skill button makes; the attack clip's hit frame dispatches it.
  void Cast(game::CharacterControls* hero, int index) {
    hero->timerAttack = 0;
    hero->StartAnimAttack(index);
    for (int i = 0; i < 60 && !hero->IsAbilityCoolingDown(index); ++i) Step(1);
  }
  static void Activate(game::CharacterControls* hero, int index) {
    if (game::IAbility* ability = hero->GetAbility(index)) ability->Activate(*hero);
  }
  void MoveHero(game::CharacterControls* hero, Vector2 to) {
    hero->transform().SetPosition(At(to.x, to.y));
    Step(1);
  }

  // Flame-coloured pixels (bright red-orange to yellow) within `halfUnits` of a world point.
  static int Flames(const Pixels& p, Vector2 world, Vector2 halfUnits) {
    const float pixelsPerUnit = 720 / (2 * 5.625f);
    Vector2 c = ToScreen(world);
    int n = 0;
    for (int y = static_cast<int>(c.y - halfUnits.y * pixelsPerUnit); y < c.y + halfUnits.y * pixelsPerUnit; ++y)
      for (int x = static_cast<int>(c.x - halfUnits.x * pixelsPerUnit); x < c.x + halfUnits.x * pixelsPerUnit; ++x) {
        if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
        Color32 px = p.At(x, y);
        if (px.r > 220 && px.g > 90 && px.b < 90) ++n;
      }
    return n;
  }
  static float Brightness(const Pixels& p, Rect r) {
    return p.MeanBrightness(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                            static_cast<int>(r.height));
  }
  // The screen rectangle of a skill button's icon (inside its frame).
  Rect ButtonRect(int slot) const { return testsupport::SkillSlotRect(slot, canvas->scaleFactor(), 1280, 720); }

  Canvas* canvas = nullptr;
};

// Close combat (dash), mark and storm (hunter mark, lightning), bow (ricochet arrow), frost orb,
// meteor, poison trap, ballista, and the spells (fire wall, shield), all at once.
TEST_F(AbilityEffectsScreenshotTest, SkillButtonsWithOneCoolingAndOneEffectOfEachFamily) {
  game::CharacterControls* hero = SpawnHero(At(10.5f, 9));
  ASSERT_NE(hero, nullptr);
  SpawnEnemy("Goblin", At(18, 9));
  SpawnEnemy("Skeleton", At(22, 6.5f));
  SpawnEnemy("Werewolf", At(21, 12));
  SpawnEnemy("Merman", At(10.5f, 12.3f));
  SpawnEnemy("Vampire", At(6.5f, 8));
  game::Spells* spells = game::SpellTemplates::BuildSpawner(*world);
  MakeButtons(hero);
  Step(3);
  ASSERT_TRUE(hero->abilitiesInitialized);

  // Each cast from its own spot, timed so that everything is under way at the capture.
  MoveHero(hero, {7, 6.5f});
  Activate(hero, 13);  // poison trap, in front of the hero
  MoveHero(hero, {15, 13});
  Activate(hero, 12);  // two ballistae beside the hero
  MoveHero(hero, {20, 5.5f});
  Activate(hero, 15);  // meteor on the skeleton
  MoveHero(hero, {19, 10});
  Activate(hero, 16);  // lightning storm around the hero
  StepSeconds(0.6f);
  MoveHero(hero, {13.5f, 6});
  Activate(hero, 14);  // frost orb, rolling right
  StepSeconds(0.15f);
  MoveHero(hero, {16, 9});
  Activate(hero, 11);  // hunter's mark on the goblin
  MoveHero(hero, {7, 11});
  Cast(hero, 2);  // fire wall by the merman: its button starts cooling down
  ASSERT_TRUE(hero->IsAbilityCoolingDown(2)) << "the slash clip's hit frame cast it";
  MoveHero(hero, {10.5f, 9});
  hero->currentWeaponType = game::WeaponType::Bow;
  Activate(hero, 10);  // ricochet arrow at the goblin
  hero->currentWeaponType = game::WeaponType::Sword;
  StepSeconds(0.2f);
  ASSERT_NE(spells->SpawnShield(), nullptr);  // the shield, without its button's cooldown
  Activate(hero, 8);  // dash at the goblin
  Pixels shot = screen->Capture("abilities_effects_families.png", 3);
  ASSERT_FALSE(shot.IsBlank());
  EXPECT_TRUE(hero->IsAbilityCoolingDown(2));
  for (int index : {1, 3, 4, 5, 6}) EXPECT_FALSE(hero->IsAbilityCoolingDown(index)) << index;
  EXPECT_EQ(hero->cooldownTexts[1]->text, "8");
  // The cooling button is clearly darker than its neighbours; the wall burns where it was cast.
  EXPECT_LT(Brightness(shot, ButtonRect(1)), Brightness(shot, ButtonRect(0)) * 0.85f);
  EXPECT_LT(Brightness(shot, ButtonRect(1)), Brightness(shot, ButtonRect(2)) * 0.85f);
  EXPECT_GT(Flames(shot, {9.1f, 12}, {0.8f, 1.8f}), 400);
}

TEST_F(AbilityEffectsScreenshotTest, SpellsInFlight) {
  game::CharacterControls* hero = SpawnHero({12, 8, 0});
  ASSERT_NE(hero, nullptr);
  SpawnEnemy("Goblin", {16.5f, 8.2f, 0});
  SpawnEnemy("Skeleton", {19.5f, 11, 0});
  SpawnEnemy("Werewolf", {8.5f, 5.5f, 0});
  game::Spells* spells = game::SpellTemplates::BuildSpawner(*world);
  ASSERT_NE(spells, nullptr);
  Step(3);

  ASSERT_NE(spells->SpawnShield(), nullptr);
  ASSERT_NE(spells->SpawnFireWall(15, 10, At(14.2f, 8.8f)), nullptr);
  ASSERT_NE(spells->SpawnSpellWhirlWind(hero, 10, 5, 3, At(16.5f, 11.5f), {1, 0}), nullptr);
  ASSERT_NE(spells->SpawnHealingAura(10, At(11.5f, 8.3f), 5), nullptr);
  ASSERT_NE(spells->SpawnSpikes(10, At(8.5f, 6.2f), {-1, 0}), nullptr);
  Pixels shot = screen->Capture("abilities_spells.png", 24);
  ASSERT_FALSE(shot.IsBlank());
  EXPECT_GT(Flames(shot, {14.2f, 8.8f}, {0.8f, 1.8f}), 400) << "the fire wall burns";
  EXPECT_LT(Flames(shot, {20, 6}, {0.8f, 1.8f}), 20) << "nothing burns on open grass";
}

}  // namespace
