// The walkability grid: sizes and refusals, node lookup, neighbours, tiles and blocking points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Tilemap.hpp"
#include "game/enemies/Grid.hpp"
#include "game/enemies/Pathfinding.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

using engine::Vector2;
using game::Grid;
using game::Node;

class GridTest : public testsupport::EngineTest {
 protected:
  engine::Tilemap* AddTilemap(const char* name, Vector2 at = {}) {
    engine::GameObject* go = world->CreateObject(name);
    go->transform().SetPosition({at.x, at.y, 0});
    auto* map = go->AddComponent<engine::Tilemap>();
    tilemaps.push_back(map);
    return map;
  }
  game::TilemapList tilemaps;
};

TEST_F(GridTest, TenByTenCellsHaveCentresHalfACellIn) {
  Grid grid(&tilemaps, {2, -3}, {10, 10}, 1);
  ASSERT_TRUE(grid.IsValid());
  EXPECT_EQ(grid.gridSizeX, 10);
  EXPECT_EQ(grid.gridSizeY, 10);
  EXPECT_EQ(grid.GetNodes().size(), 100u);
  EXPECT_EQ(grid.NodeAt(0, 0).Position(), (Vector2{2.5f, -2.5f}));
  EXPECT_EQ(grid.NodeAt(9, 3).Position(), (Vector2{11.5f, 0.5f}));
  EXPECT_EQ(grid.NodeAt(9, 3).GridX(), 9);
  EXPECT_EQ(grid.NodeAt(9, 3).GridY(), 3);
}

TEST_F(GridTest, CellCountRoundsHalvesToEvenAndLookupClampsIntoTheGrid) {
  Grid grid(&tilemaps, {0, 0}, {10.5f, 11.5f}, 1);
  EXPECT_EQ(grid.gridSizeX, 10);
  EXPECT_EQ(grid.gridSizeY, 12);
  Node* node = grid.GetNodeAtPosition({10.2f, 0.1f});
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GridX(), 9) << "column 10 does not exist; the lookup clamps";
}

TEST_F(GridTest, EdgesOfTheRectangle) {
  Grid grid(&tilemaps, {1, 1}, {4, 3}, 0.5f);
  Node* corner = grid.GetNodeAtPosition({1, 1});
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner, &grid.NodeAt(0, 0));
  EXPECT_EQ(grid.GetNodeAtPosition({5, 2}), nullptr) << "right edge";
  EXPECT_EQ(grid.GetNodeAtPosition({2, 4}), nullptr) << "top edge";
  EXPECT_EQ(grid.GetNodeAtPosition({0.99f, 2}), nullptr);
  EXPECT_EQ(grid.GetNodeAtPosition({std::nanf(""), 2}), nullptr);
  EXPECT_EQ(grid.GetNodeAtPosition({4.99f, 3.99f}), &grid.NodeAt(7, 5));
}

TEST_F(GridTest, BadSizesAreRefusedWithALogLine) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    Vector2 size;
    float node;
  } cases[] = {
      {{10, 10}, 0},          {{10, 10}, -1},       {{10, 10}, std::nanf("")}, {{0, 10}, 1},
      {{10, -2}, 1},          {{inf, 10}, 1},       {{0.4f, 0.4f}, 1},         {{1e6f, 1e6f}, 1},
      {{10, 10}, 1e-30f},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    EXPECT_EQ(Grid::Create(&tilemaps, {0, 0}, c.size, c.node), nullptr) << c.size.x << " x " << c.size.y << " by " << c.node;
    EXPECT_TRUE(log.Contains("Grid refused", engine::LogLevel::Error));
    Grid refused(&tilemaps, {0, 0}, c.size, c.node);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_EQ(refused.GetNodeAtPosition({0.5f, 0.5f}), nullptr);
    refused.UpdateGrid();
    EXPECT_FALSE(game::Pathfinding(&refused).FindPath({0.5f, 0.5f}, {1.5f, 1.5f}).has_value());
  }
  engine::LogCapture log;
  EXPECT_EQ(Grid::Create(nullptr, {0, 0}, {4, 4}, 1), nullptr) << "no tilemap list";
  EXPECT_TRUE(log.Contains("no obstacle tilemap list"));
}

