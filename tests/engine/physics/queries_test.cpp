/*
 * Checks the static Physics2D queries (overlaps, rays and circle casts) and the layer names
 * against scenes whose answers follow from plain geometry. Many tests place static colliders with
 * Add and ask without a step in between, so the query itself has to take in moves, layer changes
 * and parts switched off. Overlaps are expected in creation order and rays by distance. Layer
 * names, query settings and the world being queried are static state, so the two tests without the
 * fixture reset what they use. The last test compares two search paths by asking the same question
 * with and without a crowded layer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CapsuleCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2DSettings.hpp"
#include "engine/physics/PolygonCollider2D.hpp"
#include "engine/physics/TilemapCollider2D.hpp"
#include "engine/render/Tilemap.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

using namespace engine;
using physicstest::PhysicsTest;

namespace {

// Keeps the order of its input, so comparing two results checks the sequence as well as the set.
std::vector<std::string> Names(const std::vector<Collider2D*>& cs) {
  std::vector<std::string> out;
  for (Collider2D* c : cs) out.push_back(c->gameObject().name);
  return out;
}

class QueryTest : public PhysicsTest {
 protected:
  // Places a collider with no rigidbody, hence static, and no contact listener. The collider is
  // returned so that the caller can set its shape or reach its object.
  template <class C>
  C* Add(const std::string& name, Vector2 at, const char* layer) {
    return Make(name, at, LayerMask::NameToLayer(layer), false)->AddComponent<C>();
  }
};

TEST_F(QueryTest, EveryQueryHonoursItsLayerMask) {
  Add<CircleCollider2D>("Foe", {5, 0}, "Enemy");
  const int enemy = LayerMask::GetMask({"Enemy"});
  const int other = LayerMask::GetMask({"Player", "Called"});
  struct Case {
    const char* query;
    std::function<bool(int mask)> hits;
  };
  // Foe is a circle of radius 0.5 with its left edge at 4.5, and the overlap probes beside it
  // reach just past that, for example 4.4 + 0.2 = 4.6. The last cast runs along y 1 and hits
  // through its radius of 0.6. A miss with the other mask is therefore due to the mask and not to
  // the distance.
  const Case cases[] = {
      {"OverlapCircleAll", [](int m) { return !Physics2D::OverlapCircleAll({4.4f, 0}, 0.2f, m).empty(); }},
      {"OverlapCircle", [](int m) { return Physics2D::OverlapCircle({4.4f, 0}, 0.2f, m) != nullptr; }},
      {"OverlapBoxAll", [](int m) { return !Physics2D::OverlapBoxAll({4.3f, 0}, {0.5f, 0.5f}, 0, m).empty(); }},
      {"OverlapPoint", [](int m) { return Physics2D::OverlapPoint({5.2f, 0.1f}, m) != nullptr; }},
      {"OverlapPointAll", [](int m) { return !Physics2D::OverlapPointAll({5.2f, 0.1f}, m).empty(); }},
      {"OverlapSphere", [](int m) { return !Physics2D::OverlapSphere({4.4f, 0, -9}, 0.2f, m).empty(); }},
      {"Raycast", [](int m) { return bool(Physics2D::Raycast({0, 0}, {1, 0}, 10, m)); }},
      {"RaycastAll", [](int m) { return !Physics2D::RaycastAll({0, 0}, {1, 0}, 10, m).empty(); }},
      {"CircleCast", [](int m) { return bool(Physics2D::CircleCast({0, 1}, 0.6f, {1, 0}, 10, m)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_TRUE(c.hits(enemy));
    EXPECT_TRUE(c.hits(LayerMask::kAllLayers));
    EXPECT_FALSE(c.hits(other));
  }
}

TEST_F(QueryTest, DefaultMaskSkipsIgnoreRaycast) {
  Add<CircleCollider2D>("Hero", {0, 0}, "Player");
  EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
  // Changed with no step in between, so the query has to use the object's present layer and not
  // one noted earlier.
  world->Find("Hero")->layer = LayerMask::NameToLayer("Ignore Raycast");  // the dying hero
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({0, 0}, LayerMask::kAllLayers), nullptr);
}

TEST_F(QueryTest, ResultsComeInCreationOrderWhateverThePlacement) {
  auto build = [&](World& w) {
    // Positions deliberately out of order so the physics engine's own tree order differs.
    const float xs[] = {3, -2, 7, 0, -6, 5, 1, -4, 6, -1, 2, -5, 4, -3};
    for (size_t i = 0; i < std::size(xs); ++i) {
      GameObject* go = w.CreateObject("c" + std::to_string(i));
      go->transform().SetPosition({xs[i], std::sin(static_cast<float>(i)), 0});
      go->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    }
  };
  build(*world);
  std::vector<std::string> expected;
  for (int i = 0; i < 14; ++i) expected.push_back("c" + std::to_string(i));
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 20)), expected);
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0, 0}, {20, 20}, 30)), expected);

  StepFixed(3);
  // The first world has been stepped by now while this one is new, so equal names in equal order
  // show that results don't hang on a world's past. Adding the module makes the static queries
  // answer for this world.
  auto second = std::make_unique<World>();  // a fresh run of the same scene
  second->AddModule<PhysicsModule>();
  build(*second);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 20)), expected);
}

TEST_F(QueryTest, ShapesAreExactNotTheirBoxes) {
  Add<CircleCollider2D>("Ball", {0, 0}, "Default")->SetRadius(1);
  auto* box = Add<BoxCollider2D>("Crate", {10, 0}, "Default");
  // Turned by 45 degrees, the unit crate covers |x| + |y| <= 0.707 around its centre: (0.6, 0.6)
  // sums to 1.2 and is out, (0.7, 0) is in.
  box->transform().SetRotation(45);
  auto* capsule = Add<CapsuleCollider2D>("Pill", {20, 0}, "Default");
  capsule->SetSize({1, 3});
  auto* tri = Add<PolygonCollider2D>("Ramp", {30, 0}, "Default");
  tri->SetPoints({{0, 0}, {2, 0}, {0, 2}});
  struct Case {
    Vector2 point;
    bool inside;
  };
  const Case cases[] = {
      {{0.9f, 0.9f}, false},   // in the ball's box, outside the ball
      {{0.6f, 0.6f}, true},
      {{10.6f, 0.6f}, false},  // in the unturned box, outside the turned one
      {{10.7f, 0}, true},
      {{20.45f, 1.45f}, false},  // corner of the capsule's box, outside its round end
      {{20, 1.4f}, true},
      {{31.5f, 1.5f}, false},  // beyond the ramp's slope
      {{30.5f, 0.5f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(Physics2D::OverlapPoint(c.point) != nullptr, c.inside);
  }
  // (0.9, 0.9) is 1.273 from the ball's centre, 0.273 beyond its edge, so a radius of 0.1 falls
  // short and 0.3 reaches.
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0.9f, 0.9f}, 0.1f).empty());
  EXPECT_FALSE(Physics2D::OverlapCircleAll({0.9f, 0.9f}, 0.3f).empty());
  // The turned crate is a diamond reaching 0.707 along each axis.
  EXPECT_TRUE(Physics2D::OverlapBoxAll({10.55f, 0.55f}, {0.2f, 0.2f}, 0).empty());
  EXPECT_FALSE(Physics2D::OverlapBoxAll({10.75f, 0}, {0.2f, 0.2f}, 0).empty());
  // The sign of the angle matters. At -45 the long side points along the diagonal at the crate and
  // reaches from 0.778 down to 0.478, past the crate's face at 0.5. At +45 the short side would
  // point there and stop at 0.678.
  EXPECT_FALSE(Physics2D::OverlapBoxAll({10.55f, 0.55f}, {0.2f, 0.6f}, -45).empty());
}

// The leap and teleport travel: r = 0.9 x the hero's half width, cast against the ground, stop
// 1.1 r short of the hit.
float GroundClampedTravel(const Collider2D& hero, Vector2 from, Vector2 dir, float wanted, int groundMask) {
  float r = 0.9f * hero.bounds().extents.x;
  if (r <= 0) r = 0.1f;
  RaycastHit2D hit = Physics2D::CircleCast(from, r, dir, wanted, groundMask);
  // hit.distance is how far the circle's centre travels. The clamp to 0 matters when the hero
  // already stands close: a hit at 0.3 with r = 0.45 gives 0.3 - 0.495, which would move it
  // backwards.
  return hit ? std::max(0.0f, hit.distance - 1.1f * r) : wanted;
}

TEST_F(QueryTest, CircleCastGivesTheDistanceForGroundClampedTravel) {
  auto* wall = Add<BoxCollider2D>("Wall", {5, 0}, "Obstacles");  // spans x 4.5..5.5
  auto* hero = Add<BoxCollider2D>("Hero", {0, 0}, "Player");
  const int ground = LayerMask::GetMask({"Obstacles", "WaterTiles", "Objects_Collider"});
  RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 0.45f, {1, 0}, 8, ground);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, wall);
  // The centre stops when the circle's front meets the wall's face: 4.5 - 0.45 = 4.05. The point
  // lies on the wall at 4.5, the centroid is the circle's centre at 4.05, and the fraction is
  // taken of the full length 8.
  EXPECT_NEAR(hit.distance, 4.05f, 1e-4f);
  EXPECT_NEAR(hit.fraction, 4.05f / 8, 1e-5f);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
  EXPECT_NEAR(hit.centroid.x, 4.05f, 1e-4f);

  EXPECT_NEAR(GroundClampedTravel(*hero, {0, 0}, {1, 0}, 8, ground), 4.05f - 1.1f * 0.45f, 1e-4f);
  EXPECT_FLOAT_EQ(GroundClampedTravel(*hero, {0, 0}, {1, 0}, 3, ground), 3);     // the wall is beyond reach
  EXPECT_FLOAT_EQ(GroundClampedTravel(*hero, {0, 0}, {-1, 0}, 8, ground), 8);    // nothing that way
  EXPECT_FLOAT_EQ(GroundClampedTravel(*hero, {4.2f, 0}, {1, 0}, 8, ground), 0);  // already against it
  // A corner is met by the round front of the circle, not its box.
  RaycastHit2D corner = Physics2D::CircleCast({0, 0.9f}, 0.45f, {1, 0}, 8, ground);
  ASSERT_TRUE(corner);
  // The centre passes 0.4 above the wall's top corner, so the circle touches it with sqrt(0.45^2 -
  // 0.4^2) = 0.206 still to go, giving 4.294. A square front would have stopped at 4.05.
  EXPECT_NEAR(corner.distance, 4.5f - std::sqrt(0.45f * 0.45f - 0.4f * 0.4f), 1e-4f);
}

TEST_F(QueryTest, RaycastsReportPointNormalAndSortByDistance) {
  auto* near = Add<BoxCollider2D>("Near", {3, 0}, "Default");
  auto* far = Add<CircleCollider2D>("Far", {8, 0}, "Default");
  // The direction has length 2, yet the distance comes out as 2.5 world units, so the length of
  // the direction doesn't scale the result.
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
  EXPECT_NEAR(hit.fraction, 2.5f / 20, 1e-6f);
  auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider, far);
  EXPECT_NEAR(all[1].distance, 7.5f, 1e-4f);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 20));

  // x 3.2 lies inside Near, which spans 2.5 to 3.5. That counts as a hit at distance 0 at first;
  // with the setting off, Near is passed over and Far is found.
  RaycastHit2D inside = Physics2D::Raycast({3.2f, 0}, {1, 0}, 20);
  EXPECT_EQ(inside.collider, near);
  EXPECT_EQ(inside.distance, 0);
  Physics2DSettings::queriesStartInColliders = false;
  EXPECT_EQ(Physics2D::Raycast({3.2f, 0}, {1, 0}, 20).collider, far);
}

TEST_F(QueryTest, TriggersInactiveObjectsAndDisabledColliders) {
  auto* trigger = Add<CircleCollider2D>("Trigger", {0, 0}, "Default");
  trigger->SetIsTrigger(true);
  auto* solid = Add<CircleCollider2D>("Solid", {0, 0}, "Default");
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"Trigger", "Solid"}));
  Physics2DSettings::queriesHitTriggers = false;
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"Solid"}));
  Physics2DSettings::queriesHitTriggers = true;
  solid->SetEnabled(false);
  trigger->gameObject().SetActive(false);
  EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
  EXPECT_FALSE(Physics2D::Raycast({-3, 0}, {1, 0}));
  trigger->gameObject().SetActive(true);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), trigger);
}

TEST_F(QueryTest, ColliderOverlapPointAndBounds) {
  auto* box = Add<BoxCollider2D>("Crate", {2, 1}, "Default");
  box->SetSize({2, 1});
  box->SetOffset({0.5f, 0});
  box->transform().SetLocalScale({2, 1, 1});
  const Bounds b = box->bounds();
  // Scale applies to offset and size alike: the centre is 2 + 0.5 * 2 = 3 and the half width 2 * 2
  // / 2 = 2, so the box runs from x 1 to 5.
  EXPECT_NEAR(b.center.x, 3, 1e-5f);
  EXPECT_NEAR(b.extents.x, 2, 1e-5f);
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
  EXPECT_TRUE(box->OverlapPoint({4.9f, 1.4f}));
  EXPECT_FALSE(box->OverlapPoint({5.1f, 1}));
}

TEST_F(QueryTest, StaticCollidersMovedTurnedOrScaledByCodeFollow) {
  auto* box = Add<BoxCollider2D>("Gate", {0, 0}, "Default");
  box->SetSize({4, 0.5f});
  EXPECT_TRUE(box->OverlapPoint({1.9f, 0}));
  box->transform().SetPosition({10, 0, 0});
  EXPECT_FALSE(box->OverlapPoint({1.9f, 0}));
  EXPECT_TRUE(box->OverlapPoint({11.9f, 0}));
  box->transform().SetRotation(90);
  EXPECT_FALSE(box->OverlapPoint({11.9f, 0}));
  EXPECT_TRUE(box->OverlapPoint({10, 1.9f}));
  box->transform().SetLocalScale({2, 1, 1});
  // Scale acts on the box's own x axis, which the turn has laid along world y. The half length
  // grows from 2 to 4 in that direction, which takes in 3.9.
  EXPECT_TRUE(box->OverlapPoint({10, 3.9f}));
  EXPECT_EQ(box->shapeCount(), 1);
}

// Queries between steps see every change since the last one, however the transform changed: a
// body moved by code, a collider carried by its moved parent, a child re-parented under a moved
// object, a whole group moved through its root; an object destroyed after moving leaves nothing
// behind.
TEST_F(QueryTest, QueriesBetweenStepsSeeEveryMoveHoweverItWasMade) {
  auto circleAt = [&](const std::string& name, Vector2 at, Transform* parent = nullptr) {
    auto* c = Add<CircleCollider2D>(name, at, "Default");
    c->SetRadius(0.25f);
    // Parented after being placed, and the world position is kept: Passenger stays at (10, 1) and
    // is not shifted by its carrier's 10.
    if (parent) c->transform().SetParent(parent);
    return c;
  };
  auto* runner = circleAt("Runner", {0, 0});
  Body(&runner->gameObject(), RigidbodyType2D::Kinematic);
  GameObject* carrier = Make("Carrier", {10, 0}, 0, false);
  Body(carrier, RigidbodyType2D::Dynamic);
  circleAt("Passenger", {10, 1}, &carrier->transform());
  GameObject* group = Make("Group", {20, 0}, 0, false);
  circleAt("Member", {20, 2}, &group->transform());
  auto* loose = circleAt("Loose", {30, 0});
  auto* doomed = circleAt("Doomed", {40, 0});
  // Brings the physics side up to date first, so that the moves below are changes since a step.
  StepFixed();

  struct Move {
    const char* what;
    std::function<void()> make;
    Vector2 probe;
    std::vector<std::string> found;
  };
  // The rows run in order on one scene and build on one another, so they can't be shuffled: the
  // last move of the group counts on Loose having joined it while the group stood at x 22.
  const std::vector<Move> moves = {
      {"a body moved by code",
       [&] {
         runner->transform().SetPosition({3, 3, 0});
       },
       {3, 3},
       {"Runner"}},
      {"the body's old place is empty", [] {}, {0, 0}, {}},
      {"a parent with a body carries its child",
       [&] {
         carrier->transform().SetPosition({12, 0, 0});
       },
       {12, 1},
       {"Passenger"}},
      {"a root without a body carries its child",
       [&] {
         group->transform().SetPosition({22, 0, 0});
       },
       {22, 2},
       {"Member"}},
      {"a child re-parented keeps its place",
       [&] { loose->transform().SetParent(&group->transform()); },
       {30, 0},
       {"Loose"}},
      {"then moves with its new parent",
       [&] {
         // Loose joined at x 30 with the group at 22, an offset of 8, so it lands on 25 + 8 = 33.
         group->transform().SetPosition({25, 0, 0});
       },
       {33, 0},
       {"Loose"}},
      {"an object destroyed after it moved",
       [&] {
         doomed->transform().SetPosition({50, 0, 0});
         // The move hasn't been through a step when the object goes, so an update still waiting
         // must go with it.
         world->DestroyImmediate(&doomed->gameObject());
       },
       {50, 0},
       {}},
  };
  for (const Move& m : moves) {
    m.make();
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll(m.probe, 0.1f)), m.found) << m.what;
  }
  StepFixed();
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({3, 3}, 0.1f)), (std::vector<std::string>{"Runner"})) << "after a step";
}

TEST(PhysicsWithoutModule, QueriesFindNothingAndSayWhyOnce) {
  // Statics outlast a test; without a reset the count of one warning could depend on what ran
  // earlier.
  engine::Physics2D::ResetStatics();
  LogCapture logs;
  World w;
  w.CreateObject("Rock")->AddComponent<CircleCollider2D>();
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 5).empty());
  EXPECT_FALSE(Physics2D::Raycast({-3, 0}, {1, 0}));
  EXPECT_EQ(logs.Count(LogLevel::Warning), 1);
  engine::Physics2D::ResetStatics();
}

TEST(LayerMaskTest, NamesMasksAndRenaming) {
  LayerMask::Reset();
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(LayerMask::LayerToName(8), "");  // not an engine layer: the game names it
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  ASSERT_TRUE(LayerMask::SetLayerName(6, "Hero"));
  ASSERT_TRUE(LayerMask::SetLayerName(7, "Friends"));
  // An unknown name adds no bit, although NameToLayer gives -1 for it: the result is 64 + 128 =
  // 192.
  EXPECT_EQ(LayerMask::GetMask({"Hero", "Friends", "Nowhere"}), (1 << 6) | (1 << 7));
  LogCapture logs;
  EXPECT_TRUE(LayerMask::SetLayerName(20, "Ghosts"));
  // A mask is an int with one bit for each layer, so layer numbers stop at 31.
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Beyond"));
  EXPECT_TRUE(logs.Contains("outside 0..31", LogLevel::Error));
  EXPECT_EQ(LayerMask::NameToLayer("Ghosts"), 20);
  LayerMask::Reset();
  EXPECT_EQ(LayerMask::NameToLayer("Ghosts"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("Hero"), -1);
}

}  // namespace

namespace {

// A wide query for layers holding few pieces tests them directly rather than through the broad
// phase; the same query with a crowded layer added (a tilemap of many boxes, so it walks the broad
// phase), less what that layer adds, must give the same colliders in the same order: over a
// seeded crowd of circles, turned boxes and polygons, triggers, bodies left out of the simulation,
// objects switched off and layers changed since the last step, and shapes touching the query.
TEST_F(QueryTest, AWideQueryForFewPiecesFindsWhatTheBroadPhaseWalkFinds) {
  GameObject* walls = Make("Walls", {0, 0}, LayerMask::NameToLayer("Obstacles"), false);
  auto* map = walls->AddComponent<Tilemap>();
  const int rock = map->AddTileName("rock");
  Random::Seed(5);
  for (int x = 0; x < 24; ++x)
    for (int y = 0; y < 24; ++y)
      if (Random::Value() < 0.3f) map->SetTile({x, y}, rock);
  walls->AddComponent<TilemapCollider2D>();
  const char* layers[] = {"Player", "Called", "Enemy"};
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 40; ++i) {
    // Values inside braces are evaluated left to right, so x is drawn before y whatever the
    // compiler, and eighths are exact in float.
    const Vector2 at{Random::Range(0, 24 * 8) / 8.0f, Random::Range(0, 24 * 8) / 8.0f};
    GameObject* go = Make("C" + std::to_string(i), at, LayerMask::NameToLayer(layers[i % 3]), false);
    go->transform().SetRotation(static_cast<float>(Random::Range(0, 8)) * 15);
    if (i % 4 == 1) {
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->SetBodyType(RigidbodyType2D::Kinematic);
      // Applies to i = 1, 9, 17, 25 and 33, which neither search path should return.
      if (i % 8 == 1) rb->SetSimulated(false);
    }
    if (i % 5 == 0)
      go->AddComponent<BoxCollider2D>()->SetSize({0.5f + static_cast<float>(i % 3) * 0.25f, 0.5f});
    else if (i % 5 == 1)
      go->AddComponent<PolygonCollider2D>();
    else
      go->AddComponent<CircleCollider2D>()->SetRadius(0.25f + static_cast<float>(i % 4) * 0.125f);
    if (i % 7 == 3) go->GetComponent<Collider2D>()->SetIsTrigger(true);
    crowd.push_back(go);
  }
  // A circle touching the edge of the first box query below, and a box touching it at a corner.
  Make("EdgeTouch", {12.5f, 6}, LayerMask::NameToLayer("Called"), false)->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  // Both touch exactly: the circle's left edge is at 12.5 - 0.5 = 12, and the box's top left
  // corner is at (12, 4), the bottom right corner of the query.
  Make("CornerTouch", {12.5f, 3.5f}, LayerMask::NameToLayer("Called"), false)->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  // Left out of the simulation, in the middle of that query: never found.
  GameObject* resting = Make("Resting", {8, 8}, LayerMask::NameToLayer("Called"), false);
  resting->AddComponent<Rigidbody2D>()->SetSimulated(false);
  resting->AddComponent<CircleCollider2D>();
  StepFixed();
  // Changed after the step, so the queries meet changes no step has seen: one piece switched off
  // and two moved to another layer, for example crowd[10] from Called (10 % 3 = 1) to Player.
  crowd[6]->SetActive(false);
  crowd[9]->layer = LayerMask::NameToLayer("Enemy");
  crowd[10]->layer = LayerMask::NameToLayer("Player");

  const int obstacles = LayerMask::GetMask({"Obstacles"});
  const int masks[] = {LayerMask::GetMask({"Player", "Called"}), LayerMask::GetMask({"Called"}),
                       LayerMask::GetMask({"Enemy", "Player"})};
  using Query = std::function<std::vector<Collider2D*>(int)>;
  std::vector<Query> queries = {
      [](int m) { return Physics2D::OverlapBoxAll({8, 8}, {8, 8}, 0, m); },  // its right edge at x 12, top at 12
      [](int m) { return Physics2D::OverlapBoxAll({12, 12}, {6, 10}, 30, m); },
  };
  for (int i = 0; i < 12; ++i) {
    const Vector2 at{Random::Range(0, 24 * 4) / 4.0f, Random::Range(0, 24 * 4) / 4.0f};
    const float radius = Random::Range(9, 40) / 4.0f;
    // at and radius are copied into the lambda, since they are gone by the time the query runs.
    queries.push_back([=](int m) { return Physics2D::OverlapCircleAll(at, radius, m); });
  }
  size_t seen = 0;
  for (size_t q = 0; q < queries.size(); ++q)
    for (int mask : masks) {
      // The wall bit brings in the crowded layer. Its hits are then taken out, which leaves the
      // same layers as the plain query, still in the order they were returned.
      std::vector<Collider2D*> walked = queries[q](mask | obstacles);
      std::erase_if(walked, [&](Collider2D* c) { return &c->gameObject() == walls; });
      EXPECT_EQ(Names(queries[q](mask)), Names(walked)) << "query " << q << " mask " << mask;
      seen += walked.size();
    }
  // Guards against a hollow pass, as two empty lists would compare equal too.
  EXPECT_GT(seen, 40u);
  // masks[1] is Called, the layer of the three named pieces, without the walls. Touching counts as
  // overlap, so both touching pieces are expected.
  const std::vector<std::string> firstBox = Names(Physics2D::OverlapBoxAll({8, 8}, {8, 8}, 0, masks[1]));
  EXPECT_NE(std::find(firstBox.begin(), firstBox.end(), "EdgeTouch"), firstBox.end());
  EXPECT_NE(std::find(firstBox.begin(), firstBox.end(), "CornerTouch"), firstBox.end());
  EXPECT_EQ(std::find(firstBox.begin(), firstBox.end(), "Resting"), firstBox.end());
}

}  // namespace
