// Spawn-zone areas: regions and pieces, the choice of zones, the zone objects and their counts.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/BoxCollider2D.hpp"
#include "game/world/ZoneTrigger.hpp"
#include "tests/game/world/LevelFixture.hpp"

namespace {

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using game::LevelGenerator;

// The tests call single steps of the generator on a bare map, where sizes and distances can be
// worked out by hand, and then check whole generated levels for the same rules.
class ZonesTest : public LevelFixture {
 protected:
  // Both corners belong to the area, so Rect({1, 1}, {5, 4}) is 5 by 4 = 20 cells.
  static LevelGenerator::Area Rect(Vector2Int from, Vector2Int to) {
    LevelGenerator::Area area;
    for (int y = from.y; y <= to.y; ++y)
      for (int x = from.x; x <= to.x; ++x) area.push_back({x, y});
    return area;
  }
};

TEST_F(ZonesTest, EnemiesPerZoneGrowWithTheLevelUpToTheCap) {
  Bare(20, 20);
  generator->currentLocationLevel = 1;
  // At level 1 the roll between the two bounds comes back unscaled, so repeated draws must stay
  // within 3 to 8.
  for (int i = 0; i < 50; ++i) {
    const int n = generator->CalculateEnemiesForLevel(3, 8, 0);
    EXPECT_TRUE(n >= 3 && n <= 8) << n;
  }
  EXPECT_EQ(generator->CalculateEnemiesForLevel(8, 8, 5), 11) << "13 capped";
  // Equal bounds take the chance out of the roll. Level 5 turns 3 into 5 and 8 into 13, so the
  // gain grows with the roll and is not a fixed number added to it.
  EXPECT_EQ(generator->CalculateEnemiesForLevel(3, 3, 5), 5);
  generator->currentLocationLevel = 5;
  EXPECT_EQ(generator->CalculateEnemiesForLevel(3, 3, 0), 5) << "0 means the current level";
  generator->maxEnemiesPerZone = 100;
  EXPECT_EQ(generator->CalculateEnemiesForLevel(8, 8, 5), 13);
  EXPECT_EQ(generator->CalculateEnemiesForLevel(8, 8, 1000), 100) << "huge levels stay capped";
  generator->currentLocationLevel = 1;
  generator->maxEnemiesPerZone = 2;
  // The cap of 2 lies below the roll of 8, which shows that the cap is passed over at level 1.
  EXPECT_EQ(generator->CalculateEnemiesForLevel(8, 8, 0), 8) << "level 1 is never capped";
}

TEST_F(ZonesTest, SpawnPointsFollowTheZoneSizeAndItsInnerCells) {
  Bare(60, 60);
  // The rows fit one point per four cells, rounded down and held to ten: 20 / 4 = 5, 60 / 4 = 15
  // becomes 10, and 7 / 4 = 1. Inner cells are those left after taking off the outer ring, so 3 by
  // 4 leaves 1 by 2, and each point needs a cell of its own.
  const struct {
    LevelGenerator::Area area;
    size_t points;
  } cases[] = {
      {Rect({1, 1}, {5, 4}), 5},        // 20 cells, 6 inner
      {Rect({10, 1}, {19, 6}), 10},     // 60 cells
      {Rect({30, 1}, {36, 1}), 1},      // 7 cells in a line: no inner cell, all cells count
      {Rect({1, 20}, {3, 23}), 2},      // 12 cells wants 3 but has 2 inner cells
  };
  std::vector<LevelGenerator::Area> areas;
  for (const auto& c : cases) areas.push_back(c.area);
  for (const auto& area : areas)
    for (Vector2Int c : area) generator->groundTilemap->SetTile(c, "Tiles/Forest/Ground0");
  generator->CreateZoneObjects(areas);
  ASSERT_EQ(zones->zones.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    auto& zone = *zones->zones[i];
    EXPECT_EQ(zone.spawnPoints.size(), cases[i].points) << zone.zoneName;
    std::vector<Vector2Int> inner = generator->GetInnerAreaTiles(cases[i].area);
    for (size_t p = 0; p < zone.spawnPoints.size(); ++p) {
      EXPECT_EQ(zone.spawnPoints[p]->name, "SpawnPoint_" + std::to_string(p));
      const Vector2Int cell = generator->groundTilemap->WorldToCell(zone.spawnPoints[p]->transform().position());
      // For the one-cell-wide row GetInnerAreaTiles itself returns the whole line, so the same
      // check holds for all four areas.
      EXPECT_NE(std::find(inner.begin(), inner.end(), cell), inner.end());
    }
    EXPECT_LE(zone.actualEnemyCount, static_cast<int>(zone.spawnPoints.size()));
    EXPECT_FLOAT_EQ(zone.eliteSpawnChance, 0.1f);
  }
  EXPECT_EQ(zones->zones[0]->zoneName, "Generated Zone 1 (Size: 20)");
  EXPECT_EQ(zones->zones[2]->zoneName, "Generated Zone 3 (Size: 7)");
}

TEST_F(ZonesTest, AZoneWhoseInnerCellsAreAllCoveredGetsNoPointsAndNoEnemies) {
  Bare(30, 30);
  // The 6 by 5 area has 4 by 3 = 12 inner cells, and a bush goes on each. The outer ring stays
  // free of bushes but is not expected to supply points, and the zone object is still made.
  LevelGenerator::Area area = Rect({2, 2}, {7, 6});
  for (Vector2Int c : generator->GetInnerAreaTiles(area))
    generator->decorationTilemap->SetTile(c, "Tiles/Forest/Bush0");
  generator->CreateZoneObjects({area});
  ASSERT_EQ(zones->zones.size(), 1u);
  EXPECT_TRUE(zones->zones[0]->spawnPoints.empty());
  EXPECT_EQ(zones->zones[0]->actualEnemyCount, 0);
  EXPECT_EQ(generator->totalExpectedEnemies, 0);
}

TEST_F(ZonesTest, TheTriggerBoxSpansTheBoundsButSitsOnTheAverageCell) {
  Bare(30, 30);
  // An L: a 6 x 1 bar with a 1 x 5 post on its left end.
  LevelGenerator::Area area = Rect({2, 2}, {7, 2});
  for (Vector2Int c : Rect({2, 3}, {2, 6})) area.push_back(c);
  generator->CreateZoneObjects({area});
  ASSERT_EQ(zones->zones.size(), 1u);
  const auto& zone = *zones->zones[0];
  engine::GameObject& object = zone.zoneTriggerCollider->gameObject();
  EXPECT_EQ(object.name, "Generated_SpawnZone_1");
  EXPECT_EQ(object.tag, "SpawnZoneTrigger");
  EXPECT_EQ(object.transform().parent(), &generator->transform());
  const Vector3 centre = generator->GetAreaCenterWorld(area);
  EXPECT_EQ(object.transform().position(), centre);
  // Five of the ten cells lie in the left column, so the average is 40 / 10 = 4.0, while the
  // middle of the bounds would be 5. The box keeps the full 6 by 5 size with no offset, so it is
  // centred on the average.
  EXPECT_NEAR(centre.x, (2.5f * 4 + 2.5f + 3.5f + 4.5f + 5.5f + 6.5f + 7.5f) / 10, 1e-5f);
  auto* box = dynamic_cast<engine::BoxCollider2D*>(zone.zoneTriggerCollider.Get());
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(box->size(), (Vector2{6, 5}));
  EXPECT_EQ(box->offset(), (Vector2{0, 0}));
  auto* trigger = object.GetComponent<game::ZoneTrigger>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->zoneManager.Get(), zones);
  EXPECT_EQ(trigger->associatedZone, zones->zones[0]);
  // An empty area has no average; the answer is the origin and not a division by zero.
  EXPECT_EQ(generator->GetAreaCenterWorld({}), (Vector3{0, 0, 0}));
}

