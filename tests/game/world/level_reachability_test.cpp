// Every spawn zone of a generated level can be reached: no tree stands on the hero's start or
// closes a passage of the floor.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/world/LevelFixture.hpp"

namespace {

using engine::Vector2Int;

class LevelReachabilityTest : public LevelFixture {
 protected:
  bool Open(Vector2Int c) const {
    return generator->groundTilemap->HasTile(c) && !generator->wallTilemap->HasTile(c) &&
           !generator->obstacleTilemap->HasTile(c);
  }
  // Open floor cells the hero cannot walk to from `start` (side steps only).
  int Unreachable(Vector2Int start) const {
    const int w = generator->mapWidth, h = generator->mapHeight;
    std::vector<uint8_t> seen(static_cast<size_t>(w * h), 0);
    auto index = [&](Vector2Int c) { return static_cast<size_t>(c.y * w + c.x); };
    std::vector<Vector2Int> queue{start};
    seen[index(start)] = 1;
    for (size_t head = 0; head < queue.size(); ++head) {
      const Vector2Int c = queue[head];
      for (Vector2Int n : {Vector2Int{c.x + 1, c.y}, Vector2Int{c.x - 1, c.y}, Vector2Int{c.x, c.y + 1}, Vector2Int{c.x, c.y - 1}})
        if (n.x >= 0 && n.y >= 0 && n.x < w && n.y < h && !seen[index(n)] && Open(n)) {
          seen[index(n)] = 1;
          queue.push_back(n);
        }
    }
    int missing = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) missing += Open({x, y}) && !seen[index({x, y})];
    return missing;
  }
};

TEST_F(LevelReachabilityTest, TheHeroCanWalkToEveryFloorCellOfAGeneratedLevel) {
  for (int level : {1, 4})
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      TearDown();
      SetUp();
      Generate({.locationLevel = level, .seed = seed});
      const Vector2Int start = generator->groundTilemap->WorldToCell(generator->PlayerSpawnPoint);
      ASSERT_TRUE(Open(start)) << "no tree on the hero's start";
      EXPECT_EQ(Unreachable(start), 0);
    }
}

TEST_F(LevelReachabilityTest, ATreeNeverClosesThePassageBetweenTwoRooms) {
  Bare(24, 10);
  Floor({1, 1}, {6, 8});
  Floor({7, 4}, {16, 5});  // a passage two cells wide: one tree would fill it
  Floor({17, 1}, {22, 8});
  generator->currentBiome->treePlacementChance = 1;  // as many trees as will fit
  generator->PlayerSpawnPoint = generator->groundTilemap->CellToWorld({2, 2});
  engine::Random::Seed(5);
  generator->PlaceFeatures(true, false);
  EXPECT_GT(generator->obstacleTilemap->usedCellCount(), 0);
  EXPECT_TRUE(Open({2, 2}));
  EXPECT_EQ(Unreachable({2, 2}), 0);
}

}  // namespace
