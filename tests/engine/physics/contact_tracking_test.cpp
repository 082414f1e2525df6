// Contacts are kept from step to step; these pin what a component hears when pairs start and end
// together, and when colliders jump, switch off or go while touching.
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2DSettings.hpp"
#include "engine/physics/TilemapCollider2D.hpp"
#include "engine/render/Tilemap.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

using namespace engine;
using physicstest::ContactLog;
using physicstest::PhysicsTest;

namespace {

using Lines = std::vector<std::string>;

class ContactTrackingTest : public PhysicsTest {
 protected:
  Collider2D* Circle(GameObject* go, float radius, bool trigger = false) {
    auto* c = go->AddComponent<CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return c;
  }
  Collider2D* Box(GameObject* go, Vector2 size, bool trigger = false) {
    auto* c = go->AddComponent<BoxCollider2D>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return c;
  }
  // The lines heard from here on.
  Lines Heard(size_t from) const { return Lines(log.begin() + static_cast<std::ptrdiff_t>(from), log.end()); }

  // A trigger and the shape an overlap query needs to see what it overlaps.
  struct Trigger {
    GameObject* go;
    bool circle;
    Vector2 size;  // a circle's radius in x
  };
  // What each trigger heard (enter or stay) since the given line, against what an overlap query
  // with its shape finds now; returns how many it heard.
  int ExpectTriggersHearTheirOverlaps(const std::vector<Trigger>& triggers, size_t from, const std::string& when) {
    int total = 0;
    for (const Trigger& t : triggers) {
      const Vector2 at = t.go->transform().position().xy();
      std::vector<std::string> expected, heard;
      if (t.go->activeInHierarchy())
        for (Collider2D* c :
             t.circle ? Physics2D::OverlapCircleAll(at, t.size.x, ~0) : Physics2D::OverlapBoxAll(at, t.size, 0, ~0))
          if (&c->gameObject() != t.go &&
              !Physics2DSettings::GetIgnoreLayerCollision(t.go->layer, c->gameObject().layer))
            expected.push_back(c->gameObject().name);
      for (size_t i = from; i < log.size(); ++i)
        for (const char* what : {" trigger-enter ", " trigger-stay "}) {
          const std::string prefix = t.go->name + what;
          if (log[i].rfind(prefix, 0) == 0) heard.push_back(log[i].substr(prefix.size()));
        }
      std::sort(expected.begin(), expected.end());
      std::sort(heard.begin(), heard.end());
      EXPECT_EQ(heard, expected) << t.go->name << " " << when;
      total += static_cast<int>(heard.size());
    }
    return total;
  }
};

// In one step every exit comes before every enter and stay, and within each group the pairs go
// in the order their colliders were created (the earlier side hears first).
TEST_F(ContactTrackingTest, OneStepSendsExitsFirstThenEntersAndStaysInCreationOrder) {
  GameObject* zone = Make("Zone", {0, 0});
  Box(zone, {2, 2}, true);
  GameObject* leaver = Make("Leaver", {0.5f, 0});
  Body(leaver, RigidbodyType2D::Kinematic);
  Circle(leaver, 0.2f);
  GameObject* rock = Make("Rock", {-0.5f, 0});
  Circle(rock, 0.2f);
  GameObject* comer = Make("Comer", {10, 0});
  Body(comer, RigidbodyType2D::Kinematic);
  Circle(comer, 0.2f);
  // Two crates pressed together, and a third that will be pushed onto the second.
  GameObject* left = Make("Left", {20, 0});
  Rigidbody2D* leftBody = Body(left);
  Box(left, {1, 1});
  GameObject* right = Make("Right", {21, 0});
  Rigidbody2D* rightBody = Body(right);
  Box(right, {1, 1});
  StepFixed(2);
  ASSERT_EQ(Count("Zone trigger-stay Leaver"), 1);
  ASSERT_EQ(Count("Left collision-enter Right"), 1);

  // Pulled apart now, the crates part at the next step (contacts are judged as a step begins).
  leftBody->SetVelocity({-20, 0});
  rightBody->SetVelocity({20, 0});
  StepFixed();
  ASSERT_EQ(Count("Left collision-exit Right"), 0);
  leaver->transform().SetPosition({10, 5, 0});
  comer->transform().SetPosition({0, 0.5f, 0});
  const size_t from = log.size();
  StepFixed();
  EXPECT_EQ(Heard(from), (Lines{
                             "Zone trigger-exit Leaver",
                             "Leaver trigger-exit Zone",
                             "Left collision-exit Right",
                             "Right collision-exit Left",
                             "Zone trigger-stay Rock",
                             "Rock trigger-stay Zone",
                             "Zone trigger-enter Comer",
                             "Comer trigger-enter Zone",
                         }));
}

// Moved by code: a trigger put on top of a wall hears it in the very next step, and leaves it
// the step after it is put elsewhere; a solid body put into a trigger likewise.
TEST_F(ContactTrackingTest, CollidersPutInPlaceByCodeAreSeenAtTheNextStep) {
  GameObject* walls = Make("Walls", {0, 0}, LayerMask::NameToLayer("Obstacles"));
  walls->AddComponent<Tilemap>()->SetTile({5, 0}, "wall");
  walls->AddComponent<TilemapCollider2D>();
  GameObject* shot = Make("Shot", {0, 0.5f});
  Body(shot, RigidbodyType2D::Kinematic);
  Circle(shot, 0.1f, true);
  GameObject* zone = Make("Zone", {-10, 0});
  Box(zone, {1, 1}, true);
  GameObject* crate = Make("Crate", {0, 10});
  Circle(crate, 0.3f);  // static: only its transform moves it
  StepFixed(2);
  ASSERT_TRUE(log.empty());

  shot->transform().SetPosition({5.5f, 0.5f, 0});
  crate->transform().SetPosition({-10, 0, 0});
  StepFixed();
  EXPECT_EQ(log, (Lines{"Walls trigger-enter Shot", "Shot trigger-enter Walls", "Zone trigger-enter Crate",
                        "Crate trigger-enter Zone"}));
  shot->transform().SetPosition({0, 0.5f, 0});
  crate->transform().SetPosition({0, 10, 0});
  const size_t from = log.size();
  StepFixed();
  EXPECT_EQ(Heard(from), (Lines{"Walls trigger-exit Shot", "Shot trigger-exit Walls", "Zone trigger-exit Crate",
                                "Crate trigger-exit Zone"}));
  StepFixed(3);
  EXPECT_EQ(log.size(), from + 4);
}

// Switched off and on again between two steps: the exit comes at once, and the next step starts
// the contact afresh (an enter, not a stay), for triggers and collisions alike.
TEST_F(ContactTrackingTest, AColliderSwitchedOffAndOnBetweenStepsEndsAndStartsItsContacts) {
  GameObject* zone = Make("Zone", {-0.3f, 0});
  Box(zone, {1, 1}, true);
  GameObject* wall = Make("Wall", {1, 0});
  Box(wall, {1, 3});
  GameObject* mob = Make("Mob", {0.2f, 0});
  Rigidbody2D* rb = Body(mob);
  Collider2D* c = Circle(mob, 0.3f);
  rb->SetVelocity({5, 0});
  StepFixed(10);
  ASSERT_EQ(Count("Mob collision-enter Wall"), 1);
  ASSERT_EQ(Count("Mob trigger-enter Zone"), 1);

  const size_t from = log.size();
  c->SetEnabled(false);
  EXPECT_EQ(Heard(from), (Lines{"Zone trigger-exit Mob", "Mob trigger-exit Zone", "Wall collision-exit Mob",
                                "Mob collision-exit Wall"}));
  c->SetEnabled(true);
  rb->SetVelocity({5, 0});
  const size_t again = log.size();
  StepFixed();
  EXPECT_EQ(Heard(again), (Lines{"Zone trigger-enter Mob", "Mob trigger-enter Zone", "Wall collision-enter Mob",
                                 "Mob collision-enter Wall"}));
  StepFixed(3);
  EXPECT_EQ(Count("Mob collision-enter Wall"), 2);
  EXPECT_EQ(Count("Mob trigger-enter Zone"), 2);
  EXPECT_EQ(Count("Mob trigger-exit Zone"), 1);
}

// An object that goes while touching: the others hear one exit per contact, the object itself
// nothing more, deferred or at once.
TEST_F(ContactTrackingTest, AnObjectDestroyedWhileTouchingEndsEachOfItsContactsOnce) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "at once" : "at the end of the frame");
    log.clear();
    Ref<GameObject> zone = Make("Zone", {-0.3f, 0});
    Box(zone.Get(), {1, 1}, true);
    Ref<GameObject> wall = Make("Wall", {1, 0});
    Box(wall.Get(), {1, 3});
    GameObject* mob = Make("Mob", {0.2f, 0});
    Rigidbody2D* rb = Body(mob);
    Circle(mob, 0.3f);
    rb->SetVelocity({5, 0});
    StepFixed(10);
    ASSERT_EQ(Count("Wall collision-enter Mob"), 1);

    const size_t from = log.size();
    if (immediate)
      world->DestroyImmediate(mob);
    else
      world->Destroy(mob);
    StepFixed(3);
    // Destroyed at the end of the frame, the mob still takes part in that frame's step.
    const Lines exits{"Zone trigger-exit Mob", "Wall collision-exit Mob"};
    Lines expected{"Zone trigger-stay Mob", "Mob trigger-stay Zone"};
    expected.insert(expected.end(), exits.begin(), exits.end());
    EXPECT_EQ(Heard(from), immediate ? exits : expected);
    EXPECT_EQ(physics->contactCount(), 0);
    world->DestroyImmediate(zone.Get());
    world->DestroyImmediate(wall.Get());
    StepFixed();
  }
}

