/*
 * Paints the same small forest into a world each time: four tile layers cell by cell, then a fixed
 * list of props. What a cell gets depends only on its coordinates, through Wall for the layout and
 * Hash for the variety, so no random generator is used or advanced. Cells outside the map get just
 * a border tile; those inside get ground, and on it either a wall or, now and then, a decoration.
 */
#include "tests/support/Clearing.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "engine/render/Tilemap.hpp"
#include "game/art/Autotile.hpp"
#include "game/content/BattleScene.hpp"
#include "game/content/SceneProps.hpp"

namespace testsupport {

using game::Autotile;
using game::SceneProps;

namespace {
constexpr int W = game::BattleScene::kWidth, H = game::BattleScene::kHeight;
const std::string kBiome = "Tiles/Forest/";

// Walls ring the clearing (two cells thick) with a few rocky bites out of its edge.
bool Wall(int x, int y) {
  if (x < 2 || y < 2 || x >= W - 2 || y >= H - 2) return true;
  return (x == 2 && y >= 6 && y <= 8) || (x >= 11 && x <= 13 && y == H - 3) || (x == W - 3 && y <= 4);
}
// A small stable hash, so the clearing looks the same on every run.
int Hash(int x, int y) {
  // The arithmetic is unsigned because overflow then wraps in a defined way. The last mask clears
  // the top bit, so the result is never negative and Hash % 6 stays within 0 to 5.
  unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return static_cast<int>((h ^ (h >> 15)) & 0x7fffffff);
}
}  // namespace

void BuildClearing(engine::World& world) {
  engine::Tilemap* ground = SceneProps::TileLayer(world, "Ground", SceneProps::kGroundOrder);
  engine::Tilemap* walls = SceneProps::TileLayer(world, "Walls", SceneProps::kOverlayOrder);
  engine::Tilemap* decor = SceneProps::TileLayer(world, "Decorations", SceneProps::kOverlayOrder + 1);
  engine::Tilemap* border = SceneProps::TileLayer(world, "WaterTiles", SceneProps::kOverlayOrder + 2);
  // Cells outside the map count as walls, so the map's edge shows no rim; beyond it lies the border.
  auto wallOrOutside = [](int x, int y) { return x < 0 || y < 0 || x >= W || y >= H || Wall(x, y); };
  for (int y = -8; y < H + 8; ++y)
    for (int x = -10; x < W + 10; ++x) {
      if (x < 0 || y < 0 || x >= W || y >= H) {
        border->SetTile({x, y}, kBiome + "Border");
        continue;
      }
      ground->SetTile({x, y}, kBiome + "Ground" + std::to_string(Hash(x, y) % 6));
      if (wallOrOutside(x, y)) {
        walls->SetTile({x, y}, kBiome + "Wall_" + std::to_string(Autotile::Mask(x, y, wallOrOutside)));
        continue;
      }
      // The shifted coordinates give a roll that is separate from the ground picture's hash. Of
      // 100 values, 0 to 4 give a flower, 5 to 9 grass and 10 pebbles; a roll of 7, for example,
      // gives Grass1, and 11 or more leaves the cell bare.
      int roll = Hash(x + 101, y + 57) % 100;
      if (roll < 5)
        decor->SetTile({x, y}, kBiome + "Flower" + std::to_string(roll % 3));
      else if (roll < 10)
        decor->SetTile({x, y}, kBiome + "Grass" + std::to_string(roll % 2));
      else if (roll < 11)
        decor->SetTile({x, y}, kBiome + "Pebbles");
    }
  const struct {
    const char* picture;
    float x, y;
  } props[] = {
      {"Tree0", 5, 11},  {"Tree1", 22, 12}, {"Tree2", 8, 3},  {"Tree0", 25, 5}, {"Bush0", 14, 4},
      {"Bush1", 19, 13}, {"Rock0", 10, 8},  {"Rock1", 20, 7}, {"Log", 16, 11},  {"Stump", 6, 6},
  };
  for (const auto& p : props) SceneProps::Prop(world, kBiome + p.picture, {p.x, p.y});
  SceneProps::Prop(world, "Tiles/Common/ChestClosed", {24, 9});
  SceneProps::Prop(world, "Tiles/Common/ChestIronClosed", {4, 13});
}

}  // namespace testsupport
