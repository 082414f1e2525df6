// The level generator: biomes and sizes by run, the carved floor, walls and border, the hero's
// spawn, the grid bounds, the arena layout, determinism and missing configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/world/LevelManager.hpp"
#include "game/world/TileColliderAdder.hpp"
#include "tests/game/world/LevelFixture.hpp"

namespace {

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using game::GameMode;
using game::LevelGenerator;

// Checks complete levels and the ways generation can refuse to run. Most tests call Generate with
// a level, mode and seed, then compare the generator's position lists, its tilemaps and the zones
// with one another, so a mismatch between data and painted tiles shows up. Others build a
// generator by hand with something left out and read the log. A test that generates more than once
// either destroys the earlier generator first or calls GenerateLevel again on the same one.
class LevelGeneratorTest : public LevelFixture {};

TEST_F(LevelGeneratorTest, TheGameBiomesLoadCleanlyInTheirOrder) {
  engine::LogCapture log;
  auto biomes = game::BiomeData::LoadAll(game::BiomeData::DefaultAssetNames());
  ASSERT_EQ(biomes.size(), 4u);
  // The order matters because levels pick a biome by its index in this list: level 1 takes index
  // 2, Forest, level 2 index 0, Desert, and level 3 index 1, Snow.
  EXPECT_EQ(biomes[0]->biomeName, "Desert");
  EXPECT_EQ(biomes[1]->biomeName, "Snow");
  EXPECT_EQ(biomes[2]->biomeName, "Forest");
  EXPECT_EQ(biomes[3]->biomeName, "Cave");
  for (auto& b : biomes) {
    EXPECT_EQ(b->groundTiles.size(), 6u);
    EXPECT_EQ(b->treeVariations.size(), 3u);
    EXPECT_FALSE(b->bushTiles.empty());
    EXPECT_FLOAT_EQ(b->treePlacementChance, 0.05f);
    EXPECT_FLOAT_EQ(b->bushPlacementChance, 0.1f);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(LevelGeneratorTest, ABadBiomeAssetNamesFileAndFieldAndKeepsDefaults) {
  engine::LogCapture log;
  auto biome = game::BiomeData::FromJson(
      engine::OrderedJson::parse(R"({"biomeName": 3, "groundTiles": ["a", 7], "treePlacementChance": 4,
                                    "treeVariations": [{"name": "Half", "bottomLeft": "x"}], "bushTiles": "b"})"),
      "Biomes/Broken");
  // Each bad value is dealt with by itself: the numeric name falls back to the default, the 7 is
  // dropped from the ground tiles while "a" stays, the chance of 4 returns to 0.05, and the tree
  // with only one corner is left out.
  EXPECT_EQ(biome->biomeName, "Default Biome");
  EXPECT_EQ(biome->groundTiles, std::vector<std::string>{"a"});
  EXPECT_FLOAT_EQ(biome->treePlacementChance, 0.05f);
  EXPECT_TRUE(biome->treeVariations.empty());
  EXPECT_TRUE(log.Contains("Data 'Biomes/Broken', field 'groundTiles[1]'"));
  EXPECT_TRUE(log.Contains("field 'treePlacementChance'"));
  EXPECT_TRUE(log.Contains("entry 'treeVariations[0]'"));
  EXPECT_TRUE(log.Contains("field 'wallTile': no wall tile"));
  // An asset that does not exist gives null, not a biome filled with defaults.
  EXPECT_EQ(game::BiomeData::Load("Biomes/NoSuchBiome"), nullptr);
}

TEST_F(LevelGeneratorTest, LevelOneIsASmallForestWithFewChestsAndSmallZones) {
  Generate({.locationLevel = 1});
  ASSERT_NE(generator->currentBiome, nullptr);
  EXPECT_EQ(generator->currentBiome->biomeName, "Forest");
  EXPECT_EQ(generator->mapSize, LevelGenerator::MapSize::Small);
  EXPECT_EQ(generator->mapWidth, 63);
  EXPECT_EQ(generator->mapHeight, 63);
  // The start is the middle of the map by whole-number division: 63 / 2 = 31.
  EXPECT_EQ(generator->startPosition, (Vector2Int{31, 31}));
  EXPECT_FLOAT_EQ(generator->minZoneDistanceFromSpawn, 10);
  const size_t chests = Chests().size();
  EXPECT_GE(chests, 1u);
  EXPECT_LE(chests, 2u);
  ASSERT_FALSE(zones->zones.empty());
  EXPECT_LE(zones->zones.size(), 5u);
  for (auto& zone : zones->zones) {
    // The zone's size is read out of its name. The search text is 7 characters long, so open + 7
    // is where the number begins, and stoi stops at the first character after the digits.
    const size_t open = zone->zoneName.find("(Size: ");
    ASSERT_NE(open, std::string::npos) << zone->zoneName;
    const int size = std::stoi(zone->zoneName.substr(open + 7));
    EXPECT_GE(size, 15);
    EXPECT_LE(size, 30);
  }
}

TEST_F(LevelGeneratorTest, BiomesAndSizesFollowTheRun) {
  const struct {
    LevelRun run;
    const char* biome;  // empty: any
    LevelGenerator::MapSize size;
    int width;
  } cases[] = {
      {{.locationLevel = 2}, "Desert", LevelGenerator::MapSize::Small, 63},
      {{.locationLevel = 3}, "Snow", LevelGenerator::MapSize::Small, 63},
      {{.locationLevel = 4}, "", LevelGenerator::MapSize::Medium, 100},
      {{.locationLevel = 1, .mode = GameMode::Key, .keyLevel = 2}, "", LevelGenerator::MapSize::Medium, 100},
  };
  for (const auto& c : cases) {
    // The last case pairs location level 1 with key level 2 and expects a Medium map, so the size
    // of a rift does not follow the location level, which would give Small.
    Generate(c.run);
    ASSERT_NE(generator->currentBiome, nullptr);
    // An empty name is recognised by its first character being the terminator; such cases check
    // the size alone.
    if (*c.biome) {
      EXPECT_EQ(generator->currentBiome->biomeName, c.biome) << "level " << c.run.locationLevel;
    }
    EXPECT_EQ(generator->mapSize, c.size) << "level " << c.run.locationLevel;
    EXPECT_EQ(generator->mapWidth, c.width);
    // The old generator has to go before the next case creates its own in the same world.
    world->DestroyImmediate(&generator->gameObject());
  }
}

TEST_F(LevelGeneratorTest, ARiftLevelHasTreesAndBushesButNoChests) {
  Generate({.locationLevel = 1, .mode = GameMode::Key, .keyLevel = 3});
  // Location level 1 and key level 3 differ, so a value of 3 can only have come from the key
  // level.
  EXPECT_EQ(generator->currentLocationLevel, 3) << "rifts scale by the key level";
  EXPECT_TRUE(Chests().empty());
  EXPECT_GT(generator->obstacleTilemap->usedCellCount(), 0);
  EXPECT_GT(generator->decorationTilemap->usedCellCount(), 0);
}

TEST_F(LevelGeneratorTest, TheFloorIsOneConnectedCaveInsideTheMap) {
  Generate({.locationLevel = 4, .seed = 5});
  const int w = generator->mapWidth, h = generator->mapHeight;
  ASSERT_GT(generator->groundPositions.size(), 500u);
  std::set<std::pair<int, int>> floor;
  for (Vector2Int c : generator->groundPositions) {
    // The outermost ring of the map stays free of floor, which leaves room for walls: on a map 100
    // wide, floor x runs from 1 to 98.
    EXPECT_TRUE(c.x >= 1 && c.y >= 1 && c.x <= w - 2 && c.y <= h - 2) << c.x << "," << c.y;
    floor.insert({c.x, c.y});
  }
  // Comparing the two sets finds floor cells without a tile as well as tiles without a floor cell.
  EXPECT_EQ(floor, CellsOf(*generator->groundTilemap)) << "every floor cell and nothing else is painted";
  EXPECT_TRUE(floor.count({generator->startPosition.x, generator->startPosition.y}));
  // One region, reached through side neighbours from the first cell.
  std::set<std::pair<int, int>> reached{*floor.begin()};
  std::vector<std::pair<int, int>> stack{*floor.begin()};
  while (!stack.empty()) {
    // A flood fill with an explicit stack. A cell is pushed only when its insertion into reached
    // is new, so each one is handled once and the loop ends.
    auto [x, y] = stack.back();
    stack.pop_back();
    for (auto [dx, dy] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}})
      if (floor.count({x + dx, y + dy}) && reached.insert({x + dx, y + dy}).second) stack.push_back({x + dx, y + dy});
  }
  // Only floor cells can enter reached, so equal sizes mean that the whole floor was reached.
  EXPECT_EQ(reached.size(), floor.size());
}