// A layer pair switched off while in contact ends it at the next step; switched on again, the
// contact starts again.
TEST_F(ContactTrackingTest, TheLayerMatrixChangedWhileTouchingEndsAndRestartsTheContact) {
  const int player = LayerMask::NameToLayer("Player"), enemy = LayerMask::NameToLayer("Enemy");
  GameObject* hero = Make("Hero", {0, 0}, player);
  Rigidbody2D* rb = Body(hero);
  Circle(hero, 0.3f);
  GameObject* foe = Make("Foe", {0.5f, 0}, enemy);
  Body(foe, RigidbodyType2D::Kinematic);
  Circle(foe, 0.3f);
  GameObject* zone = Make("Zone", {-0.6f, 0}, enemy);
  Box(zone, {1, 1}, true);
  StepFixed(2);
  ASSERT_EQ(Count("Hero collision-enter Foe"), 1);
  ASSERT_EQ(Count("Hero trigger-enter Zone"), 1);

  Physics2DSettings::IgnoreLayerCollision(player, enemy);
  size_t from = log.size();
  StepFixed();
  EXPECT_EQ(Heard(from), (Lines{"Hero collision-exit Foe", "Foe collision-exit Hero", "Hero trigger-exit Zone",
                                "Zone trigger-exit Hero"}));
  Physics2DSettings::IgnoreLayerCollision(player, enemy, false);
  rb->SetPosition({0, 0});
  rb->SetVelocity({});
  from = log.size();
  StepFixed();
  EXPECT_EQ(Heard(from), (Lines{"Hero collision-enter Foe", "Foe collision-enter Hero", "Hero trigger-enter Zone",
                                "Zone trigger-enter Hero"}));
}

