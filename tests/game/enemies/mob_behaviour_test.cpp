// The enemy controller: target choice, path following on its grid, separation, melee and ranged
// attacks, the ranged enemies' comfort zone and retreat.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Templates.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/content/HeroTemplates.hpp"
#include "game/characters/ProjectileController.hpp"
#include "tests/game/enemies/EnemyFixture.hpp"

namespace enemytest {
namespace {

using game::MobController;

// The tests place enemies on a 30 by 20 field and either let frames pass or call one step of the
// controller directly. Direct calls isolate a single rule from timers and movement; the
// frame-driven tests check how those rules combine.
class MobBehaviourTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    MakeField(30, 20);
  }
  static int ProjectileCount(engine::World& w) {
    return static_cast<int>(w.FindAll<game::ProjectileController>().size());
  }
};

// Distances are set against the expected choice: the ally is 0.5 units away, the hero 1 and the
// tank 3. Picking simply the nearest would therefore fail the first two cases.
TEST_F(MobBehaviourTest, TargetChoicePrefersATankThenTheHeroThenAnyAlly) {
  struct Case {
    const char* what;
    bool withTank;
    bool withHero;
    const char* expected;
  } cases[] = {
      {"a tank is chosen even with the hero closer", true, true, "Tank"},
      {"without a tank the hero is chosen even with an ally closer", false, true, "Hero"},
      {"without hero or tank the other ally", false, false, "Ally"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole world is rebuilt for each case, so characters left from the last one can't become
    // targets. The loop ends on a SetUp, which the framework's own TearDown then matches.
    TearDown();
    SetUp();
    MobController* mob = MakeEnemy({10, 10});
    if (c.withHero) MakeHero({11, 10});
    else MakeHero({28, 18});  // the frame step needs a hero somewhere
    MakeAlly({10.5f, 10});
    if (c.withTank) MakeAlly({13, 10}, true);
    Step();
    // Calling the search directly makes the result independent of when the enemy next refreshes
    // its target by itself.
    mob->FindNearestEnemy();
    ASSERT_TRUE(mob->currentTarget);
    EXPECT_EQ(mob->currentTarget->name, c.expected);
  }
}

TEST_F(MobBehaviourTest, AggroHoldsATargetThatLeftRangeForFiveSecondsThenTheEnemyWalksHome) {
  MakeHero({12.5f, 10.5f});
  MobController* mob = MakeEnemy({10.5f, 10.5f});  // a cell centre: the way home ends on one
  // Chasing at twice this speed, it covers at most about 3.3 units in 5.5 s, while the hero is
  // moved some 20 units away.
  mob->moveSpeed = 0.3f;  // slow, so the chase does not bring the hero back into range
  Step();
  ASSERT_EQ(mob->currentTarget.Get(), &hero->gameObject());
  hero->transform().SetPosition({29, 19, 0});
  StepSeconds(2);
  EXPECT_EQ(mob->currentTarget.Get(), &hero->gameObject()) << "chosen less than 5 s ago";
  EXPECT_GT(Distance(mob, {10.5f, 10.5f}), 0.3f) << "and chased";
  // This brings the time since the hero left to 5.5 s. The target is let go at a refresh, not on
  // the exact frame the five seconds end, so the check leaves some slack.
  StepSeconds(3.5f);
  EXPECT_FALSE(mob->currentTarget) << "dropped at the first refresh after the aggro time";
  StepSeconds(8);
  EXPECT_LT(Distance(mob, mob->startPosition), 0.2f) << "walked its path home";
  EXPECT_TRUE(mob->currentPath.empty());
}

// The hero is 22 units off, so the enemy is still on its way when the second ends, and the
// detection range of 30 makes it chase from the start. A speed of 2 must give about 4 units.
TEST_F(MobBehaviourTest, AChasingEnemyCoversTwiceItsSpeedAlongThePath) {
  MakeHero({25, 10});
  MobController* mob = MakeEnemy({3, 10});
  mob->moveSpeed = 2;
  mob->detectionRange = 30;
  // The first frames find the target and the path; measuring from the start would count that time
  // as walking.
  Step(2);
  const float before = mob->transform().position().x;
  StepSeconds(1);
  const float covered = mob->transform().position().x - before;
  EXPECT_NEAR(covered, 4.0f, 0.35f) << "path step plus the second step of HandleMovement";
}

TEST_F(MobBehaviourTest, ThePathLeadsAroundAWallAndNeverThroughIt) {
  // The wall fills column 15 from y 3 up to the top edge, so the only way past is through the
  // cells at y 0 to 2.
  for (int y = 3; y < 20; ++y) Wall(15, y);
  MakeHero({25, 15});
  MobController* mob = MakeEnemy({5, 15});
  mob->detectionRange = 30;
  mob->obstacleTilemaps = obstacles;
  float highest = -99;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    Step();
    Vector3 p = mob->transform().position();
    // Column 15 spans x 15 to 16, so this takes the greatest height at which the enemy was ever
    // inside the wall's column.
    if (std::abs(p.x - 15.5f) < 0.5f) highest = std::max(highest, p.y);
  }
  // Diagonal steps may clip the wall's end cell (kept behaviour); the wall itself is never crossed.
  EXPECT_LT(highest, 4.0f) << "went round the end of the wall";
  // If the enemy never reached the column, the height would stay at -99 and pass the check above.
  // Ending near the hero on the far side proves that it did cross.
  EXPECT_LT(Distance(mob, {25, 15}), 2.5f);
}