TEST_F(LevelGeneratorTest, WallsHugTheFloorAndTheBorderFillsEverythingElse) {
  Generate({.locationLevel = 2, .seed = 9});
  const int w = generator->mapWidth, h = generator->mapHeight, b = generator->borderWidth;
  auto floor = CellsOf(*generator->groundTilemap);
  auto walls = CellsOf(*generator->wallTilemap);
  auto border = CellsOf(*generator->waterTilemap);
  ASSERT_FALSE(walls.empty());
  // Equal counts mean that no wall position is listed twice or left unpainted.
  EXPECT_EQ(walls.size(), generator->wallPositions.size());
  int firstLayer = 0;
  for (auto [x, y] : walls) {
    EXPECT_FALSE(floor.count({x, y}));
    EXPECT_TRUE(x >= 0 && y >= 0 && x < w && y < h);
    bool bySide = floor.count({x + 1, y}) || floor.count({x - 1, y}) || floor.count({x, y + 1}) || floor.count({x, y - 1});
    // A wall need not share a side with the floor, since it may stand at a corner or farther back.
    // Such walls are therefore counted and not required for each cell.
    firstLayer += bySide ? 1 : 0;
  }
  EXPECT_GT(firstLayer, 0);
  // Every floor cell's side neighbours are floor or wall: the walls close the cave.
  for (auto [x, y] : floor)
    for (auto [dx, dy] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}})
      EXPECT_TRUE(floor.count({x + dx, y + dy}) || walls.count({x + dx, y + dy}));
  // The scan covers the map and a band of borderWidth cells around it, from -b to w + b - 1 across
  // and in the same way upwards.
  for (int x = -b; x < w + b; ++x)
    for (int y = -b; y < h + b; ++y) {
      const bool painted = floor.count({x, y}) || walls.count({x, y}) ||
                           generator->obstacleTilemap->HasTile({x, y}) || generator->decorationTilemap->HasTile({x, y});
      // The border must be present exactly where nothing else is painted. ASSERT ends the test at
      // the first wrong cell, so one shifted edge does not print a message for each cell along it.
      ASSERT_EQ(border.count({x, y}) == 1, !painted) << x << "," << y;
    }
  // One column beyond the band must be empty, so the border ends where borderWidth says.
  EXPECT_EQ(border.count({-b - 1, 0}), 0u);
}

