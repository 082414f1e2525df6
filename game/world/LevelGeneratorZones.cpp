// Spawn zones: the last step of a Standard level's generation cuts the floor into zones for the
// zone manager.
#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>

#include "engine/core/Format.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "game/world/LevelGenerator.hpp"
#include "game/world/ZoneManager.hpp"
#include "game/world/ZoneTrigger.hpp"

namespace game {

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;

namespace {

// Up, down, left, right.
constexpr Vector2Int kSides[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

// The far corner is inclusive, so each side of the size gains one cell: cells (2,3) and (5,4) give
// min (2,3) and size 4 by 2. An empty list gives default bounds.
engine::CellBounds BoundsOf(const std::vector<Vector2Int>& cells) {
  if (cells.empty()) return {};
  Vector2Int lo = cells.front(), hi = cells.front();
  for (Vector2Int c : cells) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo, {hi.x - lo.x + 1, hi.y - lo.y + 1}};
}

// The four sides in a fresh random order: one random integer per direction, stably sorted, as
// ShuffleRandom::Shuffle orders a list (without its allocations: this runs once per grown cell).
void ShuffledSides(Vector2Int (&out)[4]) {
  std::pair<int, int> keys[4];
  for (int i = 0; i < 4; ++i) keys[i] = {engine::ShuffleRandom::Next(), i};
  std::stable_sort(std::begin(keys), std::end(keys), [](auto& a, auto& b) { return a.first < b.first; });
  for (int i = 0; i < 4; ++i) out[i] = kSides[keys[i].second];
}

}  // namespace

// A flood fill finds connected floor regions, small ones are dropped and oversized ones cut up,
// then a greedy pass keeps areas that hold their distance. The result runs from nearest to
// farthest and can be empty.
std::vector<LevelGenerator::Area> LevelGenerator::FindSpawnZoneAreas() {
  std::vector<Area> areas;
  const int minSize = std::max(1, minZoneSize);

  // Connected regions of the floor, each taken from its first remaining cell.
  CellSet taken(engine::CellBounds{{-1, -1}, {std::max(mapWidth, 0) + 2, std::max(mapHeight, 0) + 2}});
  for (Vector2Int first : groundPositions) {
    if (taken.Contains(first)) continue;
    Area region;
    std::deque<Vector2Int> queue{first};
    taken.Add(first);
    while (!queue.empty()) {
      const Vector2Int c = queue.front();
      queue.pop_front();
      region.push_back(c);
      for (Vector2Int d : kSides) {
        const Vector2Int n = c + d;
        // A cell is marked when it is queued, not when it is visited, so two neighbours cannot
        // queue it twice. The floor test goes first to keep other cells out of the set.
        if (groundPositions.Contains(n) && taken.Add(n)) queue.push_back(n);
      }
    }
    if (static_cast<int>(region.size()) < minSize) continue;
    if (static_cast<int>(region.size()) > maxZoneSize) {
      for (Area& piece : SplitLargeAreaIntoZones(region)) areas.push_back(std::move(piece));
    } else {
      areas.push_back(std::move(region));
    }
  }

  // Nearest to the hero first, away from the hero and from each other.
  const Vector2 spawn = PlayerSpawnPoint.xy();
  std::vector<Vector2> centres;
  centres.reserve(areas.size());
  for (const Area& area : areas) centres.push_back(GetAreaCenterWorld(area).xy());
  std::vector<size_t> order(areas.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return Vector2::Distance(centres[a], spawn) < Vector2::Distance(centres[b], spawn);
  });
  std::vector<Area> zones;
  std::vector<Vector2> accepted;
  for (size_t index : order) {
    if (static_cast<int>(zones.size()) >= maxZonesToCreate) break;
    const Vector2 centre = centres[index];
    // Too near is a skip and not a stop: distances ascend, so a later area can still be far
    // enough.
    if (Vector2::Distance(centre, spawn) < minZoneDistanceFromSpawn) continue;
    bool apart = true;
    // The nearer area wins. With a minimum of 8, a centre 6 units from an accepted one is dropped
    // and takes no place in the zone count.
    for (Vector2 other : accepted) apart = apart && Vector2::Distance(centre, other) >= minDistanceBetweenZones;
    if (!apart) continue;
    accepted.push_back(centre);
    zones.push_back(std::move(areas[index]));
  }
  return zones;
}

