/*
 * Builds small 2D scenes, advances them by fixed steps and checks which enter, stay and exit
 * messages the colliders send and where the bodies end up. Objects from Make write their messages
 * to a shared log as lines like "Hero trigger-enter Walls", which Count and IndexOf then search. A
 * step lasts 0.02 s, so step counts follow from distance and speed. New contacts are found during
 * a step, so a scene is set up and stepped before it is checked. Counts add up over a whole test
 * unless the log is cleared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/Log.hpp"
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

// Lets a small trigger hero pass through other colliders. ExpectOneCrossing reads the log after
// the fact, so a test must step far enough for the hero to come out on the far side, or the exit
// is missing.
class TriggerTest : public PhysicsTest {
 protected:
  // A trigger circle on a dynamic body sliding right at 5 units/s (0.1 per step) along y = 0.5.
  Rigidbody2D* MakeMover(Vector2 at) {
    GameObject* hero = Make("Hero", at, LayerMask::NameToLayer("Player"));
    Rigidbody2D* rb = Body(hero);
    auto* c = hero->AddComponent<CircleCollider2D>();
    c->SetRadius(0.25f);
    c->SetIsTrigger(true);
    rb->SetVelocity({5, 0});
    return rb;
  }
  // Checks one crossing: enter once per side, stays only in between, exit once per side.
  void ExpectOneCrossing(const std::string& other) {
    // Both directions are checked, since the hero and the other object log their own messages.
    // With other = "Crate" the pairs are "Hero|Crate" and "Crate|Hero", split at the bar into
    // listener and partner.
    for (const std::string& pair : {"Hero|" + other, other + "|Hero"}) {
      const std::string self = pair.substr(0, pair.find('|')), them = pair.substr(pair.find('|') + 1);
      SCOPED_TRACE(self);
      EXPECT_EQ(Count(self + " trigger-enter " + them), 1);
      EXPECT_EQ(Count(self + " trigger-exit " + them), 1);
      const int enter = IndexOf(self + " trigger-enter " + them), exit = IndexOf(self + " trigger-exit " + them);
      EXPECT_LT(enter, exit);
      int stays = 0;
      for (int i = 0; i < static_cast<int>(log.size()); ++i)
        if (log[static_cast<size_t>(i)] == self + " trigger-stay " + them) {
          EXPECT_GT(i, enter);
          EXPECT_LT(i, exit);
          ++stays;
        }
      // Rules out a contact that ends early. The tightest case is the crate, 1 wide: a circle of
      // radius 0.25 overlaps it over 1.5 units, about 15 steps at 0.1 each.
      EXPECT_GT(stays, 10);
    }
  }
};

TEST_F(TriggerTest, MovingTriggerCrossesAStaticTilemapAndAStaticBoxOncePerTransition) {
  // Two wall columns (x 5..7) three cells high, and a crate further on.
  GameObject* walls = Make("Walls", {0, 0}, LayerMask::NameToLayer("Obstacles"));
  // The six tiles count as one collider for messages. The hero's circle spans y 0.25 to 0.75,
  // within one row of cells, and passes the seam between the columns at x 6, which must not log a
  // second enter or an early exit.
  auto* map = walls->AddComponent<Tilemap>();
  for (int x = 5; x < 7; ++x)
    for (int y = -1; y < 2; ++y) map->SetTile({x, y}, "wall");
  walls->AddComponent<TilemapCollider2D>();
  GameObject* crate = Make("Crate", {11, 0.5f}, LayerMask::NameToLayer("Objects_Collider"));
  crate->AddComponent<BoxCollider2D>()->SetSize({1, 1});

  Rigidbody2D* hero = MakeMover({3, 0.5f});
  StepFixed(150);
  ExpectOneCrossing("Walls");
  ExpectOneCrossing("Crate");
  // A trigger never pushes: the hero kept its speed through both.
  EXPECT_NEAR(hero->position().x, 3 + 150 * 0.1f, 1e-3f);
  EXPECT_NEAR(hero->velocity().x, 5, 1e-4f);
}

TEST_F(TriggerTest, StaticTriggerReportsEveryKindOfBody) {
  GameObject* zone = Make("Zone", {0, 0});
  auto* box = zone->AddComponent<BoxCollider2D>();
  box->SetSize({2, 2});
  box->SetIsTrigger(true);
  Make("StaticRock", {0.5f, 0})->AddComponent<CircleCollider2D>();
  GameObject* kin = Make("Kinematic", {-0.5f, 0});
  Body(kin, RigidbodyType2D::Kinematic);
  kin->AddComponent<CircleCollider2D>();
  Make("Far", {5, 0})->AddComponent<CircleCollider2D>();
  StepFixed(2);
  EXPECT_EQ(Count("Zone trigger-enter StaticRock"), 1);
  EXPECT_EQ(Count("Zone trigger-enter Kinematic"), 1);
  EXPECT_EQ(Count("Kinematic trigger-enter Zone"), 1);
  // Two steps give one stay: the first step sends the enter, and stays begin with the step after
  // it.
  EXPECT_EQ(Count("Zone trigger-stay StaticRock"), 1);
  EXPECT_EQ(Count("Zone trigger-enter Far"), 0);
}

// Destroys or deactivates from inside contact steps.
class Reaction : public Component {
 public:
  // Runs inside the trigger callback, in the middle of a physics step. When empty it is skipped,
  // because calling an empty std::function throws.
  std::function<void(Collider2D*)> onEnter;

 protected:
  void OnTriggerEnter2D(Collider2D* other) override {
    if (onEnter) onEnter(other);
  }
};

TEST_F(TriggerTest, CallbacksThatDestroyOrDeactivateObjectsAreSafe) {
  struct Case {
    const char* name;
    std::function<void(Reaction&, Collider2D*)> react;
    // 0 when the zone destroys itself, as it no longer hears the end of the contact; 1 when it
    // merely deactivates itself, so an object switched off is still told that its contact ended.
    int zoneExits;  // exits the zone hears from the hero
  };
  const Case cases[] = {
      {"destroy the other object", [](Reaction& r, Collider2D* o) { r.world().Destroy(&o->gameObject()); }, 1},
      {"destroy itself", [](Reaction& r, Collider2D*) { r.world().Destroy(&r.gameObject()); }, 0},
      {"deactivate the other at once", [](Reaction&, Collider2D* o) { o->gameObject().SetActive(false); }, 1},
      {"deactivate itself at once", [](Reaction& r, Collider2D*) { r.gameObject().SetActive(false); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    // Held through Ref, which tests false once its object is destroyed. Two of the cases destroy
    // one of the pair, and the cleanup below would otherwise use a dangling pointer.
    Ref<GameObject> zone = Make("Zone", {4, 0.5f});
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    auto* reaction = zone->AddComponent<Reaction>();
    reaction->onEnter = [&, reaction](Collider2D* o) { c.react(*reaction, o); };
    Ref<Rigidbody2D> hero = MakeMover({2, 0.5f});
    StepFixed(40);
    EXPECT_EQ(Count("Zone trigger-enter Hero"), 1);
    EXPECT_EQ(Count("Zone trigger-exit Hero"), c.zoneExits);
    EXPECT_LE(Count("Hero trigger-exit Zone"), 1);
    // The hero may or may not have had its own enter when the zone reacts. Either is accepted, but
    // an exit without a matching enter is not.
    EXPECT_LE(Count("Hero trigger-exit Zone"), Count("Hero trigger-enter Zone"));
    if (zone) world->DestroyImmediate(zone.Get());
    if (hero) world->DestroyImmediate(&hero->gameObject());
    StepFixed();
  }
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsContactsAtOnce) {
  GameObject* zone = Make("Zone", {0, 0});
  auto* trigger = zone->AddComponent<BoxCollider2D>();
  trigger->SetIsTrigger(true);
  GameObject* rock = Make("Rock", {0.2f, 0});
  Body(rock, RigidbodyType2D::Kinematic);
  auto* solid = rock->AddComponent<CircleCollider2D>();
  StepFixed();
  ASSERT_EQ(Count("Rock trigger-enter Zone"), 1);
  // No step runs before the next two checks: switching off sends both exits from within the call.
  solid->SetEnabled(false);
  EXPECT_EQ(Count("Rock trigger-exit Zone"), 1);
  EXPECT_EQ(Count("Zone trigger-exit Rock"), 1);
  StepFixed(3);
  EXPECT_EQ(Count("Zone trigger-exit Rock"), 1);
  solid->SetEnabled(true);
  StepFixed();
  EXPECT_EQ(Count("Zone trigger-enter Rock"), 2);
}

TEST_F(PhysicsTest, TwoDynamicBodiesCollideAndPart) {
  GameObject* a = Make("A", {0, 0});
  Rigidbody2D* ra = Body(a);
  a->AddComponent<BoxCollider2D>();
  GameObject* b = Make("B", {3, 0});
  Rigidbody2D* rb = Body(b);
  b->AddComponent<BoxCollider2D>();
  ra->SetVelocity({5, 0});
  // The facing sides are 2 units apart (0.5 to 2.5), which takes 20 steps at 0.1; the other 10
  // leave room for the push.
  StepFixed(30);
  EXPECT_EQ(Count("A collision-enter B"), 1);
  EXPECT_EQ(Count("B collision-enter A"), 1);
  // This is what A heard, so collider and rigidbody describe B, the partner, while otherCollider
  // is A's own.
  auto& heard = a->GetComponent<ContactLog>()->collisions;
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].collider->gameObject().name, "B");
  EXPECT_EQ(heard[0].otherCollider->gameObject().name, "A");
  EXPECT_EQ(heard[0].rigidbody, rb);
  EXPECT_GT(heard[0].contactCount(), 0);
  EXPECT_NEAR(heard[0].contacts[0].normal.x, -1, 1e-4f);  // from B towards A
  EXPECT_NEAR(heard[0].relativeVelocity.x, 5, 1e-3f);     // A's speed relative to B as they met
  EXPECT_GT(rb->velocity().x, 0);                         // B was pushed

  ra->SetVelocity({-5, 0});
  rb->SetVelocity({5, 0});
  StepFixed(5);
  EXPECT_EQ(Count("A collision-exit B"), 1);
  EXPECT_EQ(Count("B collision-exit A"), 1);
}

TEST_F(PhysicsTest, KinematicMovePositionArrivesExactlyInOneStep) {
  GameObject* go = Make("Mover", {0, 0});
  go->transform().SetPosition({0, 0, -2});
  Rigidbody2D* rb = Body(go, RigidbodyType2D::Kinematic);
  go->AddComponent<CircleCollider2D>();
  for (Vector2 target : {Vector2{1, 0.5f}, Vector2{-20, 7}}) {  // a short move and one beyond a step's reach
    rb->MovePosition(target);
    EXPECT_NE(rb->position(), target);  // nothing moves before the step
    StepFixed();
    EXPECT_EQ(rb->position(), target);
    EXPECT_EQ(go->transform().position(), (Vector3{target.x, target.y, -2}));
    EXPECT_EQ(rb->velocity(), Vector2{});
  }
}

TEST_F(PhysicsTest, KinematicMovePushesADynamicBody) {
  GameObject* pusher = Make("Pusher", {0, 0});
  Rigidbody2D* kin = Body(pusher, RigidbodyType2D::Kinematic);
  pusher->AddComponent<BoxCollider2D>();
  GameObject* crate = Make("Crate", {1.5f, 0});
  Rigidbody2D* dyn = Body(crate);
  crate->AddComponent<BoxCollider2D>();
  for (int i = 1; i <= 20; ++i) {
    // The pusher's right side starts at 0.5 and the crate's left at 1.0, so they meet around step
    // 5. The repeated small moves after that must stay one contact, hence a single enter.
    kin->MovePosition({0.1f * static_cast<float>(i), 0});
    StepFixed();
  }
  EXPECT_NEAR(kin->position().x, 2.0f, 1e-5f);
  // The pusher ends with its right side at 2.5, so the crate's centre should be near 3.0; the
  // bound of 2.9 leaves room for a slight overlap.
  EXPECT_GT(dyn->position().x, 2.9f);
  EXPECT_EQ(Count("Crate collision-enter Pusher"), 1);
}

TEST_F(PhysicsTest, TransformMovedByCodeTeleportsTheBody) {
  GameObject* go = Make("Hero", {0, 0});
  Rigidbody2D* rb = Body(go);
  go->AddComponent<CircleCollider2D>();
  StepFixed();
  // Written to the transform although a body drives the object. Queries must see it before a step,
  // and the step must take it over and not write the old position back.
  go->transform().SetPosition({20, 5, 3});
  EXPECT_EQ(Physics2D::OverlapPoint({20, 5}), go->GetComponent<Collider2D>());  // queries see it at once
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  StepFixed();
  EXPECT_EQ(rb->position(), (Vector2{20, 5}));
  EXPECT_EQ(go->transform().position().z, 3);
}

TEST_F(PhysicsTest, BodiesOwnTheirPositionAndKeepDepth) {
  GameObject* go = Make("Hero", {0, 0});
  go->transform().SetPosition({0, 0, 1.5f});
  Rigidbody2D* rb = Body(go);
  go->AddComponent<CircleCollider2D>();
  rb->SetVelocity({2, -1});
  StepFixed(50);
  EXPECT_NEAR(go->transform().position().x, 2, 1e-3f);
  EXPECT_NEAR(go->transform().position().y, -1, 1e-3f);
  EXPECT_EQ(go->transform().position().z, 1.5f);
}

TEST_F(PhysicsTest, ImpulseKnocksBackAndDragSlowsDown) {
  GameObject* go = Make("Enemy", {0, 0});
  Rigidbody2D* rb = Body(go);
  go->AddComponent<CircleCollider2D>();
  rb->SetMass(2);
  rb->AddImpulse({3, 0});
  EXPECT_NEAR(rb->velocity().x, 1.5f, 1e-5f);  // impulse / mass
  rb->SetDrag(5);
  // With drag 5 the speed falls roughly by e^-5 in one second, from 1.5 to about 0.01, and the
  // distance nears 1.5 / 5 = 0.3. The two bounds catch drag that is missing and drag that stops
  // the body dead.
  StepFixed(50);
  EXPECT_LT(rb->velocity().x, 0.05f);
  EXPECT_GT(rb->position().x, 0.2f);
}

TEST_F(PhysicsTest, IsKinematicSwitchesAndRestoresTheEarlierType) {
  GameObject* go = Make("Hero", {0, 0});
  Rigidbody2D* rb = Body(go);
  rb->SetIsKinematic(true);
  EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
  rb->SetIsKinematic(false);
  EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
  // Turning the flag off returns to the type held before it was turned on. A plain fallback to
  // Dynamic would pass the first half of the test and fail here.
  rb->SetBodyType(RigidbodyType2D::Static);
  rb->SetIsKinematic(true);
  rb->SetIsKinematic(false);
  EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Static);
}

TEST_F(PhysicsTest, LayerMatrixLetsIgnoredLayersPassAndALayerChangeTakesEffect) {
  const int player = LayerMask::NameToLayer("Player"), enemy = LayerMask::NameToLayer("Enemy");
  Physics2DSettings::IgnoreLayerCollision(player, enemy);
  EXPECT_TRUE(Physics2DSettings::GetIgnoreLayerCollision(enemy, player));
  GameObject* hero = Make("Hero", {0, 0}, player);
  Rigidbody2D* rh = Body(hero);
  hero->AddComponent<BoxCollider2D>();
  GameObject* foe = Make("Foe", {3, 0}, enemy);
  Body(foe, RigidbodyType2D::Kinematic);
  foe->AddComponent<BoxCollider2D>();
  GameObject* zone = Make("Zone", {6, 0}, enemy);
  auto* trigger = zone->AddComponent<BoxCollider2D>();
  trigger->SetIsTrigger(true);

  rh->SetVelocity({5, 0});
  // 80 steps cover 8 units, through Foe at 3 and the trigger at 6. Ignoring a pair stops its
  // messages as well as the push, hence the empty log.
  StepFixed(80);
  EXPECT_TRUE(log.empty());
  EXPECT_GT(rh->position().x, 7.5f);  // straight through

  hero->layer = 0;  // Default collides with everything
  rh->SetPosition({0, 0});
  rh->SetVelocity({5, 0});
  StepFixed(60);
  EXPECT_EQ(Count("Hero collision-enter Foe"), 1);
  EXPECT_LT(rh->position().x, 2.1f);  // stopped by the kinematic foe

  hero->layer = player;
  rh->SetPosition({6, 0});
  StepFixed(2);
  EXPECT_EQ(Count("Zone trigger-enter Hero"), 0);
  // The hero already overlaps the zone, so the enter that follows comes from the matrix change and
  // not from a fresh approach.
  Physics2DSettings::IgnoreLayerCollision(player, enemy, false);
  StepFixed();
  EXPECT_EQ(Count("Zone trigger-enter Hero"), 1);
}

TEST_F(PhysicsTest, TriggerFlagChangedAtRunTime) {
  GameObject* shard = Make("Shard", {0, 0});
  Rigidbody2D* rs = Body(shard);
  auto* c = shard->AddComponent<CircleCollider2D>();
  GameObject* wall = Make("Wall", {2, 0});
  wall->AddComponent<BoxCollider2D>();
  rs->SetVelocity({5, 0});
  StepFixed(15);
  EXPECT_EQ(Count("Shard collision-enter Wall"), 1);
  // The shard lies against the wall at about x 1 when the flag flips. The solid contact must end
  // and a trigger contact begin for the same pair, without the shapes parting first.
  c->SetIsTrigger(true);
  rs->SetVelocity({5, 0});  // the wall no longer stops it
  StepFixed(2);
  EXPECT_EQ(Count("Shard collision-exit Wall"), 1);
  EXPECT_EQ(Count("Shard trigger-enter Wall"), 1);
  EXPECT_EQ(Count("Wall trigger-enter Shard"), 1);
  StepFixed(20);
  EXPECT_GT(rs->position().x, 2.5f);
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheParentBody) {
  GameObject* hero = Make("Hero", {0, 0});
  Rigidbody2D* rb = Body(hero);
  GameObject* feet = world->CreateObject("Feet", &hero->transform());
  feet->transform().SetLocalPosition({0, -1, 0});
  auto* box = feet->AddComponent<BoxCollider2D>();
  box->SetSize({0.5f, 0.5f});
  rb->SetVelocity({1, 0});
  StepFixed(50);
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_NEAR(box->bounds().center.x, 1, 1e-3f);
  EXPECT_NEAR(box->bounds().center.y, -1, 1e-3f);
  EXPECT_EQ(Physics2D::OverlapPoint({1, -1}), box);
  // The box spans x 0.75 to 1.25 by now, so a hit here would mean its shape stayed at the start.
  EXPECT_EQ(Physics2D::OverlapPoint({0, -1}), nullptr);
}

class Thrower : public Component {
 protected:
  void OnTriggerEnter2D(Collider2D*) override { throw std::runtime_error("boom"); }
};

TEST_F(PhysicsTest, AThrowingContactStepIsLoggedAndTheOthersStillRun) {
  LogCapture logs;
  // Made without the automatic listener so that Thrower can be added ahead of ContactLog. In the
  // other order the log line could be written before the throw and prove nothing.
  GameObject* zone = Make("Zone", {0, 0}, 0, false);
  zone->AddComponent<Thrower>();
  zone->AddComponent<ContactLog>()->lines = &log;
  zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  Make("Rock", {0, 0})->AddComponent<CircleCollider2D>();
  StepFixed(2);
  EXPECT_TRUE(logs.Contains("boom", LogLevel::Error));
  EXPECT_EQ(Count("Zone trigger-enter Rock"), 1);
  EXPECT_EQ(Count("Rock trigger-enter Zone"), 1);
  EXPECT_EQ(Count("Zone trigger-stay Rock"), 1);
}

TEST_F(PhysicsTest, BodiesSwitchedOff) {
  GameObject* zone = Make("Zone", {0, 0});
  zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
  GameObject* mob = Make("Mob", {0.3f, 0});
  Rigidbody2D* rb = Body(mob);
  auto* c = mob->AddComponent<CircleCollider2D>();
  StepFixed();
  ASSERT_EQ(Count("Zone trigger-enter Mob"), 1);

  // Not simulated: out of contacts (ending with an exit) and out of queries.
  rb->SetSimulated(false);
  StepFixed();
  EXPECT_EQ(Count("Zone trigger-exit Mob"), 1);
  EXPECT_EQ(Physics2D::OverlapPoint({0.3f, 0}, LayerMask::GetMask({"Default"})), zone->GetComponent<Collider2D>());
  rb->SetSimulated(true);
  StepFixed();
  EXPECT_EQ(Count("Zone trigger-enter Mob"), 2);

  // The body component removed: its collider stays, now static, and the contact goes on.
  rb->SetEnabled(false);
  StepFixed(2);
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
  EXPECT_EQ(Count("Zone trigger-exit Mob"), 1);
  // Counted over the whole test: the earlier steps brought enters and an exit but no stay, so both
  // stays come from the two steps without the body.
  EXPECT_EQ(Count("Zone trigger-stay Mob"), 2);
  rb->SetEnabled(true);
  StepFixed();
  EXPECT_EQ(c->attachedRigidbody(), rb);
  EXPECT_EQ(Count("Zone trigger-exit Mob"), 1);
}

TEST_F(PhysicsTest, ModuleAddedLaterPicksUpExistingColliders) {
  auto late = std::make_unique<World>();
  GameObject* rock = late->CreateObject("Rock");
  rock->AddComponent<CircleCollider2D>();
  // The collider exists before there is a module to register with, so the module has to gather
  // what it finds. The static query then answers for this world, although the fixture has one too.
  late->AddModule<PhysicsModule>();
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), rock->GetComponent<Collider2D>());
}

TEST_F(PhysicsTest, BadShapeValuesAreLoggedAndReplaced) {
  LogCapture logs;
  GameObject* go = Make("Odd", {0, 0});
  auto* box = go->AddComponent<BoxCollider2D>();
  box->SetSize({0, -3});
  auto* circle = go->AddComponent<CircleCollider2D>();
  // NaN fails ordinary comparisons, so a check written as radius <= 0 would let it through.
  circle->SetRadius(std::nanf(""));
  EXPECT_TRUE(logs.Contains("BoxCollider2D on 'Odd'", LogLevel::Warning));
  EXPECT_TRUE(logs.Contains("CircleCollider2D on 'Odd'", LogLevel::Warning));
  StepFixed();
  EXPECT_EQ(box->shapeCount(), 1);
  EXPECT_GT(box->size().x, 0);
  EXPECT_GT(circle->radius(), 0);
}

}  // namespace
