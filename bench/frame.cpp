// Cost of one frame of the loop: 1,000 objects with a frame step, 300 dynamic bodies in contact
// with each other, and 100 routines waiting and resuming.
#include <benchmark/benchmark.h>

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace {

// Its Update does a single addition, so the cost measured is mostly that of reaching 1,000
// components.
struct Wanderer : engine::Component {
  float phase = 0;
  void Update() override { phase += engine::Time::deltaTime(); }
};

struct Pulser : engine::Component {
  int pulses = 0;
  // Never finishes: each round suspends twice, first for 0.05 s (about three frames at 1/60 s),
  // then until the next frame, so both kinds of wait are exercised.
  engine::Routine Pulse() {
    for (;;) {
      co_await engine::WaitSeconds{0.05f};
      ++pulses;
      co_await engine::NextFrame{};
    }
  }
  void Start() override { StartRoutine(Pulse()); }
};

void BM_Frame(benchmark::State& state) {
  engine::World world;
  world.AddModule<engine::PhysicsModule>();
  // Seeded before the first draw, so each call of this function builds the same positions and
  // velocities.
  engine::Random::Seed(7);
  engine::ShuffleRandom::Seed(7);
  for (int i = 0; i < 1000; ++i) {
    engine::GameObject* go = world.CreateObject("obj" + std::to_string(i));
    go->AddComponent<Wanderer>();
    go->transform().SetPosition({engine::Random::Range(-30.0f, 30.0f), engine::Random::Range(-30.0f, 30.0f), 0});
    if (i < 300) {
      auto* body = go->AddComponent<engine::Rigidbody2D>();
      body->SetBodyType(engine::RigidbodyType2D::Dynamic);
      go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
      body->SetVelocity({engine::Random::Range(-2.0f, 2.0f), engine::Random::Range(-2.0f, 2.0f)});
    }
    // The groups nest: objects 0 to 99 carry a body and a routine, 100 to 299 a body only.
    if (i < 100) go->AddComponent<Pulser>();
  }
  // Warm-up frames stay outside the timed loop, which keeps first-frame work out of the result.
  world.StepFrames(10);
  for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