// Grows random connected pieces until the tries run out or fewer than minSize cells remain. Pieces
// do not overlap and hold minSize to maxSize cells; some cells may end up in no piece.
std::vector<LevelGenerator::Area> LevelGenerator::SplitLargeAreaIntoZones(const Area& largeArea) {
  std::vector<Area> pieces;
  if (largeArea.empty()) return pieces;
  const int minSize = std::max(1, minZoneSize);
  const int maxSize = std::max(minSize, maxZoneSize);

  const engine::CellBounds bounds = BoundsOf(largeArea);
  // Row-major index in the bounding box: with min (2,3) and width 4, cell (5,4) gives 1 * 4 + 3 =
  // 7. Cells outside would alias others, so isRemaining tests the bounds first.
  auto slot = [&](Vector2Int c) {
    return static_cast<size_t>(c.y - bounds.min.y) * static_cast<size_t>(bounds.size.x) +
           static_cast<size_t>(c.x - bounds.min.x);
  };
  std::vector<uint8_t> remaining(static_cast<size_t>(bounds.size.x) * static_cast<size_t>(bounds.size.y), 0);
  for (Vector2Int c : largeArea) remaining[slot(c)] = 1;
  auto isRemaining = [&](Vector2Int c) { return bounds.Contains(c) && remaining[slot(c)] != 0; };
  std::vector<Vector2Int> remainingList = largeArea;  // the remaining cells in the region's order

  // Three tries for each smallest piece that could fit: 100 cells at a minimum of 8 give
  // ceil(12.5) = 13, so 39 tries. Failed growths count too, which guarantees an end.
  int tries = 3 * static_cast<int>(std::ceil(static_cast<float>(largeArea.size()) / static_cast<float>(minSize)));
  std::vector<uint8_t> inPiece(remaining.size(), 0);
  while (tries-- > 0 && static_cast<int>(remainingList.size()) >= minSize) {
    const Vector2Int seed = remainingList[static_cast<size_t>(engine::Random::Index(remainingList.size()))];
    const int target = engine::Random::Range(minSize, maxSize + 1);
    Area piece{seed};
    inPiece[slot(seed)] = 1;
    std::deque<Vector2Int> queue{seed};
    while (!queue.empty() && static_cast<int>(piece.size()) < target) {
      const Vector2Int c = queue.front();
      queue.pop_front();
      Vector2Int sides[4];
      ShuffledSides(sides);
      for (Vector2Int d : sides) {
        const Vector2Int n = c + d;
        if (!isRemaining(n) || inPiece[slot(n)]) continue;
        inPiece[slot(n)] = 1;
        piece.push_back(n);
        queue.push_back(n);
        if (static_cast<int>(piece.size()) >= target) break;
      }
    }
    for (Vector2Int c : piece) inPiece[slot(c)] = 0;
    // A seed in a pocket smaller than minSize costs a try, and its cells stay in the remaining
    // list.
    if (static_cast<int>(piece.size()) < minSize) continue;
    for (Vector2Int c : piece) remaining[slot(c)] = 0;
    std::erase_if(remainingList, [&](Vector2Int c) { return remaining[slot(c)] == 0; });
    pieces.push_back(std::move(piece));
  }
  const int rest = static_cast<int>(remainingList.size());
  // Enough cells are left here when the tries ran out. Unlike the grown pieces, this one may be in
  // several separate parts.
  if (rest >= minSize && rest <= maxSize) pieces.push_back(std::move(remainingList));
  return pieces;
}

// Averages the cell positions, so the centre of a bent area can fall outside its cells. Without a
// tilemap, cells (0,0) and (1,0) at nodeDiameter 1 average to (1, 0.5).
Vector3 LevelGenerator::GetAreaCenterWorld(const Area& area) const {
  if (area.empty()) return {};
  double x = 0, y = 0, z = 0;
  for (Vector2Int c : area) {
    const Vector3 p = groundTilemap ? groundTilemap->CellToWorld(c)
                                    : Vector3{static_cast<float>(c.x) + nodeDiameter / 2,
                                              static_cast<float>(c.y) + nodeDiameter / 2, 0};
    x += p.x;
    y += p.y;
    z += p.z;
  }
  const double n = static_cast<double>(area.size());
  return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n)};
}

