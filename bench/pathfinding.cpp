// A* on enemy-sized grids (73 x 73, 110 x 110 and 130 x 130 nodes: the Small, Medium and Large
// levels with their border) for a near goal, a goal across the map, a goal walled off by tiles
// (the region check answers it before any search), a goal across the map boxed in by blocking
// points (characters standing round the hero: the game's search sees the small pocket round the
// goal and answers at once; the reference visits everything it can reach before it gives up), the
// same goal boxed in by a ring of points six cells out (the game's flood from the goal's side
// visits the ring's inside while the search heads for it) and the goal cut off by a line of
// points across the middle of the map (both sides are big: the game's search, like the
// reference, visits everything it can reach on the start's side), with the game's search against
// the plain reference search it must match; and the grid update every re-plan runs first, with
// 0, 5 and 20 blocking points.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Tilemap.hpp"
#include "game/enemies/Grid.hpp"
#include "game/enemies/Pathfinding.hpp"
#include "game/enemies/ReferencePathfinding.hpp"

namespace {

enum Goal { kNear = 0, kFar = 1, kUnreachable = 2, kBoxed = 3, kWideBoxed = 4, kCutOff = 5 };

// A field with a fifth of its cells blocked at random, a clear lane along the bottom-left to
// top-right diagonal so the far goal is reachable, and a sealed pocket in the top-left corner.
struct Field {
  engine::World world;
  game::TilemapList tilemaps;
  std::unique_ptr<game::Grid> grid;
  engine::Vector2 start, near, far, sealed;

  explicit Field(int size) {
    auto* map = world.CreateObject("Walls")->AddComponent<engine::Tilemap>();
    tilemaps.push_back(map);
    engine::Random::Seed(static_cast<uint32_t>(size));
    for (int x = 0; x < size; ++x)
      for (int y = 0; y < size; ++y) {
        const bool lane = std::abs(x - y) <= 1;
        const bool pocket = x <= 4 && y >= size - 5;
        const bool ring = x <= 5 && y >= size - 6 && !(x <= 4 && y >= size - 5);
        if (ring || (!lane && !pocket && engine::Random::Value() < 0.2f)) map->SetTile({x, y}, "wall");
      }
    grid = game::Grid::Create(&tilemaps, {0, 0}, {static_cast<float>(size), static_cast<float>(size)}, 1);
    start = {2.5f, 2.5f};
    near = {9.5f, 9.5f};
    far = {size - 2.5f, size - 2.5f};
    sealed = {1.5f, size - 1.5f};
  }
  engine::Vector2 GoalOf(int kind) const {
    return kind == kNear ? near : kind == kUnreachable ? sealed : far;
  }
  // Blocking points on the ring of cells `reach` out from the far goal (1: the eight round it),
  // which itself stays open.
  void BoxInFarGoal(int reach) {
    for (int dx = -reach; dx <= reach; ++dx)
      for (int dy = -reach; dy <= reach; ++dy)
        if (std::max(std::abs(dx), std::abs(dy)) == reach)
          grid->AddDynamicObstacle(far + engine::Vector2{static_cast<float>(dx), static_cast<float>(dy)});
    grid->UpdateGrid();
  }
  // A column of blocking points through the middle, from edge to edge.
  void CutInHalf(int size) {
    for (int y = 0; y < size; ++y) grid->AddDynamicObstacle({size / 2 + 0.5f, y + 0.5f});
    grid->UpdateGrid();
  }
};

template <class Search>
void BM_FindPath(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  if (state.range(1) == kBoxed) field.BoxInFarGoal(1);
  if (state.range(1) == kWideBoxed) field.BoxInFarGoal(6);
  if (state.range(1) == kCutOff) field.CutInHalf(static_cast<int>(state.range(0)));
  Search search(field.grid.get());
  const engine::Vector2 goal = field.GoalOf(static_cast<int>(state.range(1)));
  size_t length = 0;
  for (auto _ : state) {
    auto path = search.FindPath(field.start, goal);
    length = path ? path->size() : 0;
    benchmark::DoNotOptimize(path);
  }
  state.counters["path"] = static_cast<double>(length);
}

void PathArgs(benchmark::internal::Benchmark* b) {
  for (int size : {73, 110, 130})
    for (int goal : {kNear, kFar, kUnreachable, kBoxed, kWideBoxed, kCutOff}) b->Args({size, goal});
  b->ArgNames({"size", "goal"})->Unit(benchmark::kMicrosecond);
}

void BM_UpdateGrid(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  for (int i = 0; i < state.range(1); ++i)
    field.grid->AddDynamicObstacle({engine::Random::Range(0.0f, 100.0f), engine::Random::Range(0.0f, 100.0f)});
  for (auto _ : state) field.grid->UpdateGrid();
}

void BM_BuildGrid(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  const float size = static_cast<float>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(game::Grid::Create(&field.tilemaps, {0, 0}, {size, size}, 1));
}

}  // namespace

BENCHMARK_TEMPLATE(BM_FindPath, game::Pathfinding)->Apply(PathArgs);
BENCHMARK_TEMPLATE(BM_FindPath, game::ReferencePathfinding)->Apply(PathArgs);
BENCHMARK(BM_UpdateGrid)->ArgsProduct({{110}, {0, 5, 20}})->ArgNames({"size", "points"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildGrid)->Arg(73)->Arg(110)->Arg(130)->Unit(benchmark::kMicrosecond);