TEST_F(LevelGeneratorTest, WallsShowTheJoinedPictureForTheirNeighbours) {
  Generate({.locationLevel = 1, .seed = 3});
  // A mask is a sum of bits, one for each neighbour. In this list 2 occurs only together with 1
  // and 4, 8 with 4 and 16, 32 with 16 and 64, and 128 with 64 and 1. So 7 = 1 + 2 + 4 is listed
  // but 3 and 6 are not, which leaves 47 masks out of 256.
  const std::set<int> masks = {0,   1,   4,   5,   7,   16,  17,  20,  21,  23,  28,  29,  31,  64,  65,  68,
                               69,  71,  80,  81,  84,  85,  87,  92,  93,  95,  112, 113, 116, 117, 119, 124,
                               125, 127, 193, 197, 199, 209, 213, 215, 221, 223, 241, 245, 247, 253, 255};
  const std::string prefix = "Tiles/Forest/Wall_";
  for (Vector2Int c : generator->wallPositions) {
    const std::string& tile = generator->wallTilemap->GetTileName(c);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix without scanning the rest of the name.
    ASSERT_EQ(tile.rfind(prefix, 0), 0u) << tile;
    const int mask = std::stoi(tile.substr(prefix.size()));
    EXPECT_TRUE(masks.count(mask)) << tile;
    EXPECT_EQ(mask, generator->WallAutotileMask(c));
    // Bit 1 stands for the cell above. Cells beyond the top of the map count as walls: with a
    // height of 63, a wall at y 62 has the bit set although nothing is stored at y 63.
    EXPECT_EQ((mask & 1) != 0, generator->wallPositions.Contains({c.x, c.y + 1}) || c.y + 1 >= generator->mapHeight);
  }
}

