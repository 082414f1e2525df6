// Cost of particles: 20 looping systems of about 200 live particles each, simulated and drawn
// to the null device every frame (what a busy fight with auras and dust asks of the CPU).
#include <benchmark/benchmark.h>

#include "engine/backend/headless/NullRenderDevice.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/RenderModule.hpp"

namespace {

using namespace engine;

// Configures one looping aura; the benchmark places twenty of them before a camera, runs them
// until they fill, then times whole world steps that simulate and draw them. The random seed is
// fixed first so that runs are comparable. The device is declared outside the world's scope
// because the render module holds a pointer to it.
void BuildAura(World& world, int index) {
  auto* go = world.CreateObject("Aura");
  // Lays the auras out in five columns and, for twenty, four rows: index 7 gives column 2, row 1,
  // so (0, -1), and index 19 gives (6, 3).
  go->transform().SetPosition({static_cast<float>(index % 5) * 3 - 6, static_cast<float>(index / 5) * 2 - 3, 0});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.startLifetime = MinMaxCurve(1.5f, 3.0f);
  ps->main.startSpeed = MinMaxCurve(0.5f, 1.5f);
  ps->main.startSize = MinMaxCurve(0.2f, 0.4f);
  ps->main.startColor = MinMaxGradient(Color(0.3f, 0.9f, 0.3f, 0.8f), Color(0.5f, 1, 0.5f, 0.9f));
  ps->main.maxParticles = 200;
  // With lifetimes of 1.5 to 3 seconds, midpoint 2.25, this rate would sustain about 202
  // particles, just over the cap.
  ps->emission.rateOverTime = 90.0f;  // above what 200 can hold, so each stays full
  ps->shape.shapeType = ParticleSystemShapeType::Circle;
  ps->shape.radius = 2.7f;
  ps->shape.radiusThickness = 0.2f;
  ps->velocityOverLifetime.enabled = true;
  ps->velocityOverLifetime.y = MinMaxCurve(0.5f, 1.2f);
  ps->forceOverLifetime.enabled = true;
  ps->forceOverLifetime.y = MinMaxCurve(0.2f, 0.4f);
  ps->rotationOverLifetime.enabled = true;
  ps->rotationOverLifetime.z = MinMaxCurve(-30.0f, 30.0f);
  ps->sizeOverLifetime.enabled = true;
  // Curve keys are time then value: half size at birth, 1.2 times at mid-life, nothing at death.
  ps->sizeOverLifetime.size = MinMaxCurve(1.0f, AnimationCurve{{0, 0.5f}, {0.5f, 1.2f}, {1, 0}});
  ps->colorOverLifetime.enabled = true;
  // Here the value comes first and the time second. Alpha rises over the first tenth of a life and
  // fades over the last fifth, so a 3-second particle takes 0.3 s to appear and 0.6 s to vanish.
  ps->colorOverLifetime.color = Gradient({{Color(0.5f, 1, 0.5f), 0}, {Color(0.7f, 1, 0.7f), 0.5f}, {Color(0.3f, 1, 0.3f), 1}},
                                         {{0, 0}, {1, 0.1f}, {1, 0.8f}, {0, 1}});
}

void BM_TwentySystemsOf200(benchmark::State& state) {
  Random::Seed(7);
  NullRenderDevice device(1280, 720);
  {
    World world;
    world.AddModule<RenderModule>(&device);
    auto* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    // Half the view height in world units: 11.25 units over 720 pixels is 64 pixels per unit,
    // making the view 20 units wide.
    cam->AddComponent<Camera>()->orthographicSize = 5.625f;
    for (int i = 0; i < 20; ++i) BuildAura(world, i);
    world.StepFrames(240);  // fill up
    // Counted once after the warm-up, outside the timed loop; with twenty systems capped at 200 it
    // cannot exceed 4000.
    int live = 0;
    for (auto* ps : world.FindAll<ParticleSystem>()) live += ps->particleCount();
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["particles"] = live;
  }
  ParticleSystemRenderer::Reset();
}
BENCHMARK(BM_TwentySystemsOf200)->Unit(benchmark::kMicrosecond);

}  // namespace
