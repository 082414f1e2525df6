/*
 * Checks a tile grid and the physics collider built from it. The tests paint cells by name or
 * palette index, then read back the palette, the bounds, the cell-to-world mapping and two change
 * counters. The merge test hands cell lists straight to the rectangle merger, and the collider
 * tests see the same merging through shape counts and point queries. A collider finds its map on
 * the object it shares with it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/TilemapCollider2D.hpp"
#include "engine/render/Tilemap.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

using namespace engine;
using physicstest::PhysicsTest;

namespace {

using Cells = std::vector<Vector2Int>;

class TilemapTest : public PhysicsTest {
 protected:
  // The position becomes the map's origin, and the object's name is what the palette warning below
  // quotes.
  Tilemap* MakeMap(Vector3 at = {}) {
    GameObject* go = world->CreateObject("Walls");
    go->transform().SetPosition(at);
    return go->AddComponent<Tilemap>();
  }
};

TEST_F(TilemapTest, CellsAndPalette) {
  Tilemap* map = MakeMap();
  map->SetTile({0, 0}, "grass");
  map->SetTile({-3, -17}, "wall");
  map->SetTile({2, 0}, "grass");
  // Palette ids follow first use: "grass" gets 0 and "wall" 1, and painting "grass" again adds no
  // third entry.
  EXPECT_EQ(map->tileNames(), (std::vector<std::string>{"grass", "wall"}));
  EXPECT_EQ(map->GetTile({0, 0}), 0);
  EXPECT_EQ(map->GetTileName({-3, -17}), "wall");
  EXPECT_TRUE(map->HasTile({2, 0}));
  EXPECT_FALSE(map->HasTile({1, 0}));
  EXPECT_EQ(map->GetTile({1000000, -1000000}), Tilemap::kNoTile);
  EXPECT_EQ(map->usedCellCount(), 3);
  // The list is ordered and not kept in painting order: (-3, -17) was painted second but comes
  // first.
  EXPECT_EQ(map->GetUsedCells(), (Cells{{-3, -17}, {0, 0}, {2, 0}}));

  LogCapture logs;
  map->SetTile({5, 5}, 7);  // no such palette entry
  EXPECT_FALSE(map->HasTile({5, 5}));
  EXPECT_TRUE(logs.Contains("Tilemap 'Walls': tile id 7", LogLevel::Warning));

  // A cell can be erased in two ways, by the kNoTile id or by an empty name.
  map->SetTile({0, 0}, Tilemap::kNoTile);
  map->SetTile({2, 0}, "");
  EXPECT_EQ(map->GetUsedCells(), (Cells{{-3, -17}}));
}

TEST_F(TilemapTest, RawBoundsGrowAndCompressShrinksToPaintedCells) {
  Tilemap* map = MakeMap();
  EXPECT_TRUE(map->cellBounds().empty());
  map->SetTile({2, 3}, "wall");
  map->SetTile({-4, 8}, "wall");
  map->SetTile({0, 0}, "wall");
  // Bounds are a corner and a size: x runs from -4 to 2, which is 7 cells, and y from 0 to 8,
  // which is 9.
  EXPECT_EQ(map->cellBounds(), (CellBounds{{-4, 0}, {7, 9}}));
  EXPECT_EQ(map->cellBounds().max(), (Vector2Int{3, 9}));  // one past the last cell
  map->SetTile({-4, 8}, Tilemap::kNoTile);
  EXPECT_EQ(map->cellBounds(), (CellBounds{{-4, 0}, {7, 9}}));  // clearing keeps the raw bounds
  // Only (2, 3) and (0, 0) are still painted, so x 0 to 2 and y 0 to 3 give a size of 3 by 4.
  map->CompressBounds();
  EXPECT_EQ(map->cellBounds(), (CellBounds{{0, 0}, {3, 4}}));
  map->ClearAllTiles();
  EXPECT_TRUE(map->cellBounds().empty());
  EXPECT_EQ(map->usedCellCount(), 0);
  // Compressing a map with no cells has to leave the bounds empty.
  map->CompressBounds();
  EXPECT_TRUE(map->cellBounds().empty());
}

TEST_F(TilemapTest, CellToWorldAndBack) {
  Tilemap* map = MakeMap({10, -3, 2});
  // The result is the cell's centre, corner plus half a cell: 10 + 0 + 0.5 and -3 + 0 + 0.5, with
  // z taken from the map.
  EXPECT_EQ(map->CellToWorld({0, 0}), (Vector3{10.5f, -2.5f, 2}));
  EXPECT_EQ(map->CellToWorld({-2, 4}), (Vector3{8.5f, 1.5f, 2}));
  EXPECT_EQ(map->CellCornerToWorld({-2, 4}), (Vector3{8, 1, 2}));
  struct Case {
    Vector3 world;
    Vector2Int cell;
  };
  // The z values here differ from the map's 2 and must not change the cell.
  const Case cases[] = {
      {{10, -3, 0}, {0, 0}},       // the origin corner belongs to cell (0, 0)
      {{10.99f, -2.01f, 5}, {0, 0}},
      {{9.99f, -3.01f, 0}, {-1, -1}},  // just below and left: negative cells round down
      {{8.5f, 1.5f, 0}, {-2, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(map->WorldToCell(c.world), c.cell);
  // NaN has no defined conversion to an integer, so this input needs an answer of its own that
  // holds no tile.
  EXPECT_FALSE(map->HasTile(map->WorldToCell({std::nanf(""), 0, 0})));
}

TEST_F(TilemapTest, VersionsTellRenderersAndCollidersApart) {
  Tilemap* map = MakeMap();
  map->SetTileNames({"a", "b"});
  // The baselines are read after the palette is set, so its own changes don't count.
  // occupancyVersion() tracks which cells are filled, while version() also moves when a filled
  // cell gets another tile.
  const uint64_t v0 = map->version(), o0 = map->occupancyVersion();
  map->SetTile({1, 1}, 0);
  EXPECT_GT(map->occupancyVersion(), o0);
  const uint64_t v1 = map->version(), o1 = map->occupancyVersion();
  EXPECT_GT(v1, v0);
  map->SetTile({1, 1}, 0);  // nothing changes
  EXPECT_EQ(map->version(), v1);
  map->SetTile({1, 1}, 1);  // another tile on a painted cell: redraw, same collider
  EXPECT_GT(map->version(), v1);
  EXPECT_EQ(map->occupancyVersion(), o1);
  map->SetTileColor({1, 1}, Color::Red());
  EXPECT_EQ(map->GetTileColor({1, 1}), Color::Red());
  EXPECT_EQ(map->GetTileColor({2, 2}), Color::White());
  // Erasing a cell drops its tint too, so red falls back to the white of an unpainted cell.
  map->SetTile({1, 1}, Tilemap::kNoTile);
  EXPECT_EQ(map->GetTileColor({1, 1}), Color::White());
}

TEST(TilemapMerge, CellsBecomeFewRectangles) {
  // Sorts by y, then x, the order in which the lists here reach MergeCells.
  auto rowMajor = [](Cells cells) {
    std::sort(cells.begin(), cells.end(), [](Vector2Int a, Vector2Int b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    return cells;
  };
  Cells block;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) block.push_back({x, y});
  using R = TilemapCollider2D::CellRect;
  EXPECT_EQ(TilemapCollider2D::MergeCells(block), (std::vector<R>{{{0, 0}, {10, 10}}}));
  // An L: a 3-wide base row and a 1-wide column above it.
  EXPECT_EQ(TilemapCollider2D::MergeCells(rowMajor({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}})),
            (std::vector<R>{{{0, 0}, {3, 1}}, {{0, 1}, {1, 2}}}));
  // Gaps split rows; a missing row splits columns.
  EXPECT_EQ(TilemapCollider2D::MergeCells(rowMajor({{0, 0}, {2, 0}, {0, 2}})),
            (std::vector<R>{{{0, 0}, {1, 1}}, {{2, 0}, {1, 1}}, {{0, 2}, {1, 1}}}));
  EXPECT_TRUE(TilemapCollider2D::MergeCells({}).empty());
}

TEST_F(TilemapTest, ColliderFollowsPaintedCells) {
  Tilemap* map = MakeMap({0.5f, 0});
  map->gameObject().layer = LayerMask::NameToLayer("Obstacles");
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) map->SetTile({x, y}, "rock");
  auto* collider = map->gameObject().AddComponent<TilemapCollider2D>();
  const int obstacles = LayerMask::GetMask({"Obstacles"});
  EXPECT_EQ(Physics2D::OverlapPoint({50.5f, 50}, obstacles), collider);
  EXPECT_EQ(collider->shapeCount(), 1);  // the whole block is one box
  EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 50}, obstacles), nullptr);  // left of the map's origin

  // The hole leaves rows 0 to 49 as one box, row 50 as a left and a right piece, and rows 51 to 99
  // as another box, hence at most 4.
  map->SetTile({50, 50}, Tilemap::kNoTile);
  EXPECT_EQ(Physics2D::OverlapPoint({51, 50.5f}, obstacles), nullptr);  // rebuilt before the query
  EXPECT_EQ(Physics2D::OverlapPoint({52, 50.5f}, obstacles), collider);
  EXPECT_LE(collider->shapeCount(), 4);
  map->ClearAllTiles();
  EXPECT_EQ(Physics2D::OverlapPoint({52, 50.5f}, obstacles), nullptr);
  EXPECT_EQ(collider->shapeCount(), 0);
  // With the origin at x 0.5 this cell spans x -0.5 to 0.5 and y -1 to 0, so the query below hits
  // its centre.
  map->SetTile({-1, -1}, "rock");
  StepFixed();
  EXPECT_EQ(Physics2D::OverlapPoint({0, -0.5f}, obstacles), collider);
}

TEST_F(TilemapTest, ColliderWithoutTilemapSaysSoOnce) {
  LogCapture logs;
  GameObject* go = world->CreateObject("Bare");
  auto* collider = go->AddComponent<TilemapCollider2D>();
  // Three steps but one warning: the missing map is not reported again on each step.
  StepFixed(3);
  EXPECT_EQ(collider->shapeCount(), 0);
  EXPECT_EQ(logs.Count(LogLevel::Warning), 1);
  // A map added after the collider is picked up by the next step, without recreating the collider.
  go->AddComponent<Tilemap>()->SetTile({0, 0}, "rock");
  StepFixed();
  EXPECT_EQ(collider->shapeCount(), 1);
}

}  // namespace