TEST_F(LevelGeneratorTest, TheHeroStartsOnTheLowestThenLeftmostFloorCell) {
  Generate({.locationLevel = 2, .seed = 21});
  // The expected cell is worked out afresh from the floor list, lower y first and then lower x, so
  // it does not depend on the order in which the cells were carved.
  Vector2Int lowest = generator->groundPositions.front();
  for (Vector2Int c : generator->groundPositions)
    if (c.y < lowest.y || (c.y == lowest.y && c.x < lowest.x)) lowest = c;
  EXPECT_EQ(generator->PlayerSpawnPoint, generator->groundTilemap->CellToWorld(lowest));
  // Only x and y are compared, so the hero may keep a depth of its own.
  EXPECT_EQ(hero->transform().position().xy(), generator->PlayerSpawnPoint.xy());

  // The calculation is called again on its own with the floor emptied, to reach the case that a
  // generated level does not show.
  generator->groundPositions.Clear();
  generator->CalculateSpawnPoint();
  EXPECT_EQ(generator->PlayerSpawnPoint, (Vector3{0, 0, 0})) << "an empty floor puts the hero at the origin";
}

TEST_F(LevelGeneratorTest, GridBoundsCoverTheMapFromHalfACellBelowAndLeftOfCellZero) {
  Generate({.locationLevel = 1});
  const Vector3 centre = generator->groundTilemap->CellToWorld({0, 0});
  // CellToWorld gives the centre of a cell, so half a cell is taken off to reach its corner: a
  // centre at (0.5, 0.5) puts the grid's corner at (0, 0). Without this the grid would sit half a
  // cell away from the tiles.
  EXPECT_EQ(generator->GridBottomLeft, (Vector2{centre.x - 0.5f, centre.y - 0.5f}));
  EXPECT_EQ(generator->GridMapSize, (Vector2{63, 63}));
  EXPECT_FLOAT_EQ(generator->GridNodeDiameter(), 1);
  // A grid over them takes every wall and tree as blocked and every bare floor cell as open.
  game::TilemapList obstacles = game::BattleLevelSetup::PathingObstacles(*generator);
  auto grid = game::Grid::Create(&obstacles, generator->GridBottomLeft, generator->GridMapSize, generator->GridNodeDiameter());
  ASSERT_NE(grid, nullptr);
  for (Vector2Int c : generator->groundPositions) {
    game::Node* node = grid->GetNodeAtPosition(generator->groundTilemap->CellToWorld(c).xy());
    ASSERT_NE(node, nullptr);
    // Trees stand on floor cells and block them. Bushes are not part of the condition, so a floor
    // cell with a bush on it must remain walkable.
    EXPECT_EQ(node->IsWalkable(), !generator->obstacleTilemap->HasTile(c));
  }
  for (Vector2Int c : generator->wallPositions)
    EXPECT_FALSE(grid->GetNodeAtPosition(generator->groundTilemap->CellToWorld(c).xy())->IsWalkable());
}

