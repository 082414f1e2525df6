#pragma once
// Builds every battle level from nothing when the Battle scene starts: a cave-like floor carved by
// a random walk, painted with one biome's tiles on five tilemaps (floor, walls, trees, bushes,
// border), trees, bushes and chests, and the spawn zones of an expedition or rift level, or the
// spawn points and reward chest of an arena. It then places the hero, snaps the camera, starts the
// map, announces the expected enemy count and exposes its cell grid's bounds for path finding.
//
// Random numbers come from engine::Random; the shuffles (arena points, chest order, zone growth)
// from engine::ShuffleRandom, so a seed for both repeats a level exactly.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Tilemap.hpp"
#include "game/world/BiomeData.hpp"
#include "game/world/CellSet.hpp"
#include "game/world/GenerationType.hpp"

namespace game {

class MapController;
class PlayerSpawn;
class ZoneManager;

class LevelGenerator : public engine::Component {
 public:
  enum class MapSize { Small = 0, Medium = 1, Large = 2 };

  // A connected piece of floor, cells in the order they were reached.
  using Area = std::vector<engine::Vector2Int>;

  static constexpr const char* SpawnZoneTag = "SpawnZoneTrigger";
  static constexpr const char* LocationLevelKey = "LocationLevel";
  // Chests and arena points keep this far from each other and from the arena chest (world units).
  static constexpr float ChestSpacing = 7;
  static constexpr float ArenaChestClearance = 3;

  GenerationType generationType = GenerationType::Standard;
  engine::Ref<PlayerSpawn> playerSpawn;
  engine::Ref<engine::Tilemap> groundTilemap;
  engine::Ref<engine::Tilemap> wallTilemap;
  engine::Ref<engine::Tilemap> obstacleTilemap;
  engine::Ref<engine::Tilemap> decorationTilemap;
  engine::Ref<engine::Tilemap> waterTilemap;
  std::shared_ptr<BiomeData> currentBiome;
  std::vector<std::shared_ptr<BiomeData>> biomes;
  int mapWidth = 50;
  int mapHeight = 50;
  engine::Vector2Int startPosition{0, 0};
  MapSize mapSize = MapSize::Small;
  int iterations = 100;
  int walkLength = 10;
  bool startRandomlyEachIteration = true;
  int borderWidth = 5;
  float secondLayerWallChance = 0.5f;
  float nodeDiameter = 1;
  engine::Ref<ZoneManager> zoneManager;
  int minZoneSize = 20;
  int maxZoneSize = 100;
  int enemiesPerZoneMin = 3;
  int enemiesPerZoneMax = 8;
  float eliteChancePerZone = 0.1f;
  int maxZonesToCreate = 5;
  float minZoneDistanceFromSpawn = 15;
  float minDistanceBetweenZones = 20;
  int currentLocationLevel = 1;
  float enemiesPerLevelIncrease = 0.15f;
  int maxEnemiesPerZone = 11;
  engine::Ref<MapController> mapController;
  std::string chestPrefab;  // template path; empty: no chests
  int minChests = 1;
  int maxChests = 3;
  int chestWallClearance = 2;
  int baseLevelGold = 100;
  float goldLevelScaleFactor = 0.3f;
  CellSet groundPositions;
  CellSet wallPositions;
  engine::Vector3 PlayerSpawnPoint{};
  engine::Vector2 GridBottomLeft{};
  engine::Vector2 GridMapSize{};
  int totalExpectedEnemies = 0;
  std::vector<engine::Vector3> ArenaSpawnPoints;

  float GridNodeDiameter() const { return nodeDiameter; }
  // currentLocationLevel = max(1, level).
  void SetLocationLevel(int level);

  // ---- generation (runs by itself when the component starts)
  void GenerateLevel();
  // The map and zone numbers of a size; the arena preset for GenerationType::Arena.
  void ApplyMapPreset();
  void ApplyZonePreset();
  void ClearLevel();
  void RunRandomWalk();
  void CarveArea(engine::Vector2Int cell, std::vector<engine::Vector2Int>& carved);
  void CalculateSpawnPoint();
  void PaintGroundTiles();
  void PaintWallTiles();
  void PaintBorderTiles();
  void FindArenaSpawnPoints();
  void PlaceArenaChest();
  // Paints `tile` on `map` at `cell` when both exist.
  static void PaintSingleTile(engine::Tilemap* map, engine::Vector2Int cell, const std::string& tile);

  // ---- trees, bushes and chests
  void PlaceFeatures(bool placeTrees, bool placeBushes);
  void PlaceChests();
  std::vector<int> DistributeGoldAmongChests(int totalGold, int chestCount);
  // Gold of all chests of a level together at effective level `level`.
  int TotalChestGold(int level) const;

  // ---- spawn zones
  std::vector<Area> FindSpawnZoneAreas();
  std::vector<Area> SplitLargeAreaIntoZones(const Area& largeArea);
  void CreateZoneObjects(const std::vector<Area>& zoneAreas);
  int CalculateEnemiesForLevel(int baseMinValue, int baseMaxValue, int levelMultiplier);
  engine::Vector3 GetAreaCenterWorld(const Area& area) const;
  std::vector<engine::Vector2Int> GetInnerAreaTiles(const Area& area) const;

  // ---- helpers
  // World centre of a cell on the ground tilemap, (x + 0.5, y + 0.5, 0) without one.
  engine::Vector3 CellToWorld(engine::Vector2Int cell) const;
  // The blob mask of a wall cell: N=1, NE=2, E=4, SE=8, S=16, SW=32, W=64, NW=128 for wall
  // neighbours (cells outside the map count as walls), a corner only with both its sides.
  int WallAutotileMask(engine::Vector2Int cell) const;
  // Why the generator cannot build (a missing layer or biome tile), empty when it can.
  std::string MissingConfiguration() const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  bool HasObstacleOrDecoration(engine::Vector2Int cell) const;
  bool IsFreeFloor(engine::Vector2Int cell) const;
  void RepaintWallsJoined();
  void PlaceHeroAndCamera();
  void StartMap();
  void AnnounceEnemies();
};

}  // namespace game
