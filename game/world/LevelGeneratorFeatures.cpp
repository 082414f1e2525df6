// Trees, bushes and chests: the steps of LevelGenerator that dress the carved floor.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Format.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "game/core/GameManager.hpp"
#include "game/items/Items/ChestController.hpp"
#include "game/world/LevelGenerator.hpp"

namespace game {

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;

namespace {

// Takes a random element out of the list (shifting the rest, so the list keeps its order).
Vector2Int TakeRandom(std::vector<Vector2Int>& list) {
  const size_t i = static_cast<size_t>(engine::Random::Index(list.size()));
  const Vector2Int c = list[i];
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  return c;
}

// Whether a 2 x 2 tree at `a` leaves the walkable floor in one piece: the open cells around the
// footprint must still reach each other. When they touch along the ring they do; otherwise (the
// tree stands in a passage) a search over the floor decides. Walls and other trees block the walk;
// bushes do not.
bool TreeKeepsFloorConnected(Vector2Int a, const CellSet& ground, const CellSet& walls, const engine::Tilemap* trees,
                             int mapWidth, int mapHeight) {
  auto inFootprint = [&](Vector2Int c) { return c.x >= a.x && c.x <= a.x + 1 && c.y >= a.y && c.y <= a.y + 1; };
  auto open = [&](Vector2Int c) {
    return !inFootprint(c) && ground.Contains(c) && !walls.Contains(c) && !(trees && trees->HasTile(c));
  };
  // The ring, walked round in order, so neighbours in the list are neighbours on the floor.
  std::vector<Vector2Int> ring;
  for (int x = a.x - 1; x <= a.x + 2; ++x) ring.push_back({x, a.y - 1});
  for (int y = a.y; y <= a.y + 2; ++y) ring.push_back({a.x + 2, y});
  for (int x = a.x + 1; x >= a.x - 1; --x) ring.push_back({x, a.y + 2});
  for (int y = a.y + 1; y >= a.y; --y) ring.push_back({a.x - 1, y});
  std::vector<Vector2Int> openCells;
  int runs = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const bool here = open(ring[i]);
    if (here) openCells.push_back(ring[i]);
    const Vector2Int prev = ring[(i + ring.size() - 1) % ring.size()];
    const bool sideBySide = std::abs(prev.x - ring[i].x) + std::abs(prev.y - ring[i].y) == 1;
    if (here && !(open(prev) && sideBySide)) ++runs;
  }
  if (openCells.size() <= 1 || runs <= 1) return true;

  // A passage: every open ring cell must still be reachable from the first one.
  const int w = mapWidth + 2, h = mapHeight + 2;
  auto slot = [&](Vector2Int c) { return (c.y + 1) * w + (c.x + 1); };
  std::vector<uint8_t> seen(static_cast<size_t>(std::max(w * h, 0)), 0);
  std::vector<Vector2Int> queue{openCells.front()};
  seen[static_cast<size_t>(slot(openCells.front()))] = 1;
  size_t remaining = openCells.size() - 1;
  for (size_t head = 0; head < queue.size() && remaining > 0; ++head) {
    const Vector2Int c = queue[head];
    const Vector2Int next[4] = {{c.x, c.y + 1}, {c.x, c.y - 1}, {c.x - 1, c.y}, {c.x + 1, c.y}};
    for (Vector2Int n : next) {
      if (n.x < -1 || n.y < -1 || n.x >= mapWidth + 1 || n.y >= mapHeight + 1 || !open(n)) continue;
      uint8_t& mark = seen[static_cast<size_t>(slot(n))];
      if (mark) continue;
      mark = 1;
      if (std::find(openCells.begin(), openCells.end(), n) != openCells.end()) --remaining;
      queue.push_back(n);
    }
  }
  return remaining == 0;
}

}  // namespace