TEST_F(LevelGeneratorTest, AnArenaIsSmallAndOpenWithItsChestOnTheHerosCell) {
  Generate({.locationLevel = 6, .mode = GameMode::Arena, .arena = true, .seed = 4});
  EXPECT_EQ(generator->generationType, game::GenerationType::Arena);
  EXPECT_EQ(generator->mapWidth, 20);
  EXPECT_EQ(generator->mapHeight, 20);
  EXPECT_EQ(generator->obstacleTilemap->usedCellCount(), 0) << "no trees";
  EXPECT_GT(generator->decorationTilemap->usedCellCount(), 0) << "bushes";
  EXPECT_TRUE(zones->zones.empty());
  EXPECT_EQ(generator->totalExpectedEnemies, 0);
  // There must be at least one spawn point and at most 12, each 3 or more units away from the
  // chest and so from the hero's start.
  EXPECT_FALSE(generator->ArenaSpawnPoints.empty());
  EXPECT_LE(generator->ArenaSpawnPoints.size(), 12u);
  auto chests = Chests();
  ASSERT_EQ(chests.size(), 1u);
  EXPECT_TRUE(chests[0]->isArenaChest);
  const Vector3 at = chests[0]->transform().position();
  // The chest shares the hero's x and y, and its z of -1 is checked separately below.
  EXPECT_EQ(at.xy(), generator->PlayerSpawnPoint.xy());
  EXPECT_FLOAT_EQ(at.z, -1);
  for (const Vector3& p : generator->ArenaSpawnPoints) EXPECT_GE(Vector2::Distance(p.xy(), at.xy()), 3.0f);
}

TEST_F(LevelGeneratorTest, TheSameSeedBuildsTheSameLevel) {
  // Turns the level into a list of strings with its tiles, chests with their gold and marks, zones
  // and spawn points. The lists are compared in order, so two levels holding the same things in a
  // different order would count as different.
  auto snapshot = [&] {
    std::vector<std::string> out;
    for (auto* map : {generator->groundTilemap.Get(), generator->wallTilemap.Get(), generator->obstacleTilemap.Get(),
                      generator->decorationTilemap.Get(), generator->waterTilemap.Get()})
      for (Vector2Int c : map->GetUsedCells())
        out.push_back(std::to_string(c.x) + "," + std::to_string(c.y) + "=" + map->GetTileName(c));
    for (auto* chest : Chests())
      if (!chest->gameObject().IsDestroyed())
        out.push_back("chest " + std::to_string(chest->transform().position().x) + "," +
                      std::to_string(chest->transform().position().y) + " " + std::to_string(chest->minGoldAmount) +
                      "-" + std::to_string(chest->maxGoldAmount) + (chest->containsEquipment ? " E" : ""));
    for (auto& zone : zones->zones) {
      out.push_back(zone->zoneName + " " + std::to_string(zone->actualEnemyCount));
      for (auto& p : zone->spawnPoints)
        out.push_back(std::to_string(p->transform().position().x) + "," + std::to_string(p->transform().position().y));
    }
    return out;
  };
  Generate({.locationLevel = 4, .seed = 77});
  const auto first = snapshot();
  // The first level is removed before the second is built, so that the second snapshot describes
  // one level and not a mixture of both.
  for (auto* chest : Chests()) world->DestroyImmediate(&chest->gameObject());
  world->DestroyImmediate(&generator->gameObject());
  Generate({.locationLevel = 4, .seed = 77});
  EXPECT_EQ(snapshot(), first);
  // Without this, two levels that both lack zones would pass and the zone part of the snapshot
  // would prove nothing.
  EXPECT_FALSE(zones->zones.empty());
  for (auto* chest : Chests()) world->DestroyImmediate(&chest->gameObject());
  world->DestroyImmediate(&generator->gameObject());
  Generate({.locationLevel = 4, .seed = 78});
  // A different seed must change the snapshot; otherwise the equality above could hold for a
  // generator that ignores the seed.
  EXPECT_NE(snapshot(), first);
}

