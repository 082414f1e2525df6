// Cost of one battle frame: the hero built from its template (body, animator, movement, input,
// health bar) and 100 training dummies with health bars, each burning under a damage-over-time
// effect, so every frame moves bars, ticks effects and spawns damage numbers.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiModule.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/content/HeroTemplates.hpp"
#include "game/content/TrainingDummy.hpp"

namespace {

void BM_HeroAndHundredBurning(benchmark::State& state) {
  engine::Screen::SetSize(1280, 720);
  engine::World world;
  world.AddModule<engine::PhysicsModule>();
  engine::UiModule::Install(world);
  engine::Random::Seed(7);
  engine::ShuffleRandom::Seed(7);
  game::HeroTemplates::Register();

  engine::GameObject* cam = world.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>()->orthographicSize = 12;
  engine::RectTransform::Create(world, "Canvas")->gameObject().AddComponent<engine::Canvas>();

  game::HeroTemplates::SpawnHero(world, {0, 0, 0});
  static int burn;
  for (int i = 0; i < 100; ++i) {
    engine::GameObject* go =
        game::HeroTemplates::SpawnTrainingDummy(world, {-15.0f + (i % 10) * 3.0f, -12.0f + (i / 10) * 2.5f, 0});
    auto* dummy = go->GetComponent<game::TrainingDummy>();
    dummy->maxHP = dummy->hp = 1e9f;
    // Staggered ticks, so some burn in every frame.
    dummy->ApplyDoT(1, 0.25f + 0.01f * (i % 7), 1e6f, "", &burn, nullptr);
  }
  world.StepFrames(10);
  for (auto _ : state) world.Step(1.0f / 60.0f);
  state.counters["numbers"] = static_cast<double>(world.GetModule<engine::FloatingText>()->ActiveCount());
}
BENCHMARK(BM_HeroAndHundredBurning)->Unit(benchmark::kMicrosecond);

}  // namespace
