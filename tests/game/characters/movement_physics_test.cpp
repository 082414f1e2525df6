// The hero walks through its rigid body: walls, water and obstacles stop it, and physics pushes it
// out when something puts it inside them.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/TilemapCollider2D.hpp"
#include "engine/render/Tilemap.hpp"
#include "engine/render/Camera.hpp"
#include "game/content/HeroTemplates.hpp"
#include "tests/game/characters/MovementFixture.hpp"

namespace {

using namespace engine;

class MovementPhysicsTest : public movetest::MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    UsePhysics();
  }
  // A static wall box on the "Obstacles" layer.
  void Wall(Vector2 center, Vector2 size) {
    GameObject* go = world->CreateObject("Wall");
    go->layer = LayerMask::NameToLayer("Obstacles");
    go->transform().SetPosition({center.x, center.y, 0});
    go->AddComponent<BoxCollider2D>()->SetSize(size);
  }
  // A column of water cells x = column, y in [y0, y1] on the "WaterTiles" tilemap.
  void WaterColumn(int column, int y0, int y1) {
    GameObject* go = world->CreateObject("WaterTiles");
    go->layer = LayerMask::NameToLayer("WaterTiles");
    auto* map = go->AddComponent<Tilemap>();
    for (int y = y0; y <= y1; ++y) map->SetTile({column, y}, "Water");
    go->AddComponent<TilemapCollider2D>();
  }
  static constexpr float kRadius = 0.3f;
  // Contacts settle within a few hundredths of a unit of the face (under one pixel of 16).
  static constexpr float kSkin = 0.05f;
};

TEST_F(MovementPhysicsTest, WalkingIntoAWallStopsAtItsFace) {
  Wall({3, 0}, {1, 10});  // face at x = 2.5
  MakeHero({0, 0}, true);
  Key("d", true);
  float furthest = 0;
  for (int i = 0; i < 180; ++i) {
    Step();
    furthest = std::max(furthest, HeroXY().x);
  }
  EXPECT_LE(furthest, 2.5f - kRadius + kSkin) << "never inside the wall";
  EXPECT_GT(HeroXY().x, 2.5f - kRadius - 0.05f) << "it did reach the wall";
  EXPECT_NEAR(HeroXY().y, 0, 1e-3f);
}

TEST_F(MovementPhysicsTest, WaterStopsTheHeroAndItSlidesAlongTheShore) {
  WaterColumn(3, -5, 20);  // cells x in [3, 4): the shore at x = 3
  MakeHero({0, 0}, true);
  Key("d", true);
  Key("w", true);
  for (int i = 0; i < 120; ++i) {
    Step();
    ASSERT_LE(HeroXY().x, 3 - kRadius + kSkin) << "frame " << i;
  }
  EXPECT_GT(HeroXY().y, 2.5f) << "the upward part of the stick still carries it";
}

TEST_F(MovementPhysicsTest, WalkingToATargetBehindAWallDoesNotCrossIt) {
  Wall({3, 0}, {1, 10});
  MakeHero({0, 0}, true);
  GameObject* dummy = MakeDummy("Dummy", {6, 0});
  movement->MoveToTarget(dummy, 1.5f);
  StepSeconds(2);
  EXPECT_LE(HeroXY().x, 2.5f - kRadius + kSkin);
  EXPECT_TRUE(movement->isMovingToTarget) << "still trying: the wall is in the way";
}

TEST_F(MovementPhysicsTest, HeroPlacedInsideAWallIsPushedOut) {
  Wall({3, 0}, {1, 10});
  MakeHero({2.4f, 0}, true);  // overlapping the face by 0.2
  StepSeconds(1);
  EXPECT_LE(HeroXY().x, 2.5f - kRadius + kSkin);
  EXPECT_FALSE(movement->IsMoving());
}

TEST_F(MovementPhysicsTest, ReleasingTheKeysStopsTheBody) {
  MakeHero({0, 0}, true);
  Key("d", true);
  StepSeconds(0.5f);
  Key("d", false);
  Step(2);
  const Vector2 at = HeroXY();
  Step(30);
  EXPECT_NEAR(HeroXY().x, at.x, 1e-4f);
  EXPECT_EQ(hero->GetComponent<Rigidbody2D>()->velocity(), Vector2(0, 0));
}

TEST_F(MovementPhysicsTest, BodySpeedMatchesTheFormula) {
  MakeHero({0, 0}, true);
  Key("d", true);
  Step(3);
  const float x0 = HeroXY().x;
  StepSeconds(1);
  EXPECT_NEAR(HeroXY().x - x0, 5, 0.11f) << "fixed steps carry the frame's velocity";
}

// The hero as its template builds it (body circle at the feet) walks into water and stays out.
TEST_F(MovementPhysicsTest, TemplateHeroStaysOutOfWater) {
  WaterColumn(3, -5, 20);
  game::HeroTemplates::Register();
  hero = game::HeroTemplates::SpawnHero(*world, {0, 0, 0});
  ASSERT_NE(hero, nullptr);
  Key("d", true);
  StepSeconds(1.5f);
  const float radius = hero->GetComponent<CircleCollider2D>()->radius();
  EXPECT_LE(HeroXY().x, 3 - radius + kSkin);
  EXPECT_GT(HeroXY().x, 3 - radius - kSkin) << "it walked up to the shore";
}

// A tap on a training dummy locks it; the hero walks there at full speed (no stick involved) and
// attacks on arrival.
TEST_F(MovementPhysicsTest, TapLockWalksTheTemplateHeroToTheTargetAtFullSpeed) {
  GameObject* cam = world->CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 5;  // 72 px per unit at 720 px
  game::HeroTemplates::Register();
  hero = game::HeroTemplates::SpawnHero(*world, {0, 0, 0});
  GameObject* dummy = game::HeroTemplates::SpawnTrainingDummy(*world, {6, 0, 0});
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(dummy, nullptr);
  movement = hero->GetComponent<game::CharacterMovement>();
  controls = hero->GetComponent<game::CharacterControls>();
  Step();

  const Vector2 tap{640 + 6 * 72, 360 - 0.35f * 72};  // on the dummy's body
  Pointer(InputEventType::PointerDown, tap);
  Step();
  Pointer(InputEventType::PointerUp, tap);
  ASSERT_EQ(controls->lockedTarget.Get(), dummy);
  ASSERT_TRUE(movement->isMovingToTarget);
  const float x0 = HeroXY().x;
  Step(30);
  EXPECT_NEAR(HeroXY().x - x0, 2.5f, 0.15f) << "5 units per second";
  StepSeconds(0.6f);  // 4.5 units to go took 0.9 s
  EXPECT_FALSE(movement->isMovingToTarget);
  EXPECT_LE(Vector2::Distance(HeroXY(), {6, 0}), 1.5f + 0.1f);
  EXPECT_GT(controls->timerAttack, 0) << "arrival attacks";
}

}  // namespace