TEST_F(MobBehaviourTest, WithoutObstacleTilemapsThereIsNoGridButTargetsInRangeAreStillFought) {
  TestAlly* ally = MakeAlly({11, 10});
  MakeHero({28, 18});
  MobController* mob = MakeEnemy({10, 10});
  // This has to come before the first frame, in which the enemy would otherwise set up its grid.
  mob->obstacleTilemaps.clear();
  mob->damage = 3;
  mob->timerAttack = 0;
  Step(2);
  EXPECT_FALSE(mob->grid);
  EXPECT_TRUE(mob->currentPath.empty());
  ASSERT_EQ(mob->currentTarget.Get(), &ally->gameObject());
  EXPECT_TRUE(mob->inBattle);
  // The hit is triggered by hand in place of the swing's animation, so the damage doesn't depend
  // on clip timing.
  mob->OnAttackAnimationEvent();
  ASSERT_EQ(ally->hits.size(), 1u);
  EXPECT_FLOAT_EQ(ally->hits[0], 3);
}

// A range of 1.5 times 1.2 gives a reach of 1.8, so 1.79 lands and 1.81 misses. No frame runs
// between placing the two and the hit, which keeps the gap exact.
TEST_F(MobBehaviourTest, AMeleeHitLandsUpToOnePointTwoTimesTheRange) {
  struct Case {
    float gap;
    bool lands;
  } cases[] = {{1.0f, true}, {1.79f, true}, {1.81f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    TearDown();
    SetUp();
    MakeHero({28, 18});
    TestAlly* ally = MakeAlly({10, 10});
    MobController* mob = MakeEnemy({10 - c.gap, 10});
    mob->distanceAttack = 1.5f;
    mob->damage = 5;
    mob->currentTarget = &ally->gameObject();
    mob->OnAttackAnimationEvent();
    EXPECT_EQ(ally->hits.size(), c.lands ? 1u : 0u);
  }
}

TEST_F(MobBehaviourTest, AnEnemyWhoseTargetIsItselfTurnsToTheHeroAtItsNextAttack) {
  MakeHero({28, 18});
  MobController* mob = MakeEnemy({10, 10});
  Step();
  mob->currentTarget = &mob->gameObject();
  mob->inBattle = true;
  // A timer at zero means the attack is ready, so only the wrong target can hold it back. The call
  // spends itself on correcting the target and leaves the timer at zero for the next one.
  mob->timerAttack = 0;
  mob->HandleAttack();
  EXPECT_EQ(mob->currentTarget.Get(), &hero->gameObject());
  EXPECT_FLOAT_EQ(mob->timerAttack, 0) << "no attack starts on that call";
}

// Starting an attack sets the timer to the cooldown of 1, so the timer shows whether one began.
// The hero is far out of reach: HandleAttack goes by the battle flag set here and not by distance.
TEST_F(MobBehaviourTest, AStunnedEnemyStartsNoAttackButARootedOneDoes) {
  MakeHero({28, 18});
  MobController* mob = MakeEnemy({10, 10});
  Step();
  mob->currentTarget = &hero->gameObject();
  mob->inBattle = true;
  mob->attackCD = 1;
  mob->timerAttack = 0;
  mob->ApplyImmobilize();
  mob->HandleAttack();
  EXPECT_FLOAT_EQ(mob->timerAttack, 1) << "rooted: the attack starts";
  mob->timerAttack = 0;
  // The enemy is still rooted from before, so this also shows that the stun blocks the attack when
  // both are on it.
  mob->ApplyStun(2);
  mob->HandleAttack();
  EXPECT_FLOAT_EQ(mob->timerAttack, 0) << "stunned: nothing";
}

// Ranged enemy with comfort distance 3, width 0.5, retreat distance 3 and attack range 5.
class RangedTest : public MobBehaviourTest {
 protected:
  MobController* Ranged(Vector2 at) {
    MobController* mob = MakeEnemy(at);
    mob->isRanged = true;
    mob->isArcher = true;
    mob->distanceAttack = 5;
    mob->detectionRange = 8;
    mob->projectilePrefab = "Test/Shot";
    mob->damage = 4;
    return mob;
  }
  void SetUp() override {
    MobBehaviourTest::SetUp();
    // The shot has nothing but its controller, which is enough to read the values the enemy gave
    // it.
    engine::Templates::Register("Test/Shot", [](engine::World& w) {
      GameObject* go = w.CreateObject("Shot");
      go->AddComponent<game::ProjectileController>();
      return go;
    });
  }
};

TEST_F(RangedTest, TooCloseItRetreatsAndRemembersWhereTo) {
  MakeHero({15, 10});
  MobController* mob = Ranged({13, 10});
  // An impossible point is planted first, so a retreat that never stored its own goal would be
  // noticed.
  mob->retreatTarget = {-50, -50};
  Step(2);
  EXPECT_TRUE(mob->isRetreating);
  EXPECT_GT(Distance(mob, mob->retreatTarget), 0) << "not the stale point";
  // The comfort point lies on the line from the hero through the enemy: 15 minus 3 gives (12, 10).
  // The tolerance of 0.6 leaves room for a goal moved to a cell centre.
  EXPECT_LT(Vector2::Distance(mob->retreatTarget, {12, 10}), 0.6f)
      << "the goal of a successful first search is the comfort point, 3 units from the hero";
  StepSeconds(1.5f);
  EXPECT_GT(Vector2::Distance(mob->transform().position().xy(), {15, 10}), 2.4f) << "backed off to about 3";
}

TEST_F(RangedTest, InsideTheComfortZoneItStandsAndShoots) {
  MakeHero({15, 10});
  MobController* mob = Ranged({12, 10});
  mob->timerAttack = 0;
  Step(2);
  EXPECT_FALSE(mob->isRetreating);
  EXPECT_TRUE(mob->isInComfortZone);
  EXPECT_TRUE(mob->currentPath.empty());
  mob->OnAttackAnimationEvent();
  // The shot is read before another frame runs, so it still holds its starting values, and its
  // target equals the hero's position at the moment of firing.
  auto shots = world->FindAll<game::ProjectileController>();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->fromWho, "Enemy");
  EXPECT_FLOAT_EQ(shots[0]->speed, 10);
  EXPECT_FLOAT_EQ(shots[0]->damage, 4);
  EXPECT_EQ(shots[0]->target, hero->transform().position());
}

