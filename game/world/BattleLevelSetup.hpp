#pragma once
// The level generator of a Battle scene as the scene builds it: five tilemaps drawn back to front
// (floor, border, walls, bushes, trees), colliders on the blocking ones, the game's biomes and
// the chest template.
#include "engine/core/World.hpp"
#include "game/enemies/Grid.hpp"
#include "game/world/LevelGenerator.hpp"

namespace game {

class BattleLevelSetup {
 public:
  // Object names of the layers; the enemy spawner falls back to the last two by name.
  static constexpr const char* GridName = "Grid";
  static constexpr const char* GroundName = "Ground";
  static constexpr const char* WallsName = "Walls";
  static constexpr const char* DecorationsName = "Decorations";
  static constexpr const char* ObstaclesName = "Objects_Collider";
  static constexpr const char* BorderName = "WaterTiles";

  // Builds and activates the generator (its creation step picks the biome from the run state).
  // It generates when it first starts: give it `playerSpawn` (and put the zone manager in the
  // scene) before the next frame.
  static LevelGenerator* Create(engine::World& world);
  // The tilemaps characters walk around, the border first: its bounds cover the whole level, so
  // an enemy grid taken from the first one spans it.
  static TilemapList PathingObstacles(const LevelGenerator& generator);
};

}  // namespace game
