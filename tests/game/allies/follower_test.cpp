// The follower: its speed taken from the hero (never below 1), the walk back at its next AI step,
// its fixed-damage blows and shots, and enemies hitting and aiming at it.
#include "engine/core/Templates.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/allies/CalledMobs.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/characters/ProjectileController.hpp"
#include "tests/game/allies/AllyFixture.hpp"

namespace allytest {
namespace {

using game::CalledMobs;

// Followers are mostly put at (5, 8), one unit from the hero at (4, 8), so a test starts with the
// follower near its hero and moves things apart itself.
class FollowerTest : public AllyTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, and the hero must exist before any MakeFollower call, which
    // dereferences hero for the follower's player.
    AllyTest::SetUp();
    MakeField(24, 16);
    MakeHero({4, 8});
  }
  CalledMobs* MakeFollower(Vector2 at, bool ranged = false) {
    GameObject* go = world->CreateObject("Follower");
    // Kept inactive until every component and field is in place, so whatever runs on activation
    // already sees player, isRanged and the health.
    go->SetActive(false);
    go->tag = "Called";
    go->layer = enemytest::Layer("Called");
    go->transform().SetPosition({at.x, at.y, 0});
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    // The aim point, 0.6 above the root. The enemy-shot test looks it up by this name.
    world->CreateObject("Target", &go->transform())->transform().SetLocalPosition({0, 0.6f, 0});
    world->CreateObject("Body", &go->transform())->AddComponent<engine::SpriteRenderer>();
    go->AddComponent<game::Character>();
    auto* follower = go->AddComponent<CalledMobs>();
    follower->player = &hero->gameObject();
    follower->isRanged = ranged;
    follower->maxHP = follower->hp = 50;
    go->SetActive(true);
    return follower;
  }
};

TEST_F(FollowerTest, ItsSpeedIsTheHerosAtAFullStickLessOneAndNeverBelowOne) {
  struct Row {
    const char* name;
    // False leaves the object without a CharacterMovement; heroSpeed and potion are then unused
    // and the follower gets 4, the same as for a hero at 5.
    bool movement;
    float heroSpeed;
    float potion;
    // The rows fit heroSpeed times potion, less 1, with a floor of 1: 7 * 1 - 1 = 6, while 5 * 0.3
    // - 1 = 0.5 is raised to 1.
    float expected;
  } rows[] = {
      {"a hero at 5", true, 5, 1, 4},
      {"a standing hero still counts its full speed", true, 5, 1, 4},
      {"a slowed hero", true, 5, 0.3f, 1},
      {"a fast hero", true, 7, 1, 6},
      {"no movement component", false, 0, 1, 4},
  };
  for (const Row& row : rows) {
    if (row.movement) {
      GameObject* h = world->CreateObject("Runner");
      // Never activated: SpeedFromHero is static and has to work from the component's fields
      // alone.
      h->SetActive(false);
      auto* movement = h->AddComponent<game::CharacterMovement>();
      movement->moveSpeed = row.heroSpeed;
      movement->startMoveSpeed = row.heroSpeed;
      movement->potionSpeedMultiplier = row.potion;
      EXPECT_FLOAT_EQ(CalledMobs::SpeedFromHero(h), row.expected) << row.name;
    } else {
      EXPECT_FLOAT_EQ(CalledMobs::SpeedFromHero(world->CreateObject("Bare")), row.expected) << row.name;
    }
  }
  CalledMobs* follower = MakeFollower({5, 8});
  Step();
  EXPECT_GE(follower->moveSpeed, CalledMobs::MinMoveSpeed);
  EXPECT_TRUE(follower->grid != nullptr) << "its own grid over the first obstacle tilemap";
}

TEST_F(FollowerTest, SevenAndAHalfFromTheHeroItWalksBackAtItsNextAIStep) {
  CalledMobs* follower = MakeFollower({5, 8});
  Step(3);
  ASSERT_FALSE(follower->isMoveToPlayer);
  // The follower stands near x = 5, so the hero at 12.5 is 7.5 away.
  hero->transform().SetPosition({12.5f, 8, 0});
  Step();
  EXPECT_FALSE(follower->isMoveToPlayer) << "no leash test in the frame step";
  // Waits slightly longer than one path update, so an AI step is sure to have run.
  StepSeconds(follower->pathUpdateRate + 0.05f);
  EXPECT_TRUE(follower->isMoveToPlayer);
  EXPECT_EQ(follower->currentTarget.Get(), &hero->gameObject());
  // Measured after the flag is set, so only the following second of walking counts.
  const float before = engine::Vector2::Distance(follower->transform().position().xy(), {12.5f, 8});
  StepSeconds(1);
  EXPECT_LT(engine::Vector2::Distance(follower->transform().position().xy(), {12.5f, 8}), before);
}