TEST_F(RangedTest, BeyondTheComfortZoneButInRangeItShootsAndStopsWalkingAtTheNextRefresh) {
  MakeHero({15, 10});
  // At 4 units it is outside the comfort zone around 3 but within the attack range of 5. It fights
  // at once, yet the path it had may last until the next refresh, hence the wait before the last
  // check.
  MobController* mob = Ranged({11, 10});
  Step(2);
  EXPECT_FALSE(mob->isRetreating);
  EXPECT_FALSE(mob->isInComfortZone);
  EXPECT_TRUE(mob->inBattle);
  StepSeconds(0.6f);
  EXPECT_TRUE(mob->currentPath.empty());
}

TEST_F(RangedTest, WithEveryRetreatDirectionBlockedItRetreatsHome) {
  // Walled in: the pocket is 3 x 3 cells, so every retreat direction (2.4 units) ends in a wall and
  // the comfort point lies outside.
  for (int i = 8; i <= 12; ++i) {
    Wall(i, 8);
    Wall(i, 12);
    Wall(8, i);
    Wall(12, i);
  }
  MakeHero({11.5f, 10.5f});
  MobController* mob = Ranged({10.5f, 10.5f});
  // Six units from the hero through the enemy is (5.5, 10.5), beyond the ring, so no path leads
  // there.
  mob->comfortDistance = 6;  // the comfort point lies in the wall
  mob->comfortZoneWidth = 0.1f;
  Step(2);
  // It already stands at home, so the retreat may be over after two frames; a running retreat
  // timer is accepted as a sign that it took place.
  EXPECT_TRUE(mob->isRetreating || mob->retreatTimer > 0);
  EXPECT_EQ(mob->retreatTarget, (Vector2{10.5f, 10.5f})) << "home";
}