TEST_F(LevelGeneratorTest, RegeneratingClearsTheOldLevelAndItsZones) {
  Generate({.locationLevel = 4, .seed = 2});
  const size_t firstZones = zones->zones.size();
  ASSERT_GT(firstZones, 0u);
  // A Ref tests false once its object is destroyed, whereas a plain pointer would be left dangling
  // and could not be asked.
  std::vector<engine::Ref<engine::GameObject>> oldZones;
  for (auto& zone : zones->zones) oldZones.push_back(&zone->zoneTriggerCollider->gameObject());
  generator->GenerateLevel();
  // The step lets the removal of the old objects finish before the references and children are
  // examined.
  Step();
  for (auto& old : oldZones) EXPECT_FALSE(old) << "the earlier zone objects are gone";
  int zoneObjects = 0;
  for (engine::Transform* child : generator->transform().children())
    zoneObjects += child->gameObject().CompareTag(LevelGenerator::SpawnZoneTag) ? 1 : 0;
  // Counting the tagged children against the zone list finds both leftover objects of the first
  // level and zones without an object.
  EXPECT_EQ(zoneObjects, static_cast<int>(zones->zones.size()));
  int expected = 0;
  for (auto& zone : zones->zones) expected += zone->actualEnemyCount;
  // If the total were carried over from the first run, it would exceed the sum of the present
  // zones.
  EXPECT_EQ(generator->totalExpectedEnemies, expected) << "counted afresh";
}

TEST_F(LevelGeneratorTest, MissingConfigurationGeneratesNothingAndSaysWhat) {
  engine::LogCapture log;
  engine::PreferencesStore::SetInt("LocationLevel", 2);
  // Makes a generator that has biomes and a player spawn but no tilemaps. It is inactive while the
  // fields are assigned, so that it first becomes active with them in place.
  auto make = [&](std::vector<std::shared_ptr<game::BiomeData>> biomes) {
    engine::GameObject* go = world->CreateObject("LevelGenerator");
    go->SetActive(false);
    auto* g = go->AddComponent<LevelGenerator>();
    g->biomes = std::move(biomes);
    g->playerSpawn = spawn;
    go->SetActive(true);
    return g;
  };
  LevelGenerator* bare = make(game::BiomeData::LoadAll(game::BiomeData::DefaultAssetNames()));
  Step();
  EXPECT_TRUE(bare->groundPositions.empty());
  EXPECT_TRUE(log.Contains("missing the ground tilemap, the wall tilemap", engine::LogLevel::Error));

  engine::PreferencesStore::SetInt("LocationLevel", 1);
  LevelGenerator* shortList = make(game::BiomeData::LoadAll({"Biomes/Forest"}));
  // Level 1 takes the biome at index 2, so a list with a single entry is too short and no biome is
  // chosen.
  EXPECT_EQ(shortList->currentBiome, nullptr);
  EXPECT_TRUE(log.Contains("level 1 needs biome 2 but only 1 are set"));

  // The loaded biome is copied before its bush tiles are cleared, so the object that Load returned
  // stays whole.
  auto snow = std::make_shared<game::BiomeData>(*game::BiomeData::Load("Biomes/Snow"));
  snow->bushTiles.clear();
  // This generator comes from BattleLevelSetup and gets past the tilemap check, so the report is
  // about the bush tiles. The biome is set before the step in which generation is attempted.
  generator = game::BattleLevelSetup::Create(*world);
  generator->playerSpawn = spawn;
  generator->currentBiome = snow;
  Step();
  EXPECT_TRUE(generator->groundPositions.empty());
  EXPECT_TRUE(log.Contains("missing the bush tiles of biome 'Snow'"));

  // A complete biome goes back in, which leaves the missing player spawn as the reason for the
  // refusal.
  generator->currentBiome = game::BiomeData::Load("Biomes/Snow");
  generator->playerSpawn = nullptr;
  generator->GenerateLevel();
  EXPECT_TRUE(generator->groundPositions.empty());
  EXPECT_TRUE(log.Contains("cannot generate without the player spawn"));
}

