/*
 * Assembles the hub scene: persistent managers, camera and town picture first, then the
 * interactive objects, the scene canvas, the quests and the windows. The ground comes from a few
 * cell tests (plaza, path, pond) that BuildTown asks for each cell of the town and a margin around
 * it, choosing a tile from the answers. These tiles and props are only the picture; walls and
 * trigger areas come from HubContent, so the coordinates in the two places have to agree.
 */
#include "game/content/HubScene.hpp"

#include <string>

#include "engine/core/World.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Tilemap.hpp"
#include "game/allies/UI/BarracksWindows.hpp"
#include "game/characters/PlayerSkills/UI/SkillsWindow.hpp"
#include "game/characters/TalentSystem/UI/TalentWindow.hpp"
#include "game/art/Autotile.hpp"
#include "game/content/PersistentManagers.hpp"
#include "game/content/QuestContent.hpp"
#include "game/content/SceneCanvas.hpp"
#include "game/content/SceneProps.hpp"
#include "game/art/SpriteFrameLoop.hpp"
#include "game/art/WorldArt.hpp"
#include "game/core/GameManager.hpp"
#include "game/content/HubContent.hpp"
#include "game/items/UI/CraftingWindow.hpp"
#include "game/items/UI/InventoryWindow.hpp"
#include "game/items/UI/KeyCraftingWindow.hpp"
#include "game/items/UI/PotionCraftingWindow.hpp"
#include "game/items/UI/ShopWindow.hpp"
#include "game/world/Buildings.hpp"

