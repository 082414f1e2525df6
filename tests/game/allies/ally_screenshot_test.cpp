// A summoned archer as the software renderer draws it on the forest clearing: the class body in
// its look, its green ally health bar above it and the summon flash at its feet
// (ally_summoned_archer.png in the artefacts).
#include <gtest/gtest.h>

#include "engine/core/Templates.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/ArcherCalledMob.hpp"
#include "game/allies/SummonCommandManager.hpp"
#include "game/content/AllyTemplates.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "tests/game/characters/BattleScreenshotFixture.hpp"
#include "tests/support/Clearing.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;

class AllyScreenshotTest : public screenshottest::BattleScreenshotTest {};

TEST_F(AllyScreenshotTest, ASummonedArcherWithItsBarAndTheSummonFlash) {
  engine::Camera* camera = AddMainCamera({15, 9}, 4.0f);
  testsupport::BuildClearing(*world);
  engine::RectTransform::Create(*world, "Canvas")->gameObject().AddComponent<engine::Canvas>();
  game::AllyTemplates::Register();
  GameObject* heroObject = game::HeroTemplates::SpawnHero(*world, {13, 8.5f, 0.085f});
  ASSERT_NE(heroObject, nullptr);
  world->CreateObject("AllyProgressionManager")->AddComponent<game::AllyProgressionManager>()->allyDatabase =
      game::AllyDatabase::Default();
  game::AllyProgressionManager::Instance()->LoadAllAllyData();
  world->CreateObject("SummonCommandManager")->AddComponent<game::SummonCommandManager>();
  auto* spawner = world->CreateObject("MobSpawner")->AddComponent<game::MobSpawner>();
  spawner->enemyTypesToPrewarm.clear();
  spawner->addBossTypeToPrewarm = false;
  spawner->allyDatabase = game::AllyDatabase::Default();
  spawner->allySpawnEffect = game::AllyTemplates::SpawnAllyPath;
  spawner->allySpawnRadius = 0.01f;  // right beside the hero, so the picture holds both
  world->StepFrames(2);
  spawner->player = heroObject;
  heroObject->transform().SetPosition({15.5f, 8.5f, 0.085f});
  game::BaseCalledMob* ally = spawner->SpawnCalled("archer");
  ASSERT_NE(ally, nullptr);
  heroObject->transform().SetPosition({13, 8.5f, 0.085f});
  world->StepFrames(6);
  ASSERT_TRUE(ally->healthBar);
  ASSERT_TRUE(ally->healthBar->activeInHierarchy());

  testsupport::Pixels shot = screen->Capture("ally_summoned_archer.png", 4);
  ASSERT_FALSE(shot.IsBlank());
  // The ally bar's green fill shows above the archer's head.
  const Vector3 head = camera->WorldToScreenPoint(ally->headPoint->transform().position());
  int green = 0;
  for (int y = static_cast<int>(head.y) - 40; y < static_cast<int>(head.y) + 10; ++y)
    for (int x = static_cast<int>(head.x) - 40; x < static_cast<int>(head.x) + 40; ++x) {
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
      engine::Color32 c = shot.At(x, y);
      if (c.g > c.r + 60 && c.g > c.b + 40) ++green;
    }
  EXPECT_GT(green, 40);
}

}  // namespace
