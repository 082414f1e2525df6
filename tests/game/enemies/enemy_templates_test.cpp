// The enemy kinds' data and the enemy templates: what each kind is, what the template carries, and
// a picture of the eight kinds, their shots and their drops on the forest clearing
// (enemy_kinds.png in the test artefacts).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/content/EffectTemplates.hpp"
#include "game/content/EnemyTemplates.hpp"
#include "game/content/HeroTemplates.hpp"
#include "game/enemies/EnemyKindDatabase.hpp"
#include "game/enemies/MobController.hpp"
#include "game/items/Items/GoldController.hpp"
#include "game/items/Items/LootController.hpp"
#include "tests/game/characters/BattleScreenshotFixture.hpp"
#include "tests/support/Clearing.hpp"
#include "tests/support/Screenshot.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using engine::GameObject;
using game::EnemyKindDatabase;
using game::EnemyRole;
using game::EnemyTemplates;
using game::MobController;

// Checks the enemy kinds from data to battle: the loaded kinds against the built-in table, then
// the template made from each kind's name, then a rendered picture, and last whether shots
// connect. The kind list is kept in static state, so the data tests reset it before loading and
// again when done; otherwise one test would see what another loaded. A kind's place in the list is
// its roll, and its name leads to its template, so the order and the spelling both matter. The
// template and battle tests use the list as loaded and work in the fixture's world.
TEST(EnemyKindData, TheDataHoldsTheEightKindsInRollOrder) {
  testsupport::ResetStatics();
  engine::LogCapture log;
  const auto& kinds = EnemyKindDatabase::All();
  ASSERT_EQ(kinds.size(), 8u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "every roll has its file";
  for (size_t i = 0; i < kinds.size(); ++i) {
    const auto& built = EnemyKindDatabase::BuiltIn()[i];
    EXPECT_EQ(kinds[i].name, built.name);
    EXPECT_EQ(kinds[i].role, built.role);
    EXPECT_EQ(kinds[i].projectile, built.projectile);
    EXPECT_FLOAT_EQ(kinds[i].minMoveSpeed, built.minMoveSpeed);
    EXPECT_FLOAT_EQ(kinds[i].maxMoveSpeed, built.maxMoveSpeed);
  }
  EXPECT_EQ(kinds[6].name, "Lizzard") << "spelled so: it is also the preset's name";
  testsupport::ResetStatics();
}

TEST(EnemyKindData, ABrokenKindFileIsReportedAndTheBuiltInKindStandsIn) {
  testsupport::ResetStatics();
  const std::string root = testsupport::MakeTempDir("enemy-kinds");
  std::filesystem::create_directories(root + "/Enemies/Kinds");
  // A valid roll and name with two bad fields: a ranged kind without a projectile, and a minimum
  // speed of 2 above the maximum of 1. Each gets its own error, and the built-in values stay.
  std::ofstream(root + "/Enemies/Kinds/a.json") << R"({"roll": 3, "name": "Furry", "role": 2, "projectile": "",
                                                     "minMoveSpeed": 2, "maxMoveSpeed": 1})";
  // Rolls run from 0 to 7, so 12 belongs to no kind and is reported instead of making a ninth.
  std::ofstream(root + "/Enemies/Kinds/b.json") << R"({"roll": 12, "name": "Nobody"})";
  // Not JSON at all; the load must get past it and still return eight kinds.
  std::ofstream(root + "/Enemies/Kinds/c.json") << "{ not json";
  engine::DataAssets::SetRoot(root);
  // The root and the log capture must both be in place before All() is called, since that call
  // reads the files and writes the messages checked below.
  engine::LogCapture log;
  const auto& kinds = EnemyKindDatabase::All();
  ASSERT_EQ(kinds.size(), 8u);
  EXPECT_EQ(kinds[3].projectile, "Prefabs/Effects/LightningProjectile");
  EXPECT_FLOAT_EQ(kinds[3].minMoveSpeed, 0.9f);
  EXPECT_TRUE(log.Contains("field 'projectile'", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("field 'minMoveSpeed'", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("field 'roll'", engine::LogLevel::Error));
  // None of the three files gives roll 0, which earns only a warning, and the built-in Goblin
  // fills the place.
  EXPECT_TRUE(log.Contains("no data file for roll 0", engine::LogLevel::Warning));
  EXPECT_EQ(kinds[0].name, "Goblin");
  testsupport::ResetStatics();
  std::filesystem::remove_all(root);
}

class EnemyTemplatesTest : public screenshottest::BattleScreenshotTest {};

TEST_F(EnemyTemplatesTest, EveryKindHasItsTemplate) {
  for (const auto& kind : EnemyKindDatabase::All()) {
    SCOPED_TRACE(kind.name);
    GameObject* go = world->Instantiate(EnemyTemplates::KindPath(kind.name), {0, 0, 0});
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->tag, "Enemy");
    EXPECT_EQ(go->layer, engine::LayerMask::NameToLayer("Enemy"));
    auto* mob = go->GetComponent<MobController>();
    ASSERT_NE(mob, nullptr);
    // Every role but Melee shoots, and Archer is one of the shooting roles, so an archer must have
    // both flags set.
    EXPECT_EQ(mob->isRanged, kind.role != EnemyRole::Melee);
    EXPECT_EQ(mob->isArcher, kind.role == EnemyRole::Archer);
    EXPECT_EQ(mob->projectilePrefab, kind.projectile);
    // Only a shooting kind's projectile path is instantiated, and what it makes must have the
    // controller that flies it.
    if (kind.isRanged()) {
      GameObject* shot = world->Instantiate(kind.projectile, {0, 0, 0});
      ASSERT_NE(shot, nullptr);
      EXPECT_NE(shot->GetComponent<game::ProjectileController>(), nullptr);
    }
    EXPECT_EQ(go->GetComponent<game::CharacterBuilder>()->currentMobName, kind.name);
    ASSERT_EQ(mob->attackPoint.size(), 2u);
    EXPECT_TRUE(mob->headPoint);
    EXPECT_FALSE(mob->lootPrefab.empty());
    // A path that is set but not registered would only show up when an enemy dies and drops
    // something, so the registry is asked here.
    EXPECT_TRUE(engine::Templates::Has(mob->lootPrefab));
    EXPECT_TRUE(engine::Templates::Has(mob->goldPrefab));
    EXPECT_NE(mob->itemDatabase, nullptr) << "so that gold drops";
  }
  for (const char* path : {EnemyTemplates::Stars, EnemyTemplates::Soul, EnemyTemplates::SpawnEnemy,
                           EnemyTemplates::DamageAmpIndicator, EnemyTemplates::DemonExplosion, EnemyTemplates::EnemyPath,
                           EnemyTemplates::BossPath})
    EXPECT_TRUE(engine::Templates::Has(path)) << path;
}