namespace game {

namespace {
// The same size as HubScene::kWidth and kHeight, written a second time; change both together.
constexpr int W = 36, H = 22;

bool Plaza(int x, int y) { return x >= 14 && x <= 20 && y >= 7 && y <= 11; }
bool Path(int x, int y) {
  if (x < 0 || y < 0 || x >= W || y >= H) return true;  // roads run on past the edge
  // Three roads: one running up at x 16 to 18, one across the full width at y 5 to 6, and one at y
  // 12 to 13 from x 4 to 31.
  return (x >= 16 && x <= 18) || (y >= 5 && y <= 6) || (y >= 12 && y <= 13 && x > 3 && x < 32);
}
bool Pond(int x, int y) { return x >= 25 && x <= 29 && y >= 1 && y <= 3; }
}  // namespace

void HubScene::BuildTown(engine::World& world) {
  engine::Tilemap* ground = SceneProps::TileLayer(world, "Ground", SceneProps::kGroundOrder);
  engine::Tilemap* paths = SceneProps::TileLayer(world, "Paths", SceneProps::kOverlayOrder);
  engine::Tilemap* water = SceneProps::TileLayer(world, "WaterTiles", SceneProps::kOverlayOrder + 1);
  // A margin of grass and road beyond the town so a wide window shows no edge.
  for (int y = -6; y < H + 6; ++y)
    for (int x = -10; x < W + 10; ++x) {
      // Most cells get Grass0; where 7x + 3y divides by 5, x + y picks one of four variants. The
      // extra + 4 matters in the margin, where % can be negative: at (-4, 1) the sum is -3, and
      // (-3 + 4) % 4 gives Grass1 instead of a tile name with a minus sign.
      int variant = (x * 7 + y * 3) % 5 == 0 ? ((x + y) % 4 + 4) % 4 : 0;
      ground->SetTile({x, y}, "Tiles/Hub/Grass" + std::to_string(variant));
      bool inside = x >= 0 && y >= 0 && x < W && y < H;
      // Beyond the town only the upright road and the one at y 5 to 6 run on; the road at y 12 to
      // 13 stops inside it.
      bool road = inside ? Path(x, y) : (x >= 16 && x <= 18) || (y >= 5 && y <= 6);
      // Tested before the road because the two overlap: (17, 8) is both, and gets cobble.
      if (inside && Plaza(x, y))
        paths->SetTile({x, y}, "Tiles/Hub/Cobble" + std::to_string((x + 2 * y) % 3));
      else if (road)
        paths->SetTile({x, y}, "Tiles/Hub/Path_" + std::to_string(Autotile::Mask(x, y, [](int a, int b) {
                                 // Neighbours follow the same rule as the cells themselves, so
                                 // roads join up across the town's edge. Plaza cells count as road
                                 // too, or the path would draw a border where it meets the cobble.
                                 bool in = a >= 0 && b >= 0 && a < W && b < H;
                                 return in ? Path(a, b) || Plaza(a, b) : (a >= 16 && a <= 18) || (b >= 5 && b <= 6);
                               })));
      if (Pond(x, y)) water->SetTile({x, y}, "Tiles/Hub/Water_" + std::to_string(Autotile::Mask(x, y, Pond)));
    }

  // Positions are bottom-left cells. Some trees stand outside the grid on purpose, such as those
  // at x -4 and 38, to fill the margin.
  const struct {
    const char* picture;
    float x, y;
  } props[] = {
      {"Tiles/Hub/Building_Tavern", 1, 14},    {"Tiles/Hub/Building_Forge", 8, 14},
      {"Tiles/Hub/Building_Alchemist", 21, 14}, {"Tiles/Hub/Building_Shop", 26, 14},
      {"Tiles/Hub/Building_Barracks", 2, 7},   {"Tiles/Hub/Building_TalentShrine", 22, 7},
      {"Tiles/Hub/Lamp", 15, 8},               {"Tiles/Hub/Lamp", 20, 8},
      {"Tiles/Hub/Well", 31, 7},               {"Tiles/Hub/Barrel", 7, 13},
      {"Tiles/Hub/Crate", 14, 13},             {"Tiles/Hub/Signpost", 19, 4},
      {"Tiles/Hub/Bench", 9, 9},               {"Tiles/Hub/Flowerbed", 33, 13},
      {"Tiles/Hub/HayBale", 33, 4},            {"Tiles/Forest/Tree0", 0, 2},
      {"Tiles/Forest/Tree1", 33, 20},          {"Tiles/Forest/Tree2", -4, 16},
      {"Tiles/Forest/Tree0", 38, 9},           {"Tiles/Forest/Tree1", 11, 19},
  };
  for (const auto& p : props) SceneProps::Prop(world, p.picture, {p.x, p.y});
  // Five fence pieces at x 9 to 13; the post at 14 closes the row.
  for (int x = 9; x < 14; ++x) SceneProps::Prop(world, "Tiles/Hub/Fence_H", {float(x), 3});
  SceneProps::Prop(world, "Tiles/Hub/Fence_Post", {14, 3});

  engine::GameObject* portal = SceneProps::Prop(world, "Tiles/Hub/Portal", {16, 17});
  portal->name = "Portal";
  auto* loop = portal->AddComponent<SpriteFrameLoop>();
  loop->pictureName = "Tiles/Hub/Portal";
  // A rate of 0 or less leaves the component's own default speed in place.
  if (float fps = WorldArt::FramesPerSecond("Tiles/Hub/Portal"); fps > 0) loop->framesPerSecond = fps;
}

void HubScene::Build(engine::World& world) {
  PersistentManagers::Build(world);
  SceneProps::MainCamera(world, {W / 2.0f, H / 2.0f}, 11.25f, engine::Color(0.28f, 0.55f, 0.25f));
  BuildTown(world);
  HubContent::BuildHubTown(world);
  // The portal leads out of the hub; a level is left through its exit control or the death panel.
  SceneCanvas::Build(world, SceneCanvas::Options{});
  QuestContent::BuildSceneQuests(world);
  QuestContent::BuildHubNpcs(world);
  TalentWindow::Build(world);
  // The key must equal the building's name in HubContent's table, since the click on its control
  // looks the window up by that name. Without this entry the click would only show the "opens its
  // doors soon" notice.
  Buildings::RegisterWindow(HubContent::TalentShrineName, &TalentWindow::Open);
  SkillsWindow::Build(world);
  InventoryWindow::BuildSceneButton(world, false);
  ShopWindow::Build(world);
  CraftingWindow::Build(world);
  KeyCraftingWindow::Build(world);
  BarracksWindows::Build(world);
  PotionCraftingWindow::Build(world);
}

}  // namespace game
