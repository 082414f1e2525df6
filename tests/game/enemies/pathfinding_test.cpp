// A* on the grid: the answers of its edge cases, and path-for-path agreement with the plain
// reference search on random grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Random.hpp"
#include "game/enemies/Grid.hpp"
#include "game/enemies/Pathfinding.hpp"
#include "game/enemies/ReferencePathfinding.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

using engine::Vector2;
using game::Grid;
using game::Node;
using game::Pathfinding;

Vector2 Centre(int x, int y) { return {x + 0.5f, y + 0.5f}; }

std::vector<std::pair<int, int>> Cells(const std::vector<Node*>& path) {
  std::vector<std::pair<int, int>> out;
  for (Node* n : path) out.push_back({n->GridX(), n->GridY()});
  return out;
}

class PathfindingTest : public testsupport::EngineTest {
 protected:
  game::TilemapList tilemaps;
  Grid grid{&tilemaps, {0, 0}, {6, 6}, 1};
  Pathfinding search{&grid};
};

TEST_F(PathfindingTest, SameCellGivesAnEmptyPathNotNone) {
  auto path = search.FindPath({2.1f, 2.2f}, {2.9f, 2.8f});
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(path->empty());
}

TEST_F(PathfindingTest, NoPathToABlockedGoalOrOffTheGrid) {
  grid.NodeAt(3, 2).SetIsWalkable(false);
  EXPECT_FALSE(search.FindPath(Centre(2, 2), Centre(3, 2)).has_value()) << "the goal is next door but blocked";
  EXPECT_FALSE(search.FindPath({-1, 2}, Centre(1, 1)).has_value());
  EXPECT_FALSE(search.FindPath(Centre(1, 1), {6, 1}).has_value());
}

TEST_F(PathfindingTest, NoPathWhenNothingConnects) {
  for (int y = 0; y < 6; ++y) grid.NodeAt(3, y).SetIsWalkable(false);
  EXPECT_FALSE(search.FindPath(Centre(0, 0), Centre(5, 5)).has_value());
}

TEST_F(PathfindingTest, DiagonalStepsOnAnOpenGrid) {
  auto path = search.FindPath(Centre(0, 0), Centre(3, 3));
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(Cells(*path), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}}));
}

TEST_F(PathfindingTest, AStartOnABlockedCellCanLeaveIt) {
  grid.NodeAt(0, 0).SetIsWalkable(false);
  auto path = search.FindPath(Centre(0, 0), Centre(2, 0));
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(Cells(*path), (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));
}

