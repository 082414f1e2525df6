#pragma once
// Pictures of the forest clearing from the real renderer: a 960x540 screen with the UI modules and
// physics, the hero and enemy templates registered, and a skeleton maker for the targets.
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/render/Font.hpp"
#include "engine/ui/UiModule.hpp"
#include "game/content/HeroTemplates.hpp"
#include "game/content/EnemyTemplates.hpp"
#include "game/enemies/MobController.hpp"
#include "tests/support/Screenshot.hpp"

namespace screenshottest {

class BattleScreenshotTest : public testsupport::ScreenshotTest {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    engine::Font::Reset();
    UseScreen(960, 540);
    engine::UiModule::Install(*world);
    world->AddModule<engine::PhysicsModule>();
    game::HeroTemplates::Register();
    game::EnemyTemplates::Register();
  }
  void TearDown() override {
    ScreenshotTest::TearDown();
    engine::Font::Reset();
  }

  // A skeleton from its template, changed as the fixture's settings below ask.
  game::MobController* Skeleton(engine::Vector3 at) {
    engine::GameObject* go = world->Instantiate(game::EnemyTemplates::KindPath("Skeleton"), at);
    auto* mob = go ? go->GetComponent<game::MobController>() : nullptr;
    if (!mob) return nullptr;
    if (skeletonHP > 0) mob->maxHP = mob->hp = skeletonHP;
    if (skeletonsStandStill) {
      mob->moveSpeed = 0;
      mob->damage = 0;
    }
    return mob;
  }

  // Set once in a fixture's constructor so its skeletons last through the picture or hold a pose.
  float skeletonHP = 0;  // 0 keeps the template's health
  bool skeletonsStandStill = false;  // no walking, no strikes back
};

}  // namespace screenshottest