TEST_F(GridTest, NeighboursInOrderAndCountedByPlace) {
  Grid grid(&tilemaps, {0, 0}, {5, 4}, 1);
  auto cells = [](const std::vector<Node*>& nodes) {
    std::vector<std::pair<int, int>> out;
    for (Node* n : nodes) out.push_back({n->GridX(), n->GridY()});
    return out;
  };
  EXPECT_EQ(grid.GetNeighbors(grid.NodeAt(0, 0)).size(), 3u);
  EXPECT_EQ(grid.GetNeighbors(grid.NodeAt(4, 3)).size(), 3u);
  EXPECT_EQ(grid.GetNeighbors(grid.NodeAt(2, 0)).size(), 5u);
  EXPECT_EQ(grid.GetNeighbors(grid.NodeAt(0, 2)).size(), 5u);
  EXPECT_EQ(cells(grid.GetNeighbors(grid.NodeAt(2, 2))),
            (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}));
  grid.NodeAt(1, 1).SetIsWalkable(false);
  EXPECT_EQ(grid.GetNeighbors(grid.NodeAt(2, 2)).size(), 8u) << "blocked neighbours are listed too";
}

TEST_F(GridTest, TilesOfAnyListedMapBlockTheirCells) {
  engine::Tilemap* walls = AddTilemap("Walls");
  engine::Tilemap* water = AddTilemap("WaterTiles", {-2, 0});  // moved: its cell (0, 0) is world (-2, 0)
  walls->SetTile({3, 1}, "wall");
  water->SetTile({2, 2}, "water");
  Grid grid(&tilemaps, {-2, 0}, {8, 4}, 1);
  EXPECT_FALSE(grid.NodeAt(5, 1).IsWalkable()) << "world (3.5, 1.5)";
  EXPECT_FALSE(grid.NodeAt(2, 2).IsWalkable()) << "world (0.5, 2.5), water cell (2, 2)";
  EXPECT_TRUE(grid.NodeAt(4, 2).IsWalkable());
  EXPECT_FALSE(grid.IsPositionWalkable({3.9f, 1.1f}));

  // The list is read live: tiles painted later count at the next update, and a destroyed map none.
  walls->SetTile({0, 3}, "wall");
  EXPECT_TRUE(grid.NodeAt(2, 3).IsWalkable());
  grid.UpdateGrid();
  EXPECT_FALSE(grid.NodeAt(2, 3).IsWalkable());
  world->DestroyImmediate(&water->gameObject());
  grid.UpdateGrid();
  EXPECT_TRUE(grid.NodeAt(2, 2).IsWalkable());
  EXPECT_FALSE(grid.NodeAt(5, 1).IsWalkable());
}

TEST_F(GridTest, ABlockingPointBlocksCellsCloserThanHalfANode) {
  Grid grid(&tilemaps, {0, 0}, {6, 6}, 1);
  grid.AddDynamicObstacle({2.5f, 2.5f});
  EXPECT_TRUE(grid.NodeAt(2, 2).IsWalkable()) << "only at the next update";
  grid.UpdateGrid();
  int blocked = 0;
  for (const Node& n : grid.GetNodes()) blocked += n.IsWalkable() ? 0 : 1;
  EXPECT_EQ(blocked, 1);
  EXPECT_FALSE(grid.NodeAt(2, 2).IsWalkable());

  grid.ClearDynamicObstacles();
  grid.AddDynamicObstacle({4.0f, 2.5f});  // exactly half a node from the centres of (3, 2) and (4, 2)
  grid.UpdateGrid();
  EXPECT_TRUE(grid.NodeAt(3, 2).IsWalkable());
  EXPECT_TRUE(grid.NodeAt(4, 2).IsWalkable());
  EXPECT_TRUE(grid.NodeAt(2, 2).IsWalkable()) << "cleared points block nothing any more";
}

// UpdateGrid lays the points over cached tile walkability; the answer must be the plain test of
// every node's centre.
TEST_F(GridTest, UpdateMatchesTheWalkabilityTestOfEveryCentre) {
  engine::Tilemap* walls = AddTilemap("Walls");
  engine::Random::Seed(11);
  for (int round = 0; round < 20; ++round) {
    const float node = round % 3 == 0 ? 0.5f : round % 3 == 1 ? 1 : 1.3f;
    Grid grid(&tilemaps, {-1.25f, 0.75f}, {9, 7}, node);
    for (int i = 0; i < 15; ++i)
      walls->SetTile({engine::Random::Range(-2, 10), engine::Random::Range(0, 9)}, "wall");
    // Several re-plans on the same tiles: the points of one must not linger into the next.
    for (int replan = 0; replan < 4; ++replan) {
      grid.ClearDynamicObstacles();
      for (int i = 0; i < 12; ++i)
        grid.AddDynamicObstacle({engine::Random::Range(-3.0f, 10.0f), engine::Random::Range(-1.0f, 9.0f)});
      if (replan == 0) grid.AddDynamicObstacle(grid.NodeAt(1, 1).Position() + Vector2{node / 2, 0});
      grid.UpdateGrid();
      for (const Node& n : grid.GetNodes())
        ASSERT_EQ(n.IsWalkable(), grid.IsPositionWalkable(n.Position())) << "round " << round << ", re-plan " << replan;
    }
  }
}