TEST_F(PathfindingTest, DiagonalsPassBetweenTwoBlockedCorners) {
  grid.NodeAt(1, 0).SetIsWalkable(false);
  grid.NodeAt(0, 1).SetIsWalkable(false);
  auto path = search.FindPath(Centre(0, 0), Centre(1, 1));
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(Cells(*path), (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST_F(PathfindingTest, ASearchThatAvoidsSqueezesGoesAroundTwoTouchingCorners) {
  search.avoidCornerSqueezes = true;
  // Shut in by the squeeze: no way out.
  grid.NodeAt(1, 0).SetIsWalkable(false);
  grid.NodeAt(0, 1).SetIsWalkable(false);
  EXPECT_FALSE(search.FindPath(Centre(0, 0), Centre(1, 1)).has_value());
  // A squeeze in the open: the way goes around it; one blocked side alone is no squeeze.
  grid.NodeAt(1, 0).SetIsWalkable(true);
  grid.NodeAt(0, 1).SetIsWalkable(true);
  grid.NodeAt(3, 2).SetIsWalkable(false);
  grid.NodeAt(2, 3).SetIsWalkable(false);
  auto around = search.FindPath(Centre(2, 2), Centre(3, 3));
  ASSERT_TRUE(around.has_value());
  EXPECT_EQ(around->size(), 3u);
  for (size_t i = 0; i + 1 < around->size(); ++i) {
    const Node* a = (*around)[i];
    const Node* b = (*around)[i + 1];
    if (a->GridX() != b->GridX() && a->GridY() != b->GridY()) {
      EXPECT_TRUE(grid.NodeAt(b->GridX(), a->GridY()).IsWalkable() || grid.NodeAt(a->GridX(), b->GridY()).IsWalkable());
    }
  }
  grid.NodeAt(2, 3).SetIsWalkable(true);
  auto past = search.FindPath(Centre(2, 2), Centre(3, 3));
  ASSERT_TRUE(past.has_value());
  EXPECT_EQ(Cells(*past), (std::vector<std::pair<int, int>>{{3, 3}}));
}

TEST_F(PathfindingTest, EqualCostsGoToTheLowerEstimateThenTheEarlierEntry) {
  // (0,0) -> (2,1): diagonal-then-straight and straight-then-diagonal cost the same; after the
  // first step (1,1) is nearer the goal than (1,0).
  auto path = search.FindPath(Centre(0, 0), Centre(2, 1));
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(Cells(*path), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));

  // Around a blocked middle cell (1,1) and (3,1) tie fully; (1,1) joined the open list first.
  grid.NodeAt(2, 1).SetIsWalkable(false);
  path = search.FindPath(Centre(2, 0), Centre(2, 2));
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(Cells(*path), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
}

TEST_F(PathfindingTest, RetracingFollowsTheParentsAndStopsOnABrokenChain) {
  auto path = search.FindPath(Centre(0, 0), Centre(4, 1));
  ASSERT_TRUE(path.has_value());
  ASSERT_FALSE(path->empty());
  EXPECT_EQ(search.RetracePath(&grid.NodeAt(0, 0), path->back()), *path);
  EXPECT_TRUE(search.RetracePath(path->back(), path->back()).empty());
  EXPECT_TRUE(search.RetracePath(&grid.NodeAt(5, 5), path->back()).empty()) << "the chain never reaches (5,5)";
}

// The fast search must give exactly the reference search's answer (same nodes in the same order)
// for every start and goal, including ties, blocked starts, blocked goals and islands, and keep
// doing so across many searches on the same grid as it changes.
TEST_F(PathfindingTest, SamePathsAsTheReferenceOnRandomGrids) {
  engine::Random::Seed(2024);
  int found = 0, none = 0;
  for (int round = 0; round < 60; ++round) {
    const int w = engine::Random::Range(3, 31), h = engine::Random::Range(3, 31);
    const float node = round % 4 == 3 ? 0.75f : 1;
    Grid g(&tilemaps, {-3, 2}, {w * node, h * node}, node);
    Pathfinding fast(&g);
    game::ReferencePathfinding reference(&g);
    const float density = engine::Random::Range(0.0f, 0.45f);
    for (int change = 0; change < 4; ++change) {
      g.ClearDynamicObstacles();
      for (int i = 0; i < w * h / 12; ++i)
        g.AddDynamicObstacle({engine::Random::Range(-3.0f, -3 + w * node), engine::Random::Range(2.0f, 2 + h * node)});
      g.UpdateGrid();
      for (Node& n : g.GetNodes())
        if (engine::Random::Value() < density) n.SetIsWalkable(false);
      for (int q = 0; q < 12; ++q) {
        Vector2 from{engine::Random::Range(-3.5f, -2.5f + w * node), engine::Random::Range(1.5f, 2.5f + h * node)};
        Vector2 to{engine::Random::Range(-3.5f, -2.5f + w * node), engine::Random::Range(1.5f, 2.5f + h * node)};
        auto expected = reference.FindPath(from, to);
        auto actual = fast.FindPath(from, to);
        ASSERT_EQ(actual.has_value(), expected.has_value()) << "round " << round << " query " << q;
        if (!expected) {
          ++none;
          continue;
        }
        ++found;
        ASSERT_EQ(*actual, *expected) << "round " << round << " query " << q;
      }
    }
  }
  EXPECT_GT(found, 500);
  EXPECT_GT(none, 200);
}

// Whether a body that cannot squeeze between two blocked corners can walk from one cell to the
// other: a plain flood with the search's step rules.
bool Reachable(Grid& g, std::pair<int, int> from, std::pair<int, int> to) {
  std::vector<char> seen(g.GetNodes().size(), 0);
  std::vector<std::pair<int, int>> todo{from};
  seen[static_cast<size_t>(from.first * g.gridSizeY + from.second)] = 1;
  for (size_t i = 0; i < todo.size(); ++i) {
    const auto [x, y] = todo[i];
    if (todo[i] == to) return true;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        const int nx = x + dx, ny = y + dy;
        if ((dx == 0 && dy == 0) || !g.Contains(nx, ny) || !g.NodeAt(nx, ny).IsWalkable()) continue;
        if (dx != 0 && dy != 0 && !g.NodeAt(nx, y).IsWalkable() && !g.NodeAt(x, ny).IsWalkable()) continue;
        char& mark = seen[static_cast<size_t>(nx * g.gridSizeY + ny)];
        if (!mark) todo.push_back({nx, ny});
        mark = 1;
      }
  }
  return false;
}

// Rings of blocking points round a goal, wide and narrow, whole or with gaps, on grids big enough
// that the search and the look at the goal's side take turns for a long while: the same answers
// and paths as the reference, and with the corner rule the same answers as a plain flood.
TEST_F(PathfindingTest, SameAnswersAsTheReferenceRoundRingsOfBlockingPoints) {
  engine::Random::Seed(77);
  int found = 0, none = 0;
  for (int round = 0; round < 24; ++round) {
    const int size = engine::Random::Range(20, 48);
    Grid g(&tilemaps, {0, 0}, {static_cast<float>(size), static_cast<float>(size)}, 1);
    const int gx = engine::Random::Range(0, size), gy = engine::Random::Range(0, size);
    const int reach = engine::Random::Range(1, 9);
    for (int dx = -reach; dx <= reach; ++dx)
      for (int dy = -reach; dy <= reach; ++dy)
        if (std::max(std::abs(dx), std::abs(dy)) == reach) g.AddDynamicObstacle(Centre(gx + dx, gy + dy));
    g.UpdateGrid();
    const float density = engine::Random::Range(0.0f, 0.3f);
    for (Node& n : g.GetNodes())
      if (engine::Random::Value() < density) n.SetIsWalkable(false);
    g.NodeAt(gx, gy).SetIsWalkable(true);
    // Up to two gaps in the ring, some of them only diagonal.
    for (int gap = engine::Random::Range(0, 3); gap > 0; --gap) {
      const int x = gx + (engine::Random::Value() < 0.5f ? -reach : reach), y = gy + engine::Random::Range(-reach, reach + 1);
      if (g.Contains(x, y)) g.NodeAt(x, y).SetIsWalkable(true);
    }
    Pathfinding fast(&g);
    Pathfinding careful(&g);
    careful.avoidCornerSqueezes = true;
    game::ReferencePathfinding reference(&g);
    for (int q = 0; q < 6; ++q) {
      const std::pair<int, int> from{engine::Random::Range(0, size), engine::Random::Range(0, size)};
      // Mostly the ringed goal; now and then a cell inside the ring or anywhere.
      std::pair<int, int> to{gx, gy};
      if (q == 4) to = {gx + engine::Random::Range(1 - reach, reach), gy + engine::Random::Range(1 - reach, reach)};
      if (q == 5) to = {engine::Random::Range(0, size), engine::Random::Range(0, size)};
      auto expected = reference.FindPath(Centre(from.first, from.second), Centre(to.first, to.second));
      auto actual = fast.FindPath(Centre(from.first, from.second), Centre(to.first, to.second));
      ASSERT_EQ(actual.has_value(), expected.has_value()) << "round " << round << " query " << q;
      expected ? ++found : ++none;
      if (expected) {
        ASSERT_EQ(*actual, *expected) << "round " << round << " query " << q;
      }
      if (!g.Contains(to.first, to.second)) continue;
      const bool walkable = g.NodeAt(to.first, to.second).IsWalkable();
      EXPECT_EQ(careful.FindPath(Centre(from.first, from.second), Centre(to.first, to.second)).has_value(),
                walkable && Reachable(g, from, to))
          << "round " << round << " query " << q << " without squeezes";
    }
  }
  EXPECT_GT(found, 40);
  EXPECT_GT(none, 40);
}

// Blocking points round the goal make a pocket the tile regions know nothing of; the search answers
// it from a look at the goal's side, with the same answers as the full search.
TEST_F(PathfindingTest, APocketRoundTheGoalGivesTheFullSearchsAnswers) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> blocked;
    std::pair<int, int> from, to;
    bool squeezes;  // avoidCornerSqueezes
    bool found;
  };
  const std::vector<std::pair<int, int>> ring = {{2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 4}, {4, 2}, {4, 3}, {4, 4}};
  const std::vector<std::pair<int, int>> wideRing = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 4},
                                                     {3, 1}, {3, 4}, {4, 1}, {4, 2}, {4, 3}, {4, 4}};
  std::vector<std::pair<int, int>> gap = ring;
  gap.pop_back();
  const std::vector<Case> cases = {
      {"boxed in by its eight neighbours", ring, {0, 0}, {3, 3}, false, false},
      {"in a pocket of four", wideRing, {0, 0}, {2, 2}, false, false},
      {"the start in the same pocket", wideRing, {3, 3}, {2, 2}, false, true},
      {"the start on a blocked cell of the ring", ring, {2, 2}, {3, 3}, false, true},
      {"a gap in the ring", gap, {0, 0}, {3, 3}, false, true},
      {"a diagonal gap", {{0, 1}, {1, 0}}, {5, 5}, {0, 0}, false, true},
      {"a diagonal gap a body cannot squeeze through", {{0, 1}, {1, 0}}, {5, 5}, {0, 0}, true, false},
      {"the start shut in instead: the goal's side is too big to look at", {{4, 4}, {4, 5}, {5, 4}}, {5, 5}, {0, 0}, false, false},
  };
  for (const Case& c : cases) {
    for (Node& n : grid.GetNodes()) n.SetIsWalkable(true);
    for (auto [x, y] : c.blocked) grid.NodeAt(x, y).SetIsWalkable(false);
    search.avoidCornerSqueezes = c.squeezes;
    auto path = search.FindPath(Centre(c.from.first, c.from.second), Centre(c.to.first, c.to.second));
    EXPECT_EQ(path.has_value(), c.found) << c.what;
    if (!c.squeezes) {
      game::ReferencePathfinding reference(&grid);
      auto expected = reference.FindPath(Centre(c.from.first, c.from.second), Centre(c.to.first, c.to.second));
      ASSERT_EQ(path.has_value(), expected.has_value()) << c.what;
      if (path) {
        EXPECT_EQ(*path, *expected) << c.what;
      }
    }
  }
}

}  // namespace