TEST_F(ZonesTest, SmallRegionsAreDroppedAndZonesKeepAwayFromTheHeroAndEachOther) {
  Bare(80, 20);
  generator->minZoneSize = 10;
  generator->maxZoneSize = 40;
  generator->minZoneDistanceFromSpawn = 10;
  generator->minDistanceBetweenZones = 12;
  generator->maxZonesToCreate = 3;
  Floor({1, 1}, {3, 2});      // 6 cells: too small
  Floor({6, 1}, {10, 4});     // 20 cells, centre 8.5 from the hero: too near
  Floor({20, 1}, {24, 4});    // 20 cells at 22.5
  Floor({28, 1}, {32, 4});    // at 30.5: too near the one at 22.5
  Floor({50, 1}, {54, 4});    // at 52.5
  Floor({40, 10}, {44, 13});  // at (42.5, 12), 21.6 from (22.5, 2.5)
  Floor({70, 1}, {74, 4});    // the fourth that fits, past the cap of three
  // All the distances are measured from this point, so it has to be set before the search.
  generator->PlayerSpawnPoint = {0, 2.5f, 0};
  std::vector<LevelGenerator::Area> chosen = generator->FindSpawnZoneAreas();
  ASSERT_EQ(chosen.size(), 3u);
  EXPECT_FLOAT_EQ(generator->GetAreaCenterWorld(chosen[0]).x, 22.5f) << "nearest first";
  // Candidates are taken nearest first and each is compared with those already chosen. The one at
  // 30.5 is only 8 from 22.5 and falls out, while (42.5, 12) and (52.5, 3) are about 13.5 apart
  // and both stay.
  EXPECT_FLOAT_EQ(generator->GetAreaCenterWorld(chosen[1]).x, 42.5f);
  EXPECT_FLOAT_EQ(generator->GetAreaCenterWorld(chosen[2]).x, 52.5f);
}