// Here the real templates, clips and controller work together and nothing calls the attack event
// by hand. Health can only drop if the enemy finds its path, comes into reach and its swing raises
// the event.
TEST_F(MobBehaviourTest, AnEnemyFromItsTemplateChasesTheHeroAndHitsOnItsSwingsHitFrame) {
  game::HeroTemplates::Register();
  GameObject* heroObject = world->Instantiate(game::HeroTemplates::HeroPath, {14, 10, 0});
  ASSERT_NE(heroObject, nullptr);
  auto* heroBody = heroObject->GetComponent<game::CharacterControls>();
  GameObject* goblin = world->Instantiate(game::EnemyTemplates::KindPath("Goblin"), {8, 10, 0});
  ASSERT_NE(goblin, nullptr);
  auto* mob = goblin->GetComponent<MobController>();
  mob->obstacleTilemaps = obstacles;
  mob->damage = 5;
  // The hero's health is read after a first frame, because its start step has to fill it; the
  // check that it is above zero guards the comparison at the end.
  Step();
  const float full = heroBody->hp;
  ASSERT_GT(full, 0);
  StepSeconds(6);
  EXPECT_EQ(mob->currentTarget.Get(), heroObject);
  EXPECT_LT(Distance(mob, {14, 10}), 1.6f) << "came into reach";
  EXPECT_LT(heroBody->hp, full) << "the Slash clip's hit frame called OnAttackAnimationEvent";
}

TEST_F(MobBehaviourTest, SeparationPushesOverlappingEnemiesApart) {
  MakeHero({28, 18});
  MobController* a = MakeEnemy({10, 10});
  MobController* b = MakeEnemy({10.2f, 10});
  // The short detection range and the distant hero leave both enemies without a target, so
  // separation alone can move them.
  a->detectionRange = b->detectionRange = 1;
  Step(30);
  EXPECT_GT(Vector2::Distance(a->transform().position().xy(), b->transform().position().xy()), 0.45f);
}

// The push of one separation step as a circle query of the separation radius around the enemy
// finds its neighbours: the behaviour the frame's crowd list has to reproduce.
Vector2 QueriedSeparation(const MobController& mob, float dt) {
  const Vector2 self = mob.transform().position().xy();
  const int mask = engine::LayerMask::GetMask({"Enemy"});
  Vector2 sum;
  int count = 0;
  std::vector<const MobController*> seen;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(self, mob.separationRadius, mask)) {
    const MobController* other = collider->gameObject().GetComponentInParent<MobController>();
    // An enemy may have several colliders in the circle and must count once, or it would weigh
    // more in the average.
    if (!other || other == &mob || std::find(seen.begin(), seen.end(), other) != seen.end()) continue;
    seen.push_back(other);
    const Vector2 at = other->transform().position().xy();
    const float b = Vector2::Distance(self, at);
    // The query can touch a neighbour's collider while its centre is too far off, so the distance
    // is checked again between centres.
    if (b >= 0.5f * mob.separationRadius) continue;
    // A neighbour on the very same spot adds no push but still raises the count, which weakens the
    // average: next to one push of 0.8 it leaves 0.4.
    sum += (b <= 0.00001f ? Vector2{} : (self - at) / b) * (mob.separationRadius - b);
    ++count;
  }
  if (count == 0) return self;
  return Vector2::Lerp(self, self + sum / static_cast<float>(count) * mob.separationPower, std::clamp(5 * dt, 0.0f, 1.0f));
}