TEST_F(EnemyTemplatesTest, TheEightKindsOnTheClearing) {
  AddMainCamera({15, 9}, 5.0f);
  testsupport::BuildClearing(*world);
  const auto& kinds = EnemyKindDatabase::All();
  for (size_t i = 0; i < kinds.size(); ++i) {
    // Four kinds to a row: kind 5 has column 1 and the second row, so it stands at x 12.7 and y 6.
    // The pixel check below repeats this formula, and the two must change together.
    float x = 8.0f + static_cast<float>(i % 4) * 4.7f;
    float y = i < 4 ? 10.5f : 6.0f;
    GameObject* go = world->Instantiate(EnemyTemplates::KindPath(kinds[i].name), {x, y, y * 0.01f});
    ASSERT_NE(go, nullptr);
    // Every second kind is mirrored, so the picture shows bodies facing both ways.
    if (i % 2 == 1) go->transform().Find("Body")->gameObject().GetComponent<engine::SpriteRenderer>()->flipX = true;
  }
  // An arrow in flight, a lightning bolt, a gold coin and a ground item with its glow.
  GameObject* arrow = world->Instantiate(EnemyTemplates::Arrow, {10.5f, 5.0f, 0});
  // The target lies far to the right at the arrow's own height, which gives it a level flight.
  arrow->GetComponent<game::ProjectileController>()->target = {30, 5.0f, 0};
  world->Instantiate(EnemyTemplates::LightningProjectile, {14.5f, 5.0f, 0});
  world->Instantiate(game::GoldController::TemplatePath, {18.5f, 5.0f, 0});
  GameObject* loot = world->Instantiate(game::LootController::TemplatePath, {20.5f, 5.0f, 0});
  loot->GetComponent<game::LootController>()->SetRarityEffect(game::Rarity::Rare);
  testsupport::Pixels shot = screen->Capture("enemy_kinds.png", 3);
  ASSERT_FALSE(shot.IsBlank());
  // Each kind draws its own look: the pixels around its feet are not all the clearing's.
  int drawnKinds = 0;
  engine::Camera* camera = engine::Camera::main();
  for (size_t i = 0; i < kinds.size(); ++i) {
    float x = 8.0f + static_cast<float>(i % 4) * 4.7f;
    float y = i < 4 ? 10.5f : 6.0f;
    // The feet are at y, so 0.7 above them aims the search at the body.
    engine::Vector3 p = camera->WorldToScreenPoint({x, y + 0.7f, 0});
    int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
    bool dark = false;
    // Searches 41 by 21 pixels around that point and stops at the first dark one, so a kind counts
    // once however much outline it has.
    for (int dy = -20; dy <= 20 && !dark; ++dy)
      for (int dx = -10; dx <= 10 && !dark; ++dx) {
        // Clamped so that a body near the border never reads outside the picture.
        engine::Color32 c = shot.At(std::clamp(px + dx, 0, shot.width - 1), std::clamp(py + dy, 0, shot.height - 1));
        if (c.r < 20 && c.g < 20 && c.b < 20) dark = true;  // the black outline of a body
      }
    if (dark) ++drawnKinds;
  }
  EXPECT_EQ(drawnKinds, 8);
}