// Keeps the cells whose four sides are also in the area: a 3 by 3 block gives its middle cell. A
// strip two cells wide has none, so the whole area comes back instead.
std::vector<Vector2Int> LevelGenerator::GetInnerAreaTiles(const Area& area) const {
  CellSet cells(BoundsOf(area));
  for (Vector2Int c : area) cells.Add(c);
  std::vector<Vector2Int> inner;
  for (Vector2Int c : area) {
    bool enclosed = true;
    for (Vector2Int d : kSides) enclosed = enclosed && cells.Contains(c + d);
    if (enclosed) inner.push_back(c);
  }
  if (inner.empty()) return area;
  return inner;
}

// Growth compounds per level above 1: a draw of 5 at level 3 with an increase of 0.1 gives
// floor(1.21 * 5) = 6. A levelMultiplier of 0 or less means the current location level.
int LevelGenerator::CalculateEnemiesForLevel(int baseMinValue, int baseMaxValue, int levelMultiplier) {
  const int level = levelMultiplier <= 0 ? currentLocationLevel : levelMultiplier;
  const int drawn = engine::Random::Range(baseMinValue, baseMaxValue + 1);
  if (level < 2) return drawn;
  const float scaled = std::floor(std::pow(1.0f + enemiesPerLevelIncrease, static_cast<float>(level - 1)) *
                                  static_cast<float>(drawn));
  // Written as a negated "less than" so that NaN and infinity also take the cap and never reach
  // the integer cast.
  if (!(scaled < static_cast<float>(maxEnemiesPerZone))) return maxEnemiesPerZone;
  return static_cast<int>(scaled);
}

void LevelGenerator::CreateZoneObjects(const std::vector<Area>& zoneAreas) {
  ZoneManager* manager = zoneManager.Get();
  if (!manager || zoneAreas.empty()) return;
  int k = 0;
  for (const Area& area : zoneAreas) {
    if (area.empty()) continue;
    ++k;
    const int cellCount = static_cast<int>(area.size());
    engine::GameObject* zoneObject = world().CreateObject(engine::Format("Generated_SpawnZone_{0}", k), &transform());
    zoneObject->tag = SpawnZoneTag;
    zoneObject->transform().SetPosition(GetAreaCenterWorld(area));
    const engine::CellBounds bounds = BoundsOf(area);
    auto* box = zoneObject->AddComponent<engine::BoxCollider2D>();
    box->SetSize({nodeDiameter * static_cast<float>(bounds.size.x), nodeDiameter * static_cast<float>(bounds.size.y)});
    box->SetIsTrigger(true);
    auto* trigger = zoneObject->AddComponent<ZoneTrigger>();

    auto zone = std::make_shared<SpawnZone>();
    zone->zoneName = engine::Format("Generated Zone {0} (Size: {1})", k, cellCount);
    zone->zoneTriggerCollider = box;
    zone->isActivated = false;
    zone->hasBeenCleared = false;

    std::vector<Vector2Int> pool = GetInnerAreaTiles(area);
    // A quarter of the area's cells, from 1 to 10, and no more than the pool holds: 6 cells ask
    // for 1 point, 30 for 7, 100 for 10.
    const int wanted = std::min(static_cast<int>(pool.size()), std::max(1, std::min(cellCount / 4, 10)));
    while (static_cast<int>(zone->spawnPoints.size()) < wanted && !pool.empty()) {
      const size_t i = static_cast<size_t>(engine::Random::Index(pool.size()));
      const Vector2Int cell = pool[i];
      // The cell leaves the pool before the obstacle test, so it is tried once and the loop ends.
      // A cluttered zone can get fewer points than wanted, or none.
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
      if (HasObstacleOrDecoration(cell)) continue;
      engine::GameObject* point = world().CreateObject(
          engine::Format("SpawnPoint_{0}", static_cast<int>(zone->spawnPoints.size())), &zoneObject->transform());
      point->transform().SetPosition(CellToWorld(cell));
      zone->spawnPoints.push_back(point);
    }

    // Capped by the points really placed, so a zone without points expects no enemies. The total
    // below adds this capped number, not the drawn one.
    zone->actualEnemyCount = std::min(CalculateEnemiesForLevel(enemiesPerZoneMin, enemiesPerZoneMax, 0),
                                      static_cast<int>(zone->spawnPoints.size()));
    zone->eliteSpawnChance = eliteChancePerZone;
    totalExpectedEnemies += zone->actualEnemyCount;
    manager->zones.push_back(zone);
    // Comes last, so the trigger receives a zone whose points and enemy count are already filled
    // in.
    trigger->Initialize(manager, zone);
  }
}

}  // namespace game