// Runs each real frame, rewinds the crowd, computes the same frame again with QueriedSeparation
// and compares positions. The odd cases change which colliders stand for which enemy, before the
// start or while the controller's kept crowd list is in use, so a stale list shows up as a
// difference.
TEST_F(MobBehaviourTest, SeparationPushesAreThoseOfACircleQueryAroundEachEnemy) {
  enum class Odd {
    None, ColliderOff, ChildCollider, GrandchildCollider, FarCollider, OtherLayer, RemoveCollider, ChildMovedAway,
    ShotsThenChildCollider, ManyShotsThenChildCollider, ColliderPutUnderEnemy
  };
  // `odd` is set up before the first frame; `later` halfway through, while the crowd list is kept.
  struct Case {
    const char* what;
    Odd odd;
    Odd later = Odd::None;
  } cases[] = {
      {"a plain crowd", Odd::None},
      {"an enemy whose collider is off is pushed but pushes no one", Odd::ColliderOff},
      {"a collider on a child stands for its enemy", Odd::ChildCollider},
      {"a collider two objects down stands for its enemy", Odd::GrandchildCollider},
      {"a collider too far from its enemy's centre for any query to reach", Odd::FarCollider},
      {"an enemy on another layer", Odd::OtherLayer},
      {"a child's collider made in a later frame", Odd::None, Odd::ChildCollider},
      {"an enemy's collider removed in a later frame", Odd::None, Odd::RemoveCollider},
      {"a child with a collider moved away from its enemy", Odd::ChildCollider, Odd::ChildMovedAway},
      {"shots, then a child's collider, made in a later frame", Odd::None, Odd::ShotsThenChildCollider},
      {"more shots than are remembered, then a child's collider", Odd::None, Odd::ManyShotsThenChildCollider},
      {"a collider made elsewhere and put under an enemy in a later frame", Odd::None, Odd::ColliderPutUnderEnemy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    MakeHero({28, 18});
    // A tight crowd, every enemy idle (nothing in its detection range), so only separation moves
    // them; kinematic bodies keep physics from pushing them as well.
    std::vector<MobController*> mobs;
    // Rows of five with small random shifts make a crowd tight enough for everyone to have
    // neighbours. Enemy 12 is in the middle, third in the third row, so any error in how it is
    // counted reaches many others.
    for (int i = 0; i < 24; ++i) {
      const Vector2 at{10 + 0.23f * static_cast<float>(i % 5) + engine::Random::Range(0.0f, 0.05f),
                       10 + 0.19f * static_cast<float>(i / 5) + engine::Random::Range(0.0f, 0.05f)};
      MobController* mob = MakeEnemy(at);
      mob->detectionRange = 1;
      mob->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
      mobs.push_back(mob);
    }
    // Two enemies on one spot: no direction, still counted.
    mobs[7]->transform().SetPosition(mobs[6]->transform().position());
    MobController* odd = mobs[12];
    auto* own = odd->GetComponent<engine::CircleCollider2D>();
    GameObject* part = nullptr;
    // Colliders switched on away from every enemy, as shots and effects are.
    auto shots = [&](int count) {
      for (int i = 0; i < count; ++i) {
        GameObject* shot = world->CreateObject("Shot");
        shot->transform().SetPosition({40, 5 + 0.1f * static_cast<float>(i), 0});
        shot->AddComponent<engine::CircleCollider2D>()->SetRadius(0.05f);
      }
    };
    // A named function type is needed because the two shot cases call it again to add the child's
    // collider.
    std::function<void(Odd)> apply = [&](Odd what) {
      switch (what) {
        case Odd::None: break;
        // Its own step still starts from its transform, so it goes on being pushed; the others
        // just no longer find it.
        case Odd::ColliderOff: own->SetEnabled(false); break;
        case Odd::ChildCollider: {
          own->SetEnabled(false);
          part = world->CreateObject("Part", &odd->transform());
          part->layer = Layer("Enemy");
          part->transform().SetLocalPosition({0.1f, 0, 0});
          part->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
          break;
        }
        // Only the lower object is on the enemy layer. Its enemy has to be found by going up
        // through a parent that has neither a collider nor the controller.
        case Odd::GrandchildCollider: {
          own->SetEnabled(false);
          part = world->CreateObject("Part", &odd->transform());
          part->transform().SetLocalPosition({0.05f, 0, 0});
          GameObject* piece = world->CreateObject("Piece", &part->transform());
          piece->layer = Layer("Enemy");
          piece->transform().SetLocalPosition({0, 0.05f, 0});
          piece->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
          break;
        }
        case Odd::FarCollider: own->SetOffset({0, 2.0f}); break;
        case Odd::OtherLayer: odd->gameObject().layer = Layer("Called"); break;
        case Odd::RemoveCollider: world->Destroy(own); break;
        // Once detached, the part has no enemy above it. The enemy's own collider is already off,
        // so from here on it must push no one.
        case Odd::ChildMovedAway: part->transform().SetParent(nullptr); break;
        case Odd::ShotsThenChildCollider:
          shots(5);
          apply(Odd::ChildCollider);
          break;
        case Odd::ManyShotsThenChildCollider:
          shots(100);
          apply(Odd::ChildCollider);
          break;
        // The collider exists before it belongs to any enemy, with shots made before and after it.
        // Noticing new colliders isn't enough here; the change of parent must count as well.
        case Odd::ColliderPutUnderEnemy: {
          own->SetEnabled(false);
          shots(3);
          part = world->CreateObject("Part");
          part->layer = Layer("Enemy");
          part->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
          shots(3);
          part->transform().SetParent(&odd->transform());
          part->transform().SetLocalPosition({0.1f, 0, 0});
          break;
        }
      }
    };
    apply(c.odd);
    Step(3);
    for (int frame = 0; frame < 20; ++frame) {
      if (frame == 10) {
        apply(c.later);
        // A removal takes effect at the end of the frame.
        if (c.later == Odd::RemoveCollider) Step();
      }
      std::vector<Vector3> before;
      std::vector<float> timers;
      for (MobController* mob : mobs) {
        before.push_back(mob->transform().position());
        // The timers are saved along with the positions, because after the frame it can no longer
        // be told which of them fired.
        timers.push_back(mob->separationTimer);
      }
      Step();
      const float dt = engine::Time::deltaTime();
      std::vector<Vector3> after;
      for (MobController* mob : mobs) after.push_back(mob->transform().position());
      // Again by queries, enemy after enemy in their frame order, from where the frame began; a
      // step whose timer fires runs twice.
      for (size_t i = 0; i < mobs.size(); ++i) mobs[i]->transform().SetPosition(before[i]);
      for (size_t i = 0; i < mobs.size(); ++i) {
        MobController* mob = mobs[i];
        // With an interval of 0.2, for example, a timer at 0.19 and a dt of 0.0167 add up to
        // 0.2067, so that enemy is pushed twice in this frame.
        const int runs = timers[i] + dt >= mob->separationUpdateInterval ? 2 : 1;
        for (int r = 0; r < runs; ++r) {
          const Vector2 moved = QueriedSeparation(*mob, dt);
          // The result is written back at once, so enemies later in the order see the moved
          // positions of earlier ones, as they do in the real frame.
          mob->transform().SetPosition({moved.x, moved.y, before[i].z});
        }
      }
      for (size_t i = 0; i < mobs.size(); ++i) {
        const Vector2 expected = mobs[i]->transform().position().xy();
        EXPECT_NEAR(after[i].x, expected.x, 1e-5f) << "enemy " << i << ", frame " << frame;
        EXPECT_NEAR(after[i].y, expected.y, 1e-5f) << "enemy " << i << ", frame " << frame;
        // The next frame continues from the controller's own result, so small rounding differences
        // don't add up over the 20 frames.
        mobs[i]->transform().SetPosition(after[i]);
      }
    }
    // The crowd did spread.
    EXPECT_GT(Vector2::Distance(mobs[6]->transform().position().xy(), mobs[7]->transform().position().xy()), 0.05f);
  }
}

}  // namespace
}  // namespace enemytest
