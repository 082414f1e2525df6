/*
 * Builds the level's object tree from the bottom up: a grid object, five tilemap layers under it,
 * then a generator that is handed pointers to those layers. The layers are made first because the
 * generator takes them as plain fields. PathingObstacles reads some of the same fields back, so it
 * needs a generator whose tilemaps are already set.
 */
#include "game/world/BattleLevelSetup.hpp"

#include "engine/core/Templates.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/TilemapCollider2D.hpp"
#include "engine/render/TilemapRenderer.hpp"
#include "game/items/Items/ChestController.hpp"

namespace game {

namespace {

engine::Tilemap* Layer(engine::World& world, engine::Transform* grid, const char* name, int order,
                       const char* physicsLayer, const char* tag) {
  engine::GameObject* go = world.CreateObject(name, grid);
  auto* map = go->AddComponent<engine::Tilemap>();
  auto* renderer = go->AddComponent<engine::TilemapRenderer>();
  renderer->sortingOrder = order;
  // Without a physics layer the tilemap is only drawn and gets no collider, which is how the
  // ground and decorations stay walkable.
  if (physicsLayer) {
    go->layer = engine::LayerMask::NameToLayer(physicsLayer);
    go->AddComponent<engine::TilemapCollider2D>();
  }
  if (tag) go->tag = tag;
  return map;
}

}  // namespace

LevelGenerator* BattleLevelSetup::Create(engine::World& world) {
  if (!engine::Templates::Has(ChestController::TemplatePath)) ChestController::RegisterTemplate();

  engine::GameObject* grid = world.CreateObject(GridName);
  engine::Transform* at = &grid->transform();
  engine::Tilemap* ground = Layer(world, at, GroundName, -100, nullptr, nullptr);
  engine::Tilemap* border = Layer(world, at, BorderName, -99, "WaterTiles", nullptr);
  engine::Tilemap* walls = Layer(world, at, WallsName, -98, "Obstacles", "Wall");
  engine::Tilemap* decorations = Layer(world, at, DecorationsName, -97, nullptr, nullptr);
  engine::Tilemap* obstacles = Layer(world, at, ObstaclesName, -96, "Objects_Collider", "Obstacle");

  engine::GameObject* go = world.CreateObject("LevelGenerator");
  // The object stays inactive until its fields are filled, because activation runs the creation
  // step that picks a biome, and that step needs `biomes` to be loaded already.
  go->SetActive(false);
  auto* generator = go->AddComponent<LevelGenerator>();
  generator->groundTilemap = ground;
  generator->wallTilemap = walls;
  generator->obstacleTilemap = obstacles;
  generator->decorationTilemap = decorations;
  generator->waterTilemap = border;
  generator->biomes = BiomeData::LoadAll(BiomeData::DefaultAssetNames());
  generator->chestPrefab = ChestController::TemplatePath;
  go->SetActive(true);
  return generator;
}

TilemapList BattleLevelSetup::PathingObstacles(const LevelGenerator& generator) {
  return {generator.waterTilemap, generator.wallTilemap, generator.obstacleTilemap};
}

}  // namespace game