// Calls the animation event directly and runs no Step inside the loop, so the distances stay
// exact.
TEST_F(FollowerTest, AMeleeBlowLandsOnlyWithinOnePointThreeTimesItsReachAndDealsOne) {
  CalledMobs* follower = MakeFollower({5, 8});
  game::MobController* enemy = MakeEnemy({6.2f, 8});
  Step();
  enemy->hp = 30;
  // Health carries over from row to row: 30 drops to 29 at 1.2 and to 28 at 1.29, then stays 28
  // because 1.4 is out of reach.
  const std::pair<float, float> cases[] = {{1.2f, 29}, {1.29f, 28}, {1.4f, 28}};
  for (const auto& [distance, hpAfter] : cases) {
    enemy->transform().SetPosition({5 + distance, 8, 0});
    follower->transform().SetPosition({5, 8, 0});
    // Set again for each row, since the event clears it after a miss as well as after a hit.
    follower->attackTarget = &enemy->gameObject();
    follower->OnAttackAnimationEvent();
    EXPECT_FLOAT_EQ(enemy->hp, hpAfter) << distance;
    EXPECT_FALSE(follower->attackTarget);
  }
}

TEST_F(FollowerTest, ARangedShotFliesAtTheEnemysCentreWithTwoDamageFromTheAllies) {
  engine::Templates::Register("Test/FollowerShot", [](engine::World& w) {
    GameObject* go = w.CreateObject("Shot");
    go->AddComponent<game::ProjectileController>();
    return go;
  });
  CalledMobs* follower = MakeFollower({5, 8}, true);
  follower->projectilePrefab = "Test/FollowerShot";
  game::MobController* enemy = MakeEnemy({8, 8});
  Step();
  follower->attackTarget = &enemy->gameObject();
  follower->OnAttackAnimationEvent();
  // No step runs after the event, so the checks below read the shot's launch values.
  auto* shot = world->FindFirst<game::ProjectileController>();
  ASSERT_NE(shot, nullptr);
  EXPECT_FLOAT_EQ(shot->damage, 2);
  EXPECT_FLOAT_EQ(shot->speed, 10);
  EXPECT_EQ(shot->fromWho, "Called");
  ASSERT_TRUE(enemy->pointProjectile);
  EXPECT_EQ(shot->target, enemy->pointProjectile->transform().position());
}

TEST_F(FollowerTest, EnemiesHitTheFollowerAndShootAtItsTargetChild) {
  CalledMobs* follower = MakeFollower({5, 8});
  game::MobController* melee = MakeEnemy({5.8f, 8});
  Step();
  // Chosen by hand after the step, so the blow does not depend on which target the enemy's own AI
  // would pick.
  melee->currentTarget = &follower->gameObject();
  melee->damage = 5;
  const float before = follower->hp;
  melee->OnAttackAnimationEvent();
  EXPECT_LT(follower->hp, before) << "an enemy's blow reaches any character on the allies' side";

  engine::Templates::Register("Test/EnemyShot", [](engine::World& w) {
    GameObject* go = w.CreateObject("EnemyShot");
    go->AddComponent<game::ProjectileController>();
    return go;
  });
  game::MobController* archer = MakeEnemy({10, 8});
  archer->isRanged = true;
  archer->projectilePrefab = "Test/EnemyShot";
  Step();
  archer->currentTarget = &follower->gameObject();
  archer->OnAttackAnimationEvent();
  game::ProjectileController* shot = nullptr;
  // Picked by object name, so a projectile from another source cannot be mistaken for the
  // archer's.
  for (auto* p : world->FindAll<game::ProjectileController>())
    if (p->gameObject().name == "EnemyShot") shot = p;
  ASSERT_NE(shot, nullptr);
  // The child sits above the root, so a shot aimed at the follower's own position would fail here.
  EXPECT_EQ(shot->target, follower->transform().Find("Target")->position());
}

}  // namespace
}  // namespace allytest