bool LevelGenerator::IsFreeFloor(Vector2Int cell) const {
  return groundPositions.Contains(cell) && !wallPositions.Contains(cell) && !HasObstacleOrDecoration(cell);
}

void LevelGenerator::PlaceFeatures(bool placeTrees, bool placeBushes) {
  if (!currentBiome) return;
  CellSet occupied(engine::CellBounds{{-2, -2}, {std::max(mapWidth, 0) + 4, std::max(mapHeight, 0) + 4}});
  const float groundCount = static_cast<float>(groundPositions.size());

  if (placeTrees && !currentBiome->treeVariations.empty()) {
    const int wanted = static_cast<int>(std::floor(currentBiome->treePlacementChance * groundCount));
    std::vector<Vector2Int> candidates = groundPositions.cells();
    // The hero stands on the spawn cell: a tree there would hold it fast inside the trunk.
    const Vector2Int spawnCell = groundTilemap ? groundTilemap->WorldToCell(PlayerSpawnPoint)
                                               : Vector2Int{static_cast<int>(std::floor(PlayerSpawnPoint.x)),
                                                            static_cast<int>(std::floor(PlayerSpawnPoint.y))};
    int standing = 0;
    while (standing < wanted && !candidates.empty()) {
      const Vector2Int a = TakeRandom(candidates);
      const Vector2Int footprint[4] = {a, {a.x + 1, a.y}, {a.x, a.y + 1}, {a.x + 1, a.y + 1}};
      bool fits = true;
      for (Vector2Int c : footprint)
        fits = fits && c != spawnCell && groundPositions.Contains(c) && !wallPositions.Contains(c) &&
               !(obstacleTilemap && obstacleTilemap->HasTile(c));
      // The ring around the footprint must be free too, so trees never touch, not even at a corner.
      for (int x = a.x - 1; x <= a.x + 2 && fits; ++x)
        for (int y = a.y - 1; y <= a.y + 2 && fits; ++y) {
          const bool inFootprint = x >= a.x && x <= a.x + 1 && y >= a.y && y <= a.y + 1;
          if (!inFootprint && occupied.Contains({x, y})) fits = false;
        }
      // A tree may not close a passage: a zone (or the hero's start) behind it could never be reached.
      if (fits && !TreeKeepsFloorConnected(a, groundPositions, wallPositions, obstacleTilemap.Get(), mapWidth, mapHeight))
        fits = false;
      if (!fits) continue;
      const auto& trees = currentBiome->treeVariations;
      const TreeVariation& tree = trees[static_cast<size_t>(engine::Random::Index(trees.size()))];
      PaintSingleTile(obstacleTilemap.Get(), footprint[0], tree.bottomLeft);
      PaintSingleTile(obstacleTilemap.Get(), footprint[1], tree.bottomRight);
      PaintSingleTile(obstacleTilemap.Get(), footprint[2], tree.topLeft);
      PaintSingleTile(obstacleTilemap.Get(), footprint[3], tree.topRight);
      for (Vector2Int c : footprint) occupied.Add(c);
      ++standing;
    }
  }

  if (placeBushes && !currentBiome->bushTiles.empty()) {
    const int wanted = static_cast<int>(std::floor(currentBiome->bushPlacementChance * groundCount));
    std::vector<Vector2Int> candidates = groundPositions.cells();
    int standing = 0;
    while (standing < wanted && !candidates.empty()) {
      const Vector2Int c = TakeRandom(candidates);
      if (!IsFreeFloor(c) || occupied.Contains(c)) continue;
      bool alone = true;
      for (int dx = -1; dx <= 1 && alone; ++dx)
        for (int dy = -1; dy <= 1 && alone; ++dy)
          if ((dx || dy) && occupied.Contains({c.x + dx, c.y + dy})) alone = false;
      if (!alone) continue;
      const auto& bushes = currentBiome->bushTiles;
      PaintSingleTile(decorationTilemap.Get(), c, bushes[static_cast<size_t>(engine::Random::Index(bushes.size()))]);
      occupied.Add(c);
      ++standing;
    }
  }
}