TEST_F(LevelGeneratorTest, CreationClearsTheBossFlagsAndTheLevelManagerSetsTheLevel) {
  // These flags are static and outlive a level, so a boss from an earlier level would still be
  // noted if creating a generator did not clear them.
  game::MobSpawner::isBossSpawningGlobal = true;
  game::MobSpawner::bossAlreadySpawnedOnLevel = true;
  auto* levels = world->CreateObject("LevelManager")->AddComponent<game::LevelManager>();
  // The manager holds 0 while Generate asks for 5. The result of 1 shows that the manager's level
  // takes precedence and that values below 1 are raised to it.
  levels->currentLocationLevel = 0;
  Generate({.locationLevel = 5});
  EXPECT_FALSE(game::MobSpawner::isBossSpawningGlobal);
  EXPECT_FALSE(game::MobSpawner::bossAlreadySpawnedOnLevel);
  EXPECT_EQ(levels->levelGenerator.Get(), generator);
  EXPECT_EQ(generator->currentLocationLevel, 1) << "the manager's level, at least 1";
  generator->SetLocationLevel(-3);
  EXPECT_EQ(generator->currentLocationLevel, 1);
}

TEST_F(LevelGeneratorTest, TheExpectedEnemiesAreAnnouncedToTheGameManager) {
  auto* manager = world->CreateObject("GameManager")->AddComponent<game::GameManager>();
  // A count of enemies cannot be -1, so this value reveals whether the generator has written to
  // the manager. It is set again before the arena run.
  manager->totalEnemiesInLevel = -1;
  Generate({.locationLevel = 4, .seed = 6});
  ASSERT_GT(generator->totalExpectedEnemies, 0);
  EXPECT_EQ(manager->totalEnemiesInLevel, generator->totalExpectedEnemies);

  manager->totalEnemiesInLevel = -1;
  world->DestroyImmediate(&generator->gameObject());
  Generate({.locationLevel = 4, .mode = GameMode::Arena, .arena = true});
  EXPECT_EQ(manager->totalEnemiesInLevel, -1) << "an arena announces nothing";
}

TEST_F(LevelGeneratorTest, TileColliderAdderBoxesTheListedTilesOnly) {
  engine::GameObject* mapObject = world->CreateObject("Props");
  // The map is moved away from the origin so that colliders placed by cell number alone would end
  // up in the wrong spot.
  mapObject->transform().SetPosition({10, -4, 0});
  auto* map = mapObject->AddComponent<engine::Tilemap>();
  map->SetTile({0, 0}, "rock");
  map->SetTile({2, 1}, "rock");
  map->SetTile({1, 1}, "flower");
  engine::GameObject* parent = world->CreateObject("Colliders");
  auto* adder = world->CreateObject("Adder")->AddComponent<game::TileColliderAdder>();
  adder->visualTilemap = map;
  adder->tilesWithColliders = {"rock"};
  adder->colliderParent = parent;
  // The adder does its work during the step, so its fields have to be set before it.
  Step();
  ASSERT_EQ(parent->transform().childCount(), 2);
  std::set<std::pair<float, float>> at;
  for (engine::Transform* child : parent->transform().children()) {
    EXPECT_EQ(child->gameObject().name, "Collider");
    ASSERT_NE(child->gameObject().GetComponent<engine::BoxCollider2D>(), nullptr);
    at.insert({child->position().x, child->position().y});
  }
  // Each box sits at the centre of its cell: cell {2, 1} gives 10 + 2 + 0.5 = 12.5 and -4 + 1 +
  // 0.5 = -2.5. Halves are exact in a float, so the sets can be compared directly.
  EXPECT_EQ(at, (std::set<std::pair<float, float>>{{10.5f, -3.5f}, {12.5f, -2.5f}}));
}

}  // namespace
