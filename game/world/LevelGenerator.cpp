/*
 * Turns a biome and a size preset into a finished battle level. Awake settles the kind of level
 * and the biome, Start the presets, and GenerateLevel then runs the steps in a fixed order. The
 * carved cells in groundPositions are the shared ground truth: walls, spawn point, arena points
 * and chest are all derived from them, and wallPositions is derived in turn for the tile joins.
 * The map preset must be applied before anything is cleared or carved, because the cell windows
 * and clamps use mapWidth and mapHeight. Missing configuration is logged and stops the build
 * before any existing tile is cleared.
 */
#include "game/world/LevelGenerator.hpp"

#include <algorithm>
#include <climits>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/characters/Player/CameraFollow.hpp"
#include "game/characters/Player/PlayerSpawn.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/core/GameManager.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/items/Items/ChestController.hpp"
#include "game/world/LevelManager.hpp"
#include "game/world/MapController.hpp"
#include "game/world/ZoneManager.hpp"

namespace game {

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;

namespace {

// The eight neighbours, sides first.
constexpr Vector2Int kAround[8] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
constexpr Vector2Int kSides[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

}  // namespace

void LevelGenerator::SetLocationLevel(int level) { currentLocationLevel = std::max(1, level); }

// Chooses the biome before Start needs it. A biome already assigned survives only when no list is
// set and the fixed expedition choice does not apply.
void LevelGenerator::Awake() {
  MobSpawner::ResetBossSpawnFlag();
  generationType = GameManager::IsNextLevelArena ? GenerationType::Arena : GenerationType::Standard;

  const int stored = engine::PreferencesStore::GetInt(LocationLevelKey, 0);
  if (GameManager::CurrentGameMode == GameMode::Expedition && stored >= 1 && stored <= 3) {
    // The first three expedition levels always show the same biomes.
    static constexpr size_t kFirstLevels[3] = {2, 0, 1};
    // Stored level 1 takes biomes[2], level 2 takes biomes[0] and level 3 takes biomes[1], so a
    // list shorter than three fails for at least one of these levels.
    const size_t index = kFirstLevels[stored - 1];
    if (index < biomes.size()) {
      currentBiome = biomes[index];
    } else {
      // Dropping a previously assigned biome makes Start return at once, so the level is not built
      // with the wrong look.
      currentBiome = nullptr;
      engine::Log::Error("LevelGenerator: level " + std::to_string(stored) + " needs biome " + std::to_string(index) +
                             " but only " + std::to_string(biomes.size()) + " are set; nothing is generated",
                         &gameObject());
    }
  } else if (!biomes.empty()) {
    // Reached in other modes, and in an expedition whose stored level is 0 (the default) or above
    // 3.
    currentBiome = biomes[static_cast<size_t>(engine::Random::Index(biomes.size()))];
  }
  if (!currentBiome && biomes.empty())
    engine::Log::Error("LevelGenerator: no biomes set; nothing is generated", &gameObject());
  mapController = world().FindFirst<MapController>();
}

// Settles references and sizes, then builds. An arena, or a standard level in a mode not handled
// below, keeps the mapSize it was configured with. In an expedition a stored level of 3 or less,
// including the default 0, gives a small map and 4 or more a medium one.
void LevelGenerator::Start() {
  if (!currentBiome) return;
  SetLocationLevel(GameManager::GetCurrentEffectiveLevel());
  if (LevelManager* levels = world().FindFirst<LevelManager>()) levels->SetLevelGenerator(this);
  if (!zoneManager) zoneManager = world().FindFirst<ZoneManager>();
  if (!mapController) mapController = world().FindFirst<MapController>();

  if (std::string missing = MissingConfiguration(); !missing.empty()) {
    engine::Log::Error("LevelGenerator: " + missing + "; nothing is generated", &gameObject());
    return;
  }
  if (generationType == GenerationType::Standard) {
    if (GameManager::CurrentGameMode == GameMode::Expedition)
      mapSize = engine::PreferencesStore::GetInt(LocationLevelKey, 0) <= 3 ? MapSize::Small : MapSize::Medium;
    else if (GameManager::CurrentGameMode == GameMode::Key)
      mapSize = MapSize::Medium;
  }
  ApplyZonePreset();
  startPosition = {mapWidth / 2, mapHeight / 2};
  GenerateLevel();
}

// Collects every gap instead of stopping at the first, so one log line can read "missing the wall
// tilemap, the bush tiles of biome ...". The wall autotile prefix is not demanded, since
// RepaintWallsJoined does without it; the player spawn is checked in GenerateLevel.
std::string LevelGenerator::MissingConfiguration() const {
  std::vector<std::string> missing;
  if (!groundTilemap) missing.push_back("the ground tilemap");
  if (!wallTilemap) missing.push_back("the wall tilemap");
  if (!obstacleTilemap) missing.push_back("the obstacle tilemap");
  if (!decorationTilemap) missing.push_back("the decoration tilemap");
  if (!waterTilemap) missing.push_back("the water tilemap");
  if (!currentBiome) {
    missing.push_back("a biome");
  } else {
    const std::string of = " of biome '" + currentBiome->biomeName + "'";
    if (currentBiome->groundTiles.empty()) missing.push_back("the ground tiles" + of);
    if (currentBiome->wallTile.empty()) missing.push_back("the wall tile" + of);
    if (currentBiome->borderTile.empty()) missing.push_back("the border tile" + of);
    if (currentBiome->treeVariations.empty()) missing.push_back("the trees" + of);
    if (currentBiome->bushTiles.empty()) missing.push_back("the bush tiles" + of);
  }
  std::string text;
  for (size_t i = 0; i < missing.size(); ++i) text += (i ? ", " : "missing ") + missing[i];
  return text;
}

// Overwrites the configured zone limits, so values set on the component do not survive Start. It
// looks at mapSize alone, even for an arena.
void LevelGenerator::ApplyZonePreset() {
  switch (mapSize) {
    case MapSize::Small:
      maxZonesToCreate = 5;
      minDistanceBetweenZones = 8;
      minZoneSize = 15;
      maxZoneSize = 30;
      break;
    case MapSize::Medium:
      maxZonesToCreate = 10;
      minDistanceBetweenZones = 13;
      minZoneSize = 30;
      maxZoneSize = 70;
      break;
    case MapSize::Large:
      maxZonesToCreate = 20;
      minDistanceBetweenZones = 19;
      minZoneSize = 40;
      maxZoneSize = 80;
      break;
  }
  minZoneDistanceFromSpawn = 10;
}

// The number of walk steps is iterations times walkLength: 41 * 33 = 1353 for a small map, 90 * 60
// = 5400 for a medium one. Few long walks reach further, many short ones from random floor cells
// fill out more. The arena branch leaves the chest counts alone.
void LevelGenerator::ApplyMapPreset() {
  if (generationType == GenerationType::Arena) {
    mapWidth = mapHeight = 20;
    iterations = 200;
    walkLength = 20;
  } else {
    switch (mapSize) {
      case MapSize::Small:
        mapWidth = mapHeight = 63;
        iterations = 41;
        walkLength = 33;
        minChests = 1;
        maxChests = 2;
        break;
      case MapSize::Medium:
        mapWidth = mapHeight = 100;
        iterations = 90;
        walkLength = 60;
        minChests = 3;
        maxChests = 4;
        break;
      case MapSize::Large:
        mapWidth = mapHeight = 120;
        iterations = 450;
        walkLength = 22;
        minChests = 3;
        maxChests = 5;
        break;
    }
  }
  // Recomputed because the size has just changed; with the old value the walk would start off
  // centre. A 63-cell map starts at 31, as integer division rounds down.
  startPosition = {mapWidth / 2, mapHeight / 2};
}

// Each step relies on the ones before it, so reorder with care. The spawn point must be known
// before the trees, which keep off its cell. Trees and bushes come before the ordinary chests,
// which look for free floor, and the enemy total is announced only after the zone step.
void LevelGenerator::GenerateLevel() {
  if (!currentBiome || !groundTilemap || !wallTilemap || !obstacleTilemap || !decorationTilemap || !waterTilemap ||
      !playerSpawn) {
    engine::Log::Error(std::string("LevelGenerator: cannot generate without ") +
                           (!currentBiome ? "a biome" : !playerSpawn ? "the player spawn" : "all five tilemaps"),
                       &gameObject());
    return;
  }
  ApplyMapPreset();
  totalExpectedEnemies = 0;
  ClearLevel();
  RunRandomWalk();
  CalculateSpawnPoint();

  const Vector3 origin = groundTilemap->CellToWorld({0, 0});
  // CellToWorld gives the centre of a cell, so half a node is taken off to reach the outer corner.
  // With a centre at (0.5, 0.5) and a diameter of 1 the corner is (0, 0).
  GridBottomLeft = {origin.x - nodeDiameter / 2, origin.y - nodeDiameter / 2};
  GridMapSize = {static_cast<float>(mapWidth) * nodeDiameter, static_cast<float>(mapHeight) * nodeDiameter};

  PaintGroundTiles();
  PaintWallTiles();
  if (generationType == GenerationType::Arena) {
    // The points must exist before the chest is placed, because PlaceArenaChest removes those too
    // close to it.
    FindArenaSpawnPoints();
    PlaceArenaChest();
    PlaceFeatures(false, true);
  } else {
    PlaceFeatures(true, true);
    PlaceChests();
    if (zoneManager) CreateZoneObjects(FindSpawnZoneAreas());
  }
  PaintBorderTiles();
  PlaceHeroAndCamera();
  StartMap();
  if (generationType == GenerationType::Standard) AnnounceEnemies();
}

// Empties the tile layers and removes spawn zones in two ways: through the zone manager's list,
// and by tag among this object's children, which also finds zones the list does not hold.
void LevelGenerator::ClearLevel() {
  for (auto* map : {groundTilemap.Get(), wallTilemap.Get(), obstacleTilemap.Get(), decorationTilemap.Get(),
                    waterTilemap.Get()})
    if (map) map->ClearAllTiles();
  // Every lookup of the generation stays within one cell of the map.
  const engine::CellBounds window{{-1, -1}, {std::max(mapWidth, 0) + 2, std::max(mapHeight, 0) + 2}};
  groundPositions.SetWindow(window);
  wallPositions.SetWindow(window);
  ArenaSpawnPoints.clear();
  totalExpectedEnemies = 0;
  if (ZoneManager* zones = zoneManager.Get()) {
    for (const auto& zone : zones->zones)
      if (zone && zone->zoneTriggerCollider) world().Destroy(&zone->zoneTriggerCollider->gameObject());
    zones->zones.clear();
  }
  for (engine::Transform* child : transform().children())
    if (child->gameObject().CompareTag(SpawnZoneTag)) world().Destroy(&child->gameObject());
}

// Opens a 2 x 2 block with `cell` as its lower left corner, so passages are normally two cells
// wide. Clamping keeps the outermost ring of the map uncarved, leaving room for a wall beside
// every floor cell: at width 63, x stays within 1 to 61. Only newly opened cells go into `carved`,
// so it holds no duplicates. The max with 1 keeps the clamp range valid on a tiny map.
void LevelGenerator::CarveArea(Vector2Int cell, std::vector<Vector2Int>& carved) {
  const int maxX = std::max(1, mapWidth - 2), maxY = std::max(1, mapHeight - 2);
  for (Vector2Int offset : {Vector2Int{0, 0}, Vector2Int{0, 1}, Vector2Int{1, 0}, Vector2Int{1, 1}}) {
    Vector2Int c{std::clamp(cell.x + offset.x, 1, maxX), std::clamp(cell.y + offset.y, 1, maxY)};
    if (groundPositions.Add(c)) carved.push_back(c);
  }
}

// Each walk starts on a cell that is already floor and moves one side step at a time, so the whole
// floor is a single connected piece. Without random restarts a walk goes on from where the last
// one ended.
void LevelGenerator::RunRandomWalk() {
  static constexpr Vector2Int kSteps[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  const int maxX = std::max(1, mapWidth - 2), maxY = std::max(1, mapHeight - 2);
  std::vector<Vector2Int> carved;
  carved.reserve(static_cast<size_t>(std::max(0, iterations)) * static_cast<size_t>(std::max(0, walkLength)));
  CarveArea(startPosition, carved);
  Vector2Int walker = startPosition;
  for (int i = 0; i < iterations; ++i) {
    if (startRandomlyEachIteration && !carved.empty())
      walker = carved[static_cast<size_t>(engine::Random::Index(carved.size()))];
    for (int s = 0; s < walkLength; ++s) {
      const Vector2Int next = walker + kSteps[engine::Random::Range(0, 4)];
      CarveArea(next, carved);
      // The walker is clamped like the carved cells; otherwise it could drift outside and spend
      // its steps carving the same edge cells.
      walker = {std::clamp(next.x, 1, maxX), std::clamp(next.y, 1, maxY)};
    }
  }
}

Vector3 LevelGenerator::CellToWorld(Vector2Int cell) const {
  if (const engine::Tilemap* ground = groundTilemap.Get()) return ground->CellToWorld(cell);
  return {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f, 0};
}

// An arena uses the floor cell nearest the centre, other levels the lowest row and then the
// leftmost cell in it: of (12, 4), (7, 4) and (3, 9) it takes (7, 4). Without any floor the point
// is the origin.
void LevelGenerator::CalculateSpawnPoint() {
  if (groundPositions.empty()) {
    PlayerSpawnPoint = {};
    return;
  }
  Vector2Int best = groundPositions.front();
  if (generationType == GenerationType::Arena) {
    const int w = mapWidth / 2, h = mapHeight / 2;
    long long bestScore = LLONG_MAX;
    for (Vector2Int c : groundPositions) {
      // The squared distance is enough for comparing, and on a tie the cell found first stays.
      const long long dx = c.x - w, dy = c.y - h, score = dx * dx + dy * dy;
      if (score < bestScore) {
        bestScore = score;
        best = c;
      }
    }
  } else {
    for (Vector2Int c : groundPositions)
      if (c.y < best.y || (c.y == best.y && c.x < best.x)) best = c;
  }
  PlayerSpawnPoint = CellToWorld(best);
}

void LevelGenerator::PaintSingleTile(engine::Tilemap* map, Vector2Int cell, const std::string& tile) {
  if (map && !tile.empty()) map->SetTile(cell, tile);
}

void LevelGenerator::PaintGroundTiles() {
  const auto& tiles = currentBiome->groundTiles;
  if (tiles.empty()) return;
  for (Vector2Int c : groundPositions)
    PaintSingleTile(groundTilemap.Get(), c, tiles[static_cast<size_t>(engine::Random::Index(tiles.size()))]);
}

// Builds the walls in two passes, recording each cell in wallPositions as it is painted. The first
// pass closes every side of the floor; the second only roughens the outline, so its gaps open no
// way out by a side step.
void LevelGenerator::PaintWallTiles() {
  wallPositions.Clear();
  auto inside = [&](Vector2Int c) { return c.x >= 0 && c.y >= 0 && c.x < mapWidth && c.y < mapHeight; };
  const engine::CellBounds window{{-1, -1}, {std::max(mapWidth, 0) + 2, std::max(mapHeight, 0) + 2}};
  const std::string& wall = currentBiome->wallTile;

  // First layer: cells that share a side with the floor.
  CellSet seen(window);
  std::vector<Vector2Int> candidates;
  for (Vector2Int g : groundPositions)
    for (Vector2Int d : kAround) {
      const Vector2Int c = g + d;
      if (inside(c) && !groundPositions.Contains(c) && seen.Add(c)) candidates.push_back(c);
    }
  for (Vector2Int c : candidates) {
    bool bySide = false;
    for (Vector2Int d : kSides) bySide = bySide || groundPositions.Contains(c + d);
    // Cells that touch the floor only at a corner are left to chance in the second layer.
    if (!bySide) continue;
    PaintSingleTile(wallTilemap.Get(), c, wall);
    wallPositions.Add(c);
  }

  // Second layer: a ragged outer rim, each cell by chance.
  seen.Clear();
  // Both lists start afresh so that the corner cells turned down above can be candidates again.
  candidates.clear();
  const std::vector<Vector2Int> firstLayer = wallPositions.cells();
  for (Vector2Int w : firstLayer)
    for (Vector2Int d : kAround) {
      const Vector2Int c = w + d;
      if (inside(c) && !groundPositions.Contains(c) && !wallPositions.Contains(c) && seen.Add(c)) candidates.push_back(c);
    }
  // The candidates were gathered before any of them is painted, so the rim grows at most one cell
  // beyond the first layer. A chance of 0 adds nothing.
  for (Vector2Int c : candidates)
    if (engine::Random::Value() < secondLayerWallChance) {
      PaintSingleTile(wallTilemap.Get(), c, wall);
      wallPositions.Add(c);
    }
  // The joins depend on the neighbours, so this has to wait until both layers are complete.
  RepaintWallsJoined();
}

// Walls to the north and east give 1 + 4 = 5, and 7 if the north-east cell is a wall as well. A
// wall in that corner without both sides adds nothing, which keeps the number of different
// pictures small.
int LevelGenerator::WallAutotileMask(Vector2Int c) const {
  auto wall = [&](int dx, int dy) {
    const Vector2Int n{c.x + dx, c.y + dy};
    if (n.x < 0 || n.y < 0 || n.x >= mapWidth || n.y >= mapHeight) return true;
    return wallPositions.Contains(n);
  };
  const bool n = wall(0, 1), e = wall(1, 0), s = wall(0, -1), w = wall(-1, 0);
  int mask = (n ? 1 : 0) | (e ? 4 : 0) | (s ? 16 : 0) | (w ? 64 : 0);
  if (n && e && wall(1, 1)) mask |= 2;
  if (s && e && wall(1, -1)) mask |= 8;
  if (s && w && wall(-1, -1)) mask |= 32;
  if (n && w && wall(-1, 1)) mask |= 128;
  return mask;
}

// Only the pictures change: every wall cell still carries a tile, which is all the rest of the
// game asks of the wall layer.
void LevelGenerator::RepaintWallsJoined() {
  engine::Tilemap* walls = wallTilemap.Get();
  const std::string& prefix = currentBiome->wallAutotilePrefix;
  // Without a prefix the plain wall tile painted earlier stays.
  if (!walls || prefix.empty()) return;
  // Remembers the tile id for each mask, so a name is registered once per call, when first needed.
  // All eight bits together make 255, so every mask fits.
  int ids[256];
  std::fill(std::begin(ids), std::end(ids), engine::Tilemap::kNoTile);
  for (Vector2Int c : wallPositions) {
    const int mask = WallAutotileMask(c);
    if (ids[mask] == engine::Tilemap::kNoTile) ids[mask] = walls->AddTileName(prefix + std::to_string(mask));
    walls->SetTile(c, ids[mask]);
  }
}

// Fills every cell that has no tile on the other four layers, both in the margin and in gaps
// inside the map, and so must run after they are painted. A 63-cell map with a border of 5 is
// scanned from -5 to 67 on each axis.
void LevelGenerator::PaintBorderTiles() {
  const std::string& border = currentBiome->borderTile;
  engine::Tilemap* water = waterTilemap.Get();
  if (border.empty() || borderWidth <= 0 || !water) return;
  const int id = water->AddTileName(border);
  const engine::Tilemap* layers[] = {groundTilemap.Get(), wallTilemap.Get(), obstacleTilemap.Get(),
                                     decorationTilemap.Get()};
  for (int x = -borderWidth; x < mapWidth + borderWidth; ++x)
    for (int y = -borderWidth; y < mapHeight + borderWidth; ++y) {
      bool painted = false;
      for (const engine::Tilemap* map : layers) painted = painted || (map && map->HasTile({x, y}));
      if (!painted) water->SetTile({x, y}, id);
    }
}

bool LevelGenerator::HasObstacleOrDecoration(Vector2Int cell) const {
  // An absent layer counts as empty.
  return (obstacleTilemap && obstacleTilemap->HasTile(cell)) || (decorationTilemap && decorationTilemap->HasTile(cell));
}

// Picks up to 12 distinct random floor cells, preferring those whose surrounding 5 x 5 block is
// all floor, so that points keep away from the walls.
void LevelGenerator::FindArenaSpawnPoints() {
  ArenaSpawnPoints.clear();
  if (groundPositions.empty() || !groundTilemap) return;
  std::vector<Vector2Int> candidates;
  for (Vector2Int c : groundPositions) {
    bool open = true;
    for (int dx = -2; dx <= 2 && open; ++dx)
      for (int dy = -2; dy <= 2 && open; ++dy) open = groundPositions.Contains({c.x + dx, c.y + dy});
    if (open) candidates.push_back(c);
  }
  // With fewer than 12 roomy cells the whole floor is used instead, not just added to them.
  if (candidates.size() <= 11) candidates = groundPositions.cells();
  engine::ShuffleRandom::Shuffle(candidates);
  const size_t look = std::min<size_t>(12, candidates.size());
  for (size_t i = 0; i < look; ++i)
    if (!HasObstacleOrDecoration(candidates[i])) ArenaSpawnPoints.push_back(CellToWorld(candidates[i]));
}

// Uses the same nearest-to-centre search as CalculateSpawnPoint, so both arrive at the same cell.
// Whenever no chest is created, the spawn points stay untouched.
void LevelGenerator::PlaceArenaChest() {
  if (chestPrefab.empty() || !groundTilemap || groundPositions.empty()) return;
  const int w = mapWidth / 2, h = mapHeight / 2;
  Vector2Int best = groundPositions.front();
  long long bestScore = LLONG_MAX;
  for (Vector2Int c : groundPositions) {
    const long long dx = c.x - w, dy = c.y - h, score = dx * dx + dy * dy;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  if (HasObstacleOrDecoration(best)) return;
  engine::GameObject* chest = world().Instantiate(chestPrefab, CellToWorld(best), 0, &transform());
  if (!chest) return;
  if (auto* controller = chest->GetComponent<ChestController>()) controller->isArenaChest = true;
  Vector3 at = chest->transform().position();
  at.z = -1;
  chest->transform().SetPosition(at);
  const Vector2 chestAt = at.xy();
  // The distance ignores z, so the chest's shift to -1 plays no part. A point exactly
  // ArenaChestClearance away is kept.
  std::erase_if(ArenaSpawnPoints,
                [&](const Vector3& p) { return Vector2::Distance(p.xy(), chestAt) < ArenaChestClearance; });
}

void LevelGenerator::PlaceHeroAndCamera() {
  // The hero is placed first so that the forced camera update follows the move.
  if (PlayerSpawn* spawn = playerSpawn.Get()) spawn->SpawnPlayer(PlayerSpawnPoint);
  if (CameraFollow* camera = world().FindFirst<CameraFollow>()) camera->ForcePositionUpdate();
}

void LevelGenerator::StartMap() {
  MapController* map = mapController.Get();
  if (!map) return;
  StartRoutine(map->InitializeMapAfterGeneration());
  // Called as soon as StartRoutine returns; nothing here waits for the routine to end.
  map->ActivateFogOfWar();
}

// Gives the game manager and the progress slider the same total, so they agree on it; either may
// be absent.
void LevelGenerator::AnnounceEnemies() {
  if (GameManager* manager = GameManager::instance()) manager->SetTotalEnemiesForLevel(totalExpectedEnemies);
  if (CanvasScript* hud = CanvasScript::instance()) hud->InitializeSliderProgress(totalExpectedEnemies);
}

}  // namespace game