int LevelGenerator::TotalChestGold(int level) const {
  return engine::RoundToInt((goldLevelScaleFactor * static_cast<float>(level - 1) + 1.0f) *
                            static_cast<float>(baseLevelGold));
}

void LevelGenerator::PlaceChests() {
  if (GameManager::CurrentGameMode == GameMode::Key || chestPrefab.empty() || maxChests <= 0) return;
  const int count = engine::Random::Range(minChests, maxChests + 1);
  if (count <= 0) return;
  const int totalGold = TotalChestGold(GameManager::GetCurrentEffectiveLevel());

  // A chest needs three free floor cells in a row.
  std::vector<Vector2Int> candidates;
  for (Vector2Int f : groundPositions)
    if (IsFreeFloor(f) && IsFreeFloor({f.x + 1, f.y}) && IsFreeFloor({f.x + 2, f.y})) candidates.push_back(f);
  const int equipmentChests = count >= 4 ? 2 : 1;
  const int r = chestWallClearance;

  std::vector<engine::GameObject*> chests;
  while (static_cast<int>(chests.size()) < count && !candidates.empty()) {
    const Vector2Int f = TakeRandom(candidates);
    bool clear = true;
    for (int x = f.x + 1 - r; x <= f.x + 1 + r && clear; ++x)
      for (int y = f.y - r; y <= f.y + r && clear; ++y) clear = !wallPositions.Contains({x, y});
    if (!clear) continue;
    engine::GameObject* chest = world().Instantiate(chestPrefab, CellToWorld(f), 0, &transform());
    if (!chest) break;  // the template is missing: Instantiate has said so
    Vector3 at = chest->transform().position();
    at.z = -1;
    chest->transform().SetPosition(at);
    chests.push_back(chest);
    const Vector2 chestAt = at.xy();
    std::erase_if(candidates, [&](Vector2Int c) { return Vector2::Distance(CellToWorld(c).xy(), chestAt) < ChestSpacing; });
  }
  if (chests.empty()) return;

  engine::ShuffleRandom::Shuffle(chests);
  const std::vector<int> shares = DistributeGoldAmongChests(totalGold, static_cast<int>(chests.size()));
  const int marked = std::min(equipmentChests, static_cast<int>(chests.size()));
  for (size_t i = 0; i < chests.size(); ++i) {
    auto* controller = chests[i]->GetComponent<ChestController>();
    if (!controller || controller->isArenaChest) continue;
    controller->SetContainsEquipment(static_cast<int>(i) < marked);
    const float share = static_cast<float>(shares[i]);
    controller->SetIntField("minGoldAmount", engine::RoundToInt(share * 0.9f));
    controller->SetIntField("maxGoldAmount", engine::RoundToInt(share * 1.1f));
  }
}

std::vector<int> LevelGenerator::DistributeGoldAmongChests(int totalGold, int chestCount) {
  if (chestCount <= 0) return {};
  std::vector<int> shares(static_cast<size_t>(chestCount));
  const int base = totalGold / chestCount, extra = totalGold % chestCount;
  long long sum = 0;
  for (int i = 0; i < chestCount; ++i) {
    const int even = base + (i < extra ? 1 : 0);
    shares[static_cast<size_t>(i)] = engine::RoundToInt(static_cast<float>(even) * engine::Random::Range(0.9f, 1.1f));
    sum += shares[static_cast<size_t>(i)];
  }
  const long long difference = static_cast<long long>(totalGold) - sum;
  if (static_cast<float>(std::llabs(difference)) > static_cast<float>(totalGold) * 0.05f) {
    const int d = static_cast<int>(difference);
    for (int& share : shares) share += d / chestCount;
    shares[0] += d % chestCount;
  }
  return shares;
}

}  // namespace game