// Shots fly to the point where their target stood, which for a character is its feet: the body of
// every character must take a shot that arrives there, from whichever side it comes (a body that
// sat above the feet let shots from below and from the side fizzle at the enemy's toes).
TEST_F(EnemyTemplatesTest, ShotsAimedAtACharacterHitItFromEverySide) {
  for (int side = 0; side < 8; ++side) {
    SCOPED_TRACE("shot from " + std::to_string(side * 45) + " degrees");
    const float angle = static_cast<float>(side) * 45.0f * engine::kDeg2Rad;
    // From a muzzle at chest height five units away, as the hero and the ranged enemies shoot.
    const engine::Vector3 muzzle{5 * std::cos(angle), 5 * std::sin(angle) + 0.8f, 0};

    MobController* enemy = Skeleton({0, 0, 0});
    ASSERT_NE(enemy, nullptr);
    // Without speed or damage the enemy stays on the aimed point and cannot interfere with the
    // shot.
    enemy->moveSpeed = 0;
    enemy->damage = 0;
    Step();
    // Read after a step, so whatever the enemy sets up on its first frame is already in the
    // number.
    const float enemyBefore = enemy->hp;
    GameObject* arrow = world->Instantiate(game::EffectTemplates::ArrowPlayer, muzzle);
    ASSERT_NE(arrow, nullptr);
    auto* shot = arrow->GetComponent<game::ProjectileController>();
    shot->damage = 10;
    // The position at the moment of firing, which is the feet; the target has to stand still for
    // the shot to meet it.
    shot->target = enemy->transform().position();
    shot->fromWho = game::ProjectileController::FromPlayer;
    shot->speed = 10;
    // At speed 10 even the longest flight of 5.8 units takes 0.58 s, so one second covers every
    // side.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(enemy->hp, enemyBefore - 10) << "the hero's arrow";
    // The enemy has to be gone before the hero appears at the same spot, or the second arrow would
    // meet both; the step lets the removal finish.
    world->Destroy(&enemy->gameObject());
    Step();

    GameObject* heroObject = game::HeroTemplates::SpawnHero(*world, {0, 0, 0});
    ASSERT_NE(heroObject, nullptr);
    auto* hero = heroObject->GetComponent<game::CharacterControls>();
    // Blocking and dodging are chances that could swallow the hit, so both are set to zero.
    hero->currentBlockChance = 0;
    hero->dodgeChance = 0;
    Step();
    const float heroBefore = hero->hp;
    GameObject* bolt = world->Instantiate(EnemyTemplates::Arrow, muzzle);
    ASSERT_NE(bolt, nullptr);
    auto* enemyShot = bolt->GetComponent<game::ProjectileController>();
    enemyShot->damage = 10;
    enemyShot->target = heroObject->transform().position();
    enemyShot->fromWho = game::ProjectileController::FromEnemy;
    // Uses the speed constant of the enemies themselves, so a change to it is tested here as well.
    enemyShot->speed = MobController::ProjectileSpeed;
    StepSeconds(1);
    EXPECT_FLOAT_EQ(hero->hp, heroBefore - 10) << "an enemy's arrow";
    // Clears the spot, so the next side starts with a fresh enemy and no hero nearby.
    world->Destroy(heroObject);
    Step();
  }
}

}  // namespace
