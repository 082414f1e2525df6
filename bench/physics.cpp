// Physics costs that scale with a battle level: one fixed step with 300 dynamic bodies on a
// 100 x 100 tile map, and a frame's worth of area queries.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/TilemapCollider2D.hpp"
#include "engine/render/Tilemap.hpp"

namespace {

using namespace engine;

// Fixed sequence so every run measures the same level.
struct Lcg {
  uint32_t s = 12345;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
};

struct Level {
  std::unique_ptr<World> world;
  PhysicsModule* physics = nullptr;
  TilemapCollider2D* walls = nullptr;
  std::vector<Vector2> probes;

  explicit Level(int bodies) {
    Physics2D::ResetStatics();
    world = std::make_unique<World>();
    physics = world->AddModule<PhysicsModule>();
    Lcg rng;
    GameObject* mapObject = world->CreateObject("Objects_Collider");
    mapObject->layer = LayerMask::NameToLayer("Obstacles");
    auto* map = mapObject->AddComponent<Tilemap>();
    const int rock = map->AddTileName("rock");
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const bool border = x == 0 || y == 0 || x == 99 || y == 99;
        if (border || rng.Next() < 0.12f) map->SetTile({x, y}, rock);
      }
    walls = mapObject->AddComponent<TilemapCollider2D>();
    const int enemy = LayerMask::NameToLayer("Enemy");
    for (int placed = 0; placed < bodies;) {
      Vector2Int cell{1 + static_cast<int>(rng.Next() * 97), 1 + static_cast<int>(rng.Next() * 97)};
      if (map->HasTile(cell)) continue;
      GameObject* go = world->CreateObject("Mob");
      go->layer = enemy;
      go->transform().SetPosition(map->CellToWorld(cell));
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->SetFreezeRotation(true);
      go->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
      rb->SetVelocity({rng.Next() * 6 - 3, rng.Next() * 6 - 3});
      ++placed;
    }
    for (int i = 0; i < 1000; ++i) probes.push_back({1 + rng.Next() * 98, 1 + rng.Next() * 98});
    physics->OnFixedStep(*world, 0.02f);  // shapes built, first contacts made
  }
};

void BM_FixedStep300BodiesOnTilemap(benchmark::State& state) {
  Level level(300);
  for (auto _ : state) level.physics->OnFixedStep(*level.world, 0.02f);
  state.counters["tileBoxes"] = level.walls->shapeCount();
  state.counters["contacts"] = level.physics->contactCount();
}
BENCHMARK(BM_FixedStep300BodiesOnTilemap)->Unit(benchmark::kMicrosecond);

void BM_OverlapCircleAll1000Queries(benchmark::State& state) {
  Level level(300);
  const int mask = LayerMask::GetMask({"Enemy", "Obstacles"});
  size_t found = 0;
  for (auto _ : state) {
    for (Vector2 p : level.probes) {
      auto hits = Physics2D::OverlapCircleAll(p, 1.5f, mask);
      found += hits.size();
      benchmark::DoNotOptimize(hits.data());
    }
  }
  state.counters["hitsPerQuery"] =
      benchmark::Counter(static_cast<double>(found) / 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapCircleAll1000Queries)->Unit(benchmark::kMicrosecond);

}  // namespace
