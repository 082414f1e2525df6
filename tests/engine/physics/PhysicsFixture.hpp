/*
 * Turns contact callbacks into lines of text, so a physics test can compare what was heard and in
 * what order. Objects built with Make write to one shared log unless told not to. A test builds
 * its objects, advances with StepFixed, then reads the log directly or through Count and IndexOf.
 */
#pragma once
// A world with physics, one fixed step per frame, and a component that writes down every contact
// step it hears.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/content/GameInfo.hpp"
#include "tests/support/EngineTest.hpp"

namespace physicstest {

using namespace engine;

// Lines like "Hero trigger-enter Walls" in the order heard.
class ContactLog : public Component {
 public:
  // Not owned; while null, no lines are written.
  std::vector<std::string>* lines = nullptr;
  // Filled on collision enter only, even when lines is null.
  std::vector<Collision2D> collisions;

 protected:
  void Write(const char* what, Collider2D* other) {
    if (lines) lines->push_back(gameObject().name + " " + what + " " + other->gameObject().name);
  }
  void OnTriggerEnter2D(Collider2D* other) override { Write("trigger-enter", other); }
  void OnTriggerStay2D(Collider2D* other) override { Write("trigger-stay", other); }
  void OnTriggerExit2D(Collider2D* other) override { Write("trigger-exit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    collisions.push_back(c);
    Write("collision-enter", c.collider);
  }
  // Collision stays are not logged, so a lasting collision adds no lines, unlike a lasting trigger
  // overlap.
  void OnCollisionExit2D(const Collision2D& c) override { Write("collision-exit", c.collider); }
};

class PhysicsTest : public testsupport::EngineTest {
 protected:
  static constexpr float kFixed = 0.02f;

  void SetUp() override {
    EngineTest::SetUp();
    Physics2D::ResetStatics();
    game::RegisterGameNames();  // the tests use the game's layer names
    physics = world->AddModule<PhysicsModule>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Physics2D::ResetStatics();
  }

  // Frames of exactly one physics step each.
  void StepFixed(int steps = 1) { Step(steps, kFixed); }

  GameObject* Make(const std::string& name, Vector2 at, int layer = 0, bool logged = true) {
    GameObject* go = world->CreateObject(name);
    go->transform().SetPosition({at.x, at.y, 0});
    go->layer = layer;
    if (logged) go->AddComponent<ContactLog>()->lines = &log;
    return go;
  }
  Rigidbody2D* Body(GameObject* go, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    // Keeps a box from turning when hit, so its edges stay where a test expects them.
    rb->SetFreezeRotation(true);
    return rb;
  }

  int Count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
  // Index of the first exact match, or -1. Rule out -1 before comparing order, as it sorts ahead
  // of every real index.
  int IndexOf(const std::string& line) const {
    auto it = std::find(log.begin(), log.end(), line);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
  }

  PhysicsModule* physics = nullptr;
  std::vector<std::string> log;
};

}  // namespace physicstest