// Grids over the same tilemaps and rectangle share what the tiles decide; each still sees every
// change of the tiles, and a grid over a new tilemap never takes the layer of a removed one.
TEST_F(GridTest, GridsOverTheSameTilesAgreeThroughTileChangesAndNewTilemaps) {
  engine::Tilemap* walls = AddTilemap("Walls");
  walls->SetTile({2, 1}, "wall");
  auto walkable = [](const Grid& grid) {
    std::vector<bool> out;
    for (const Node& n : grid.GetNodes()) out.push_back(n.IsWalkable());
    return out;
  };
  auto plain = [](Grid& grid) {
    std::vector<bool> out;
    for (const Node& n : grid.GetNodes()) out.push_back(grid.IsPositionWalkable(n.Position()));
    return out;
  };
  Grid first(&tilemaps, {0, 0}, {6, 4}, 1);
  game::TilemapList copy = tilemaps;  // another enemy's own list of the same maps
  Grid second(&copy, {0, 0}, {6, 4}, 1);
  EXPECT_EQ(walkable(first), plain(first));
  EXPECT_EQ(walkable(second), walkable(first));

  walls->SetTile({4, 2}, "wall");
  second.UpdateGrid();
  Grid third(&tilemaps, {0, 0}, {6, 4}, 1);
  EXPECT_FALSE(second.NodeAt(4, 2).IsWalkable());
  EXPECT_FALSE(third.NodeAt(4, 2).IsWalkable()) << "a grid built after the change";
  EXPECT_TRUE(first.NodeAt(4, 2).IsWalkable()) << "only at its next update";
  first.UpdateGrid();
  EXPECT_EQ(walkable(first), plain(first));

  // The next level: the old map goes, a new one with other tiles takes its place in the list.
  world->DestroyImmediate(&walls->gameObject());
  tilemaps.clear();
  engine::Tilemap* next = AddTilemap("Walls");
  next->SetTile({0, 0}, "wall");
  Grid fresh(&tilemaps, {0, 0}, {6, 4}, 1);
  EXPECT_EQ(walkable(fresh), plain(fresh));
  EXPECT_FALSE(fresh.NodeAt(0, 0).IsWalkable());
  EXPECT_TRUE(fresh.NodeAt(2, 1).IsWalkable());
}

// A goal in a pocket that walls close off is answered at once (no search over every reachable
// node), and the pocket opens again when its wall goes; a start on a wall is never ruled out.
TEST_F(GridTest, AGoalWalledOffFromTheStartHasNoPath) {
  engine::Tilemap* walls = AddTilemap("Walls");
  for (int y = 0; y < 6; ++y) walls->SetTile({4, y}, "wall");  // column 4 splits the grid
  Grid grid(&tilemaps, {0, 0}, {8, 6}, 1);
  game::Pathfinding search(&grid);
  const Vector2 left{1.5f, 2.5f}, right{6.5f, 2.5f};
  EXPECT_FALSE(grid.MayConnect(*grid.GetNodeAtPosition(left), *grid.GetNodeAtPosition(right)));
  EXPECT_FALSE(search.FindPath(left, right).has_value());
  EXPECT_TRUE(search.FindPath(left, {3.5f, 5.5f}).has_value()) << "same side";
  EXPECT_TRUE(grid.MayConnect(*grid.GetNodeAtPosition({4.5f, 2.5f}), *grid.GetNodeAtPosition(right)))
      << "a start on the wall may step off either way";
  EXPECT_TRUE(search.FindPath({4.5f, 2.5f}, right).has_value());

  walls->SetTile({4, 3}, "");  // a gap: after the next update the sides connect
  grid.UpdateGrid();
  auto path = search.FindPath(left, right);
  ASSERT_TRUE(path.has_value());
  EXPECT_FALSE(path->empty());
}

}  // namespace