// A body meeting a tilemap on two of its pieces at once hears one enter with the points of both.
TEST_F(ContactTrackingTest, ACollisionThroughTwoPiecesIsOneEnterWithEveryPoint) {
  GameObject* walls = Make("Walls", {0, 0}, LayerMask::NameToLayer("Obstacles"));
  auto* map = walls->AddComponent<Tilemap>();
  map->SetTile({3, 0}, "wall");
  map->SetTile({3, 2}, "wall");
  auto* tiles = walls->AddComponent<TilemapCollider2D>();
  GameObject* crate = Make("Crate", {1, 1.5f});
  Rigidbody2D* rb = Body(crate);
  Box(crate, {1, 2.8f});
  rb->SetVelocity({5, 0});
  StepFixed(20);
  ASSERT_EQ(tiles->shapeCount(), 2);
  EXPECT_EQ(Count("Crate collision-enter Walls"), 1);
  EXPECT_EQ(Count("Walls collision-enter Crate"), 1);
  const auto& heard = crate->GetComponent<ContactLog>()->collisions;
  ASSERT_EQ(heard.size(), 1u);
  ASSERT_EQ(heard[0].contactCount(), 4);
  // The lower piece's points, then the upper's, each as the physics engine lists them.
  const float ys[] = {0.1f, 1.02f, 2.9f, 1.98f};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(heard[0].contacts[i].point.y, ys[i], 0.01f) << i;
  for (const ContactPoint2D& p : heard[0].contacts) {
    EXPECT_NEAR(p.point.x, 3, 0.05f);
    EXPECT_NEAR(p.normal.x, -1, 1e-4f);  // from the walls towards the crate
  }
  EXPECT_EQ(physics->contactCount(), 1);
}

}  // namespace

