// The camera follow and the spawn marker.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "game/characters/Player/CameraFollow.hpp"
#include "game/characters/Player/PlayerSpawn.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

using namespace engine;
using game::CameraFollow;
using game::PlayerSpawn;

// The fixture puts a hero tagged "Player" and a camera with CameraFollow into an otherwise bare
// world, and the tests step frames and compare positions. The follow finds its hero by tag, snaps
// to it on the first frame and eases after it from then on. The last test registers two scenes
// with PlayerSpawn markers and checks which position wins.
class CameraSpawnTest : public testsupport::EngineTest {
 protected:
  GameObject* Hero(Vector3 at) {
    GameObject* go = world->CreateObject("Hero");
    go->tag = "Player";
    go->transform().SetPosition(at);
    return go;
  }
  CameraFollow* Camera(Vector3 at) {
    GameObject* go = world->CreateObject("Main Camera");
    go->transform().SetPosition(at);
    return go->AddComponent<CameraFollow>();
  }
};

TEST_F(CameraSpawnTest, SnapsToTheTaggedHeroAtStart) {
  GameObject* hero = Hero({4, 2, 0.02f});
  CameraFollow* follow = Camera({0, 0, -10});
  Step();
  EXPECT_EQ(follow->target.Get(), hero);
  // The camera lands at hero plus offset: 0.02 - 10 gives z = -9.98. It started at x = 0, y = 0,
  // so the default offset has no sideways part.
  EXPECT_EQ(follow->transform().position(), Vector3(4, 2, -9.98f));
}

TEST_F(CameraSpawnTest, ZeroOffsetIsLearnedFromTheScene) {
  Hero({1, 1, 0});
  CameraFollow* follow = Camera({3, 0, -5});
  // A zero offset means "not set": the follow takes camera minus hero, (3 - 1, 0 - 1, -5 - 0) =
  // (2, -1, -5), so the first snap leaves the camera where it was placed.
  follow->offset = {};
  Step();
  EXPECT_EQ(follow->offset, Vector3(2, -1, -5));
  EXPECT_EQ(follow->transform().position(), Vector3(3, 0, -5));
}

TEST_F(CameraSpawnTest, TrailsTheHeroSmoothlyAndCatchesUp) {
  GameObject* hero = Hero({0, 0, 0});
  CameraFollow* follow = Camera({0, 0, -10});
  // This frame uses up the initial snap, so the move to x = 10 below is smoothed.
  Step();
  hero->transform().SetPosition({10, 0, 0});
  Step();
  const float afterOne = follow->transform().position().x;
  EXPECT_GT(afterOne, 0);
  EXPECT_LT(afterOne, 5) << "a smoothing time of 0.125 s does not jump";
  StepSeconds(1.5f);
  EXPECT_NEAR(follow->transform().position().x, 10, 0.01f);
  EXPECT_NEAR(follow->transform().position().z, -10, 1e-4f);

  // With the target cleared, ForcePositionUpdate has to find the hero again by itself, without a
  // frame in between. It also zeroes the velocity, so no leftover speed from the trailing carries
  // into later smoothing.
  follow->target.Reset();
  hero->transform().SetPosition({-5, 0, 0});
  follow->ForcePositionUpdate();
  EXPECT_EQ(follow->transform().position(), Vector3(-5, 0, -10));
  EXPECT_EQ(follow->velocity, Vector3(0, 0, 0));
}

TEST_F(CameraSpawnTest, WithoutAHeroTheCameraStaysPut) {
  CameraFollow* follow = Camera({1, 2, -10});
  Step(5);
  EXPECT_EQ(follow->transform().position(), Vector3(1, 2, -10));
}

TEST_F(CameraSpawnTest, SpawnPlacesTheHeroByScene) {
  SceneManager::Register("Battle", [](World& w) {
    w.CreateObject("Hero")->tag = "Player";
    // This marker has neither a point nor a player set, so the position passed to SpawnPlayer is
    // used.
    w.CreateObject("Spawn")->AddComponent<PlayerSpawn>();
  });
  SceneManager::Register("Hub", [](World& w) {
    GameObject* hero = w.CreateObject("Hero");
    hero->tag = "Player";
    hero->transform().SetPosition({0, 0, 0.5f});
    GameObject* point = w.CreateObject("SpawnPoint");
    point->transform().SetPosition({-7, 3, 0});
    auto* spawn = w.CreateObject("Spawn")->AddComponent<PlayerSpawn>();
    // A set spawnPosition beats the argument of SpawnPlayer: the hero goes to (-7, 3), not (12,
    // 5), and keeps its own z of 0.5 instead of the point's 0.
    spawn->spawnPosition = point;
    spawn->player = hero;
    w.CreateObject("LaterSpawn")->AddComponent<PlayerSpawn>();
  });

  world->scenes().LoadSceneImmediate("Battle");
  ASSERT_NE(PlayerSpawn::Instance(), nullptr);
  PlayerSpawn::Instance()->SpawnPlayer({12, 5, 0});
  EXPECT_EQ(world->FindWithTag("Player")->transform().position().xy(), Vector2(12, 5));

  world->scenes().LoadSceneImmediate("Hub");
  Step();
  PlayerSpawn* spawn = PlayerSpawn::Instance();
  ASSERT_NE(spawn, nullptr);
  EXPECT_EQ(spawn->gameObject().name, "Spawn") << "the first marker is the instance";
  spawn->SpawnPlayer({12, 5, 0});
  EXPECT_EQ(world->FindWithTag("Player")->transform().position(), Vector3(-7, 3, 0.5f)) << "depth kept";
}

}  // namespace
