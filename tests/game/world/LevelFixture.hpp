#pragma once
// A Battle scene with a hero, its spawn marker, a zone manager and the game's level generator,
// the preferences on a temporary file and the random streams seeded.
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/render/Tilemap.hpp"
#include "game/characters/Player/PlayerSpawn.hpp"
#include "game/core/GameManager.hpp"
#include "game/items/Items/ChestController.hpp"
#include "game/world/BattleLevelSetup.hpp"
#include "game/world/LevelGenerator.hpp"
#include "game/world/ZoneManager.hpp"
#include "tests/support/EngineTest.hpp"
#include "tests/support/TestPaths.hpp"

// The scene's pieces and the ways tests build levels, for any fixture that owns a world.
class LevelScene {
 protected:

  std::filesystem::path dir;
  engine::GameObject* hero = nullptr;
  game::PlayerSpawn* spawn = nullptr;
  game::ZoneManager* zones = nullptr;
  game::LevelGenerator* generator = nullptr;

  void BeginScene(engine::World& world) {
    w_ = &world;
    dir = testsupport::MakeTempDir("level");
    engine::PreferencesStore::Open(dir / "preferences.json");
    engine::SceneManager::Register("Battle", [](engine::World&) {});
    w_->scenes().LoadSceneImmediate("Battle");
    hero = w_->CreateObject("Hero");
    hero->tag = "Player";
    spawn = w_->CreateObject("PlayerSpawn")->AddComponent<game::PlayerSpawn>();
    spawn->player = hero;
  }
  void EndScene() { std::filesystem::remove_all(dir); }

  struct LevelRun {
    int locationLevel = 1;
    game::GameMode mode = game::GameMode::Expedition;
    int keyLevel = 1;
    bool arena = false;
    bool zoneManager = true;
    uint32_t seed = 1;
    const char* biome = nullptr;  // by name; none: as the run picks it
  };

  // Builds the level of that run the way the Battle scene does and lets it generate.
  game::LevelGenerator* Generate(const LevelRun& run) {
    engine::Random::Seed(run.seed);
    engine::ShuffleRandom::Seed(run.seed * 7919u + 1);
    engine::PreferencesStore::SetInt("LocationLevel", run.locationLevel);
    game::GameManager::CurrentGameMode = run.mode;
    game::GameManager::CurrentKeyLevel = run.keyLevel;
    game::GameManager::IsNextLevelArena = run.arena;
    if (run.zoneManager && !zones) zones = w_->CreateObject("ZoneManager")->AddComponent<game::ZoneManager>();
    generator = game::BattleLevelSetup::Create(*w_);
    generator->playerSpawn = spawn;
    if (run.biome)
      for (auto& b : generator->biomes)
        if (b->biomeName == run.biome) generator->currentBiome = b;
    w_->Step(1.0f / 60.0f);
    return generator;
  }

  // A generator with the game's layers and the forest biome that does not generate by itself (no
  // frame is stepped): tests lay its floor and call its steps one by one.
  game::LevelGenerator* Bare(int width, int height) {
    if (!zones) zones = w_->CreateObject("ZoneManager")->AddComponent<game::ZoneManager>();
    generator = game::BattleLevelSetup::Create(*w_);
    generator->playerSpawn = spawn;
    generator->currentBiome = game::BiomeData::Load("Biomes/Forest");
    generator->zoneManager = zones;
    generator->mapWidth = width;
    generator->mapHeight = height;
    generator->ClearLevel();
    return generator;
  }
  // Lays a floor rectangle (inclusive corners) on the bare generator, painted on the ground layer.
  void Floor(engine::Vector2Int from, engine::Vector2Int to) {
    for (int y = from.y; y <= to.y; ++y)
      for (int x = from.x; x <= to.x; ++x)
        if (generator->groundPositions.Add({x, y})) generator->groundTilemap->SetTile({x, y}, "Tiles/Forest/Ground0");
  }

  // Cells of a tilemap as a sorted set.
  static std::set<std::pair<int, int>> CellsOf(const engine::Tilemap& map) {
    std::set<std::pair<int, int>> out;
    for (engine::Vector2Int c : map.GetUsedCells()) out.insert({c.x, c.y});
    return out;
  }

  std::vector<game::ChestController*> Chests() const { return w_->FindAll<game::ChestController>(true); }

 private:
  engine::World* w_ = nullptr;
};

class LevelFixture : public testsupport::EngineTest, public LevelScene {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    BeginScene(*world);
  }
  void TearDown() override {
    EngineTest::TearDown();
    EndScene();
  }
};