// Over a seeded crowd moved by code each step, every trigger hears (enter or stay) exactly the
// colliders an overlap query with its own shape reports: circles and boxes, one collider of many
// pieces (the tilemap), shapes touching exactly on an edge or a point (placed on a grid of
// sixteenths, so positions are exact) and triggers overlapping triggers.
TEST_F(ContactTrackingTest, EachStepTriggersHearWhatAnOverlapQueryWithTheirShapeFinds) {
  GameObject* walls = Make("Walls", {0, 0}, 0, false);
  auto* map = walls->AddComponent<Tilemap>();
  const int rock = map->AddTileName("rock");
  Random::Seed(11);
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 12; ++y)
      if (Random::Value() < 0.25f) map->SetTile({x, y}, rock);
  walls->AddComponent<TilemapCollider2D>();

  auto gridPoint = [] {
    return Vector2{static_cast<float>(Random::Range(0, 12 * 16)) / 16, static_cast<float>(Random::Range(0, 12 * 16)) / 16};
  };
  std::vector<Trigger> triggers;
  for (int i = 0; i < 14; ++i) {
    const bool circle = i % 2 == 0;
    GameObject* go = Make("T" + std::to_string(i), gridPoint());
    const Vector2 size{static_cast<float>(Random::Range(4, 24)) / 16, static_cast<float>(Random::Range(4, 24)) / 16};
    if (circle)
      Circle(go, size.x, true);
    else
      Box(go, size, true);
    triggers.push_back({go, circle, size});
  }
  std::vector<GameObject*> movers;
  for (int i = 0; i < 30; ++i) {
    GameObject* go = Make("M" + std::to_string(i), gridPoint());
    Body(go, RigidbodyType2D::Kinematic);
    if (i % 3 == 0)
      Box(go, {static_cast<float>(Random::Range(2, 16)) / 16, static_cast<float>(Random::Range(2, 16)) / 16});
    else
      Circle(go, static_cast<float>(Random::Range(2, 12)) / 16);
    movers.push_back(go);
  }
  // Exact touches: a box on a trigger box's edge, a circle on its corner, a circle on a circle.
  triggers.push_back({Make("TE", {20, 20}), false, {1, 1}});
  Box(triggers.back().go, {1, 1}, true);
  Box(Make("ME", {21, 20}), {1, 1});
  Circle(Make("MC", {20.5f, 21}), 0.5f);
  triggers.push_back({Make("TC", {20, 23}), true, {0.5f, 0.5f}});
  Circle(triggers.back().go, 0.5f, true);
  Circle(Make("MT", {21, 23}), 0.5f);

  int heardTouches = 0;
  for (int step = 0; step < 40; ++step) {
    for (GameObject* go : movers) {
      const Vector2 p = gridPoint();
      go->transform().SetPosition({p.x, p.y, 0});
    }
    const size_t from = log.size();
    StepFixed();
    ExpectTriggersHearTheirOverlaps(triggers, from, "at step " + std::to_string(step));
    heardTouches += ExpectTriggersHearTheirOverlaps({triggers.end() - 2, triggers.end()}, from, "touching");
  }
  EXPECT_EQ(heardTouches, 40 * 3);  // ME and MC on TE, MT on TC, every step
}

