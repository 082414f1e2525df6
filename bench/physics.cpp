// Physics costs that scale with a battle level: one fixed step with 300 dynamic bodies on a
// 100 x 100 tile map, a frame's worth of area queries, and one fixed step of a crowded battle
// (contacts and triggers).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider2D.hpp"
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

// The layers this program uses, at the game's numbers. Without names every NameToLayer below
// answered -1: objects landed on no layer and the queries' masks were empty.
void NameLayers() {
  LayerMask::SetLayerName(8, "Enemy");
  LayerMask::SetLayerName(9, "Obstacles");
}

struct Level {
  std::unique_ptr<World> world;
  PhysicsModule* physics = nullptr;
  TilemapCollider2D* walls = nullptr;
  std::vector<Vector2> probes;

  explicit Level(int bodies) {
    Physics2D::ResetStatics();
    NameLayers();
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

// A battle at its busiest: 100 enemies and 20 allies pressing on the hero in a walled room, so
// most of them touch a neighbour; the hero's hitbox, trigger zones, pickups and flying shots
// (kinematic triggers) overlap them. Every step each walker is steered towards the hero.
struct Crowd {
  std::unique_ptr<World> world;
  PhysicsModule* physics = nullptr;
  std::vector<Rigidbody2D*> walkers;
  std::vector<Rigidbody2D*> shots;
  Vector2 hero{20, 20};
  int step = 0;

  Crowd() {
    Physics2D::ResetStatics();
    NameLayers();
    world = std::make_unique<World>();
    physics = world->AddModule<PhysicsModule>();
    Lcg rng;
    GameObject* mapObject = world->CreateObject("Walls");
    mapObject->layer = LayerMask::NameToLayer("Obstacles");
    auto* map = mapObject->AddComponent<Tilemap>();
    const int rock = map->AddTileName("rock");
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool border = x == 0 || y == 0 || x == 39 || y == 39;
        const bool pillar = x % 8 == 4 && y % 8 == 4 && (x != 20 || y != 20);
        if (border || pillar) map->SetTile({x, y}, rock);
      }
    mapObject->AddComponent<TilemapCollider2D>();

    GameObject* heroObject = world->CreateObject("Hero");
    heroObject->transform().SetPosition({hero.x, hero.y, 0});
    auto* heroBody = heroObject->AddComponent<Rigidbody2D>();
    heroBody->SetFreezeRotation(true);
    heroObject->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    GameObject* hitbox = world->CreateObject("Hitbox", &heroObject->transform());
    auto* hitboxBox = hitbox->AddComponent<BoxCollider2D>();
    hitboxBox->SetSize({2.5f, 2.5f});
    hitboxBox->SetIsTrigger(true);

    // Enemies on a ring of rows around the hero, allies closer in: 0.55 apart, so radius 0.3 touches.
    for (int i = 0; i < 120; ++i) {
      const int row = i / 20, column = i % 20;
      GameObject* go = world->CreateObject(i < 100 ? "Enemy" : "Ally");
      go->transform().SetPosition({hero.x - 5.5f + 0.55f * static_cast<float>(column),
                                   hero.y + (i < 100 ? 1.5f : -1.5f) + 0.55f * static_cast<float>(i < 100 ? row : -1)});
      auto* rb = go->AddComponent<Rigidbody2D>();
      rb->SetFreezeRotation(true);
      rb->SetDrag(4);
      go->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
      walkers.push_back(rb);
    }
    for (int i = 0; i < 12; ++i) {  // zones and traps
      GameObject* zone = world->CreateObject("Zone");
      zone->transform().SetPosition({6 + 2.5f * static_cast<float>(i), 6 + 2.5f * static_cast<float>(i)});
      auto* box = zone->AddComponent<BoxCollider2D>();
      box->SetSize({5, 5});
      box->SetIsTrigger(true);
    }
    for (int i = 0; i < 30; ++i) {  // gold and loot on the floor
      GameObject* pickup = world->CreateObject("Gold");
      pickup->transform().SetPosition({2 + rng.Next() * 36, 2 + rng.Next() * 36});
      auto* circle = pickup->AddComponent<CircleCollider2D>();
      circle->SetRadius(0.4f);
      circle->SetIsTrigger(true);
    }
    for (int i = 0; i < 20; ++i) {  // shots crossing the room
      GameObject* shot = world->CreateObject("Shot");
      shot->transform().SetPosition({2 + rng.Next() * 36, 2 + rng.Next() * 36});
      auto* rb = shot->AddComponent<Rigidbody2D>();
      rb->SetBodyType(RigidbodyType2D::Kinematic);
      auto* circle = shot->AddComponent<CircleCollider2D>();
      circle->SetRadius(0.15f);
      circle->SetIsTrigger(true);
      shots.push_back(rb);
    }
    for (int i = 0; i < 100; ++i) Step();  // the crowd closes in and presses
  }

  void Step() {
    for (Rigidbody2D* rb : walkers) {
      const Vector2 to = hero - rb->position();
      const float length = to.Length();
      rb->SetVelocity(length > 1e-3f ? to * (2.5f / length) : Vector2{});
    }
    const float t = 0.02f * static_cast<float>(++step);
    for (size_t i = 0; i < shots.size(); ++i) {
      const float k = static_cast<float>(i);
      shots[i]->MovePosition({20 + 17 * std::sin(0.7f * t + k), 20 + 17 * std::cos(0.5f * t + 1.3f * k)});
    }
    physics->OnFixedStep(*world, 0.02f);
  }
};

void BM_FixedStepBattleCrowdWithTriggers(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) crowd.Step();
  state.counters["contacts"] = crowd.physics->contactCount();
  state.counters["colliders"] = crowd.physics->colliderCount();
}
BENCHMARK(BM_FixedStepBattleCrowdWithTriggers)->Unit(benchmark::kMicrosecond);

}  // namespace