TEST_F(ZonesTest, ALargeRegionIsCutIntoPiecesOfBoundedSize) {
  Bare(60, 60);
  generator->minZoneSize = 30;
  generator->maxZoneSize = 70;
  LevelGenerator::Area region = Rect({1, 1}, {40, 30});
  // Two separate generators take part in the cutting, so both need a seed for a repeatable result.
  engine::Random::Seed(3);
  engine::ShuffleRandom::Seed(4);
  std::vector<LevelGenerator::Area> pieces = generator->SplitLargeAreaIntoZones(region);
  ASSERT_GT(pieces.size(), 5u);
  std::set<std::pair<int, int>> used;
  // The region has 40 by 30 = 1200 cells. The test asks for size limits, cells inside the region
  // and no sharing; it does not ask that every cell ends up in a piece, so leftovers may be
  // dropped.
  for (const auto& piece : pieces) {
    EXPECT_GE(piece.size(), 30u);
    EXPECT_LE(piece.size(), 70u);
    for (Vector2Int c : piece) {
      EXPECT_TRUE(c.x >= 1 && c.x <= 40 && c.y >= 1 && c.y <= 30);
      EXPECT_TRUE(used.insert({c.x, c.y}).second) << "pieces never share a cell";
    }
  }
  EXPECT_TRUE(generator->SplitLargeAreaIntoZones({}).empty());
}

TEST_F(ZonesTest, GeneratedLevelsHaveWellPlacedZonesAndCountTheirEnemies) {
  for (int level : {1, 4}) {
    for (uint32_t seed : {11u, 12u, 13u}) {
      Generate({.locationLevel = level, .seed = seed});
      const auto& list = zones->zones;
      ASSERT_FALSE(list.empty()) << "level " << level << " seed " << seed;
      EXPECT_LE(static_cast<int>(list.size()), generator->maxZonesToCreate);
      int expected = 0;
      float lastDistance = 0;
      for (size_t i = 0; i < list.size(); ++i) {
        const auto& zone = *list[i];
        const Vector2 centre = zone.zoneTriggerCollider->transform().position().xy();
        const float fromHero = Vector2::Distance(centre, generator->PlayerSpawnPoint.xy());
        EXPECT_GE(fromHero, 10.0f);
        EXPECT_GE(fromHero, lastDistance) << "numbered by distance";
        // Carrying the distance from one zone to the next checks that the list is sorted, and with
        // it that the number in the name follows the distance.
        lastDistance = fromHero;
        // rfind with position 0 only matches at the start, so this is a prefix test; the size
        // after it differs from level to level.
        EXPECT_EQ(zone.zoneName.rfind("Generated Zone " + std::to_string(i + 1) + " (Size: ", 0), 0u) << zone.zoneName;
        for (size_t j = 0; j < i; ++j)
          EXPECT_GE(Vector2::Distance(centre, list[j]->zoneTriggerCollider->transform().position().xy()),
                    generator->minDistanceBetweenZones);
        for (const auto& point : zone.spawnPoints) {
          const Vector2Int cell = generator->groundTilemap->WorldToCell(point->transform().position());
          EXPECT_TRUE(generator->groundPositions.Contains(cell));
          EXPECT_FALSE(generator->obstacleTilemap->HasTile(cell));
          EXPECT_FALSE(generator->decorationTilemap->HasTile(cell));
        }
        EXPECT_LE(zone.actualEnemyCount, static_cast<int>(zone.spawnPoints.size()));
        // Level 1 is bounded by the highest roll, 8, and level 4 by the default cap, 11.
        EXPECT_LE(zone.actualEnemyCount, level == 1 ? 8 : 11);
        expected += zone.actualEnemyCount;
      }
      EXPECT_EQ(generator->totalExpectedEnemies, expected);
      EXPECT_GT(expected, 0);
      // All six passes share one world without a reset between them. The chests and the generator
      // are destroyed at once, not at the end of a frame, so the next Generate does not find the
      // old ones.
      for (auto* chest : Chests()) world->DestroyImmediate(&chest->gameObject());
      world->DestroyImmediate(&generator->gameObject());
    }
  }
}

TEST_F(ZonesTest, WithoutAZoneManagerTheLevelHasNoZones) {
  Generate({.locationLevel = 4, .zoneManager = false});
  EXPECT_FALSE(generator->groundPositions.empty());
  EXPECT_EQ(generator->totalExpectedEnemies, 0);
  // The zone objects are children of the generator, so looking for their tag among its children
  // shows that none was made.
  for (engine::Transform* child : generator->transform().children())
    EXPECT_FALSE(child->gameObject().CompareTag(LevelGenerator::SpawnZoneTag));
}

}  // namespace