// A trigger on a static body keeps what static colliders it overlaps between steps: every change
// to what lies on static bodies, made between steps, is heard at the next step as a query sees it.
TEST_F(ContactTrackingTest, StaticTriggersSeeEveryChangeToWhatLiesOnStaticBodies) {
  GameObject* walls = Make("Walls", {0, 0});
  auto* map = walls->AddComponent<Tilemap>();
  const int rock = map->AddTileName("rock");
  map->SetTile({0, 0}, rock);
  walls->AddComponent<TilemapCollider2D>();
  std::vector<Trigger> triggers = {{Make("Zone", {4, 4}), false, {6, 6}}, {Make("Chest", {1, 1}), true, {0.5f, 0.5f}}};
  Box(triggers[0].go, {6, 6}, true);
  Circle(triggers[1].go, 0.5f, true);
  GameObject* post = Make("Post", {20, 20});  // static, no body
  Box(post, {1, 1});
  GameObject* gate = Make("Gate", {4, 4});  // a static body of its own
  Rigidbody2D* gateBody = Body(gate, RigidbodyType2D::Static);
  Box(gate, {1, 1});
  GameObject* runner = Make("Runner", {30, 30});
  Body(runner, RigidbodyType2D::Kinematic);
  Circle(runner, 0.25f);
  GameObject* crate = nullptr;
  const int enemy = LayerMask::NameToLayer("Enemy");

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"nothing", [] {}},
      {"a static collider moved in by its transform", [&] { post->transform().SetPosition({3, 3, 0}); }},
      {"a tile added under the chest's edge", [&] { map->SetTile({1, 2}, rock); }},
      {"a tile removed", [&] { map->SetTile({0, 0}, Tilemap::kNoTile); }},
      {"a static body moved out through its body", [&] { gateBody->SetPosition({15, 4}); }},
      {"a static body moved back by its transform", [&] { gate->transform().SetPosition({6, 5, 0}); }},
      {"a static body left out of the simulation", [&] { gateBody->SetSimulated(false); }},
      {"and put back", [&] { gateBody->SetSimulated(true); }},
      {"a static body turned kinematic", [&] { gateBody->SetBodyType(RigidbodyType2D::Kinematic); }},
      {"which moves out", [&] { gate->transform().SetPosition({16, 16, 0}); }},
      {"and turned static again far off", [&] { gateBody->SetBodyType(RigidbodyType2D::Static); }},
      {"a moving body passing in", [&] { runner->transform().SetPosition({2, 2, 0}); }},
      {"a static collider made inside", [&] { crate = Make("Crate", {5, 5}); Box(crate, {0.5f, 0.5f}); }},
      {"its object switched off", [&] { crate->SetActive(false); }},
      {"and on", [&] { crate->SetActive(true); }},
      {"its layer no longer meeting the zone's", [&] {
         Physics2DSettings::IgnoreLayerCollision(0, enemy);
         crate->layer = enemy;
       }},
      {"the layers meeting again", [&] { Physics2DSettings::IgnoreLayerCollision(0, enemy, false); }},
      {"the zone itself moved", [&] { triggers[0].go->transform().SetPosition({14, 14, 0}); }},
      {"a static collider destroyed inside", [&] { world->DestroyImmediate(gate); }},
      {"the chest grown over the tiles", [&] {
         triggers[1].size = {1.5f, 1.5f};
         static_cast<CircleCollider2D*>(triggers[1].go->GetComponent<Collider2D>())->SetRadius(1.5f);
       }},
  };
  int heard = 0;
  for (const Change& change : changes) {
    change.make();
    const size_t from = log.size();
    StepFixed();
    heard += ExpectTriggersHearTheirOverlaps(triggers, from, std::string("after ") + change.what);
    // Unchanged, the next step hears the same.
    const size_t again = log.size();
    StepFixed();
    ExpectTriggersHearTheirOverlaps(triggers, again, std::string("a step after ") + change.what);
  }
  EXPECT_GT(heard, 20);
}
