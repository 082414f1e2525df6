// tool_tiles <outDir> <assetsDir>: draws the terrain tiles of every biome, the hub town and the
// chests, and writes them with a manifest and contact sheets (see docs/assets-tiles.md).
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tools/common/WorldAssetBook.hpp"
#include "tools/common/WorldDraw.hpp"
#include "tools/tiles/Autotile.hpp"
#include "tools/tiles/Biome.hpp"
#include "tools/tiles/Hub.hpp"

using tools::Image;
using tools::world::AssetInfo;
using tools::world::WorldAssetBook;
using namespace tiles;

namespace {

// Indexed in main by the numeric value of a biome's tree kind, so the order here must match that
// enum. A kind inserted in the middle of the enum needs its name at the same place, or the
// manifest labels trees wrongly.
const char* const kTreeNames[] = {"Oak", "Pine", "Autumn", "Palm", "DeadTree", "Saguaro", "SnowPine",
                                  "SnowPineTall", "FrozenTree", "RedMushroom", "BlueMushroom", "CrystalCluster"};

// A small deterministic generator so the sample scenes look the same on every build.
struct Lcg {
  // Unsigned, so the multiplication in Next wraps modulo 2^32 as intended.
  uint32_t s;
  int Next(int n) {
    s = s * 1664525u + 1013904223u;
    // Drops the low 8 bits, which repeat with short periods in a generator of this kind, and
    // returns 0 to n - 1. n must be positive, since 0 would divide by zero.
    return static_cast<int>((s >> 8) % static_cast<uint32_t>(n));
  }
};

// Metadata for pictures that stand on a cell: the pivot goes to y = 0, and the footprint is
// recorded in cells, not pixels.
AssetInfo Tall(int cellsW, int cellsH) {
  AssetInfo i;
  i.pivotY = 0;
  i.extra["cells"] = {cellsW, cellsH};
  return i;
}

// Draws a generated-looking patch of a biome: random-walk floor, two wall layers, the border
// around it, a pond, trees, bushes and rocks, using the autotile rule exactly as the game should.
Image BiomeScene(const BiomeStyle& b, const WorldAssetBook& book) {
  const int W = 28, H = 18;
  std::set<std::pair<int, int>> ground, wall, water, used;
  Lcg rng{b.seed * 7u + 3u};
  // The walk starts in the middle of the map. Each of the 30 rounds stamps 14 blocks of up to 2x2
  // cells, so corridors are normally two cells wide.
  int wx = W / 2, wy = H / 2;
  for (int it = 0; it < 30; ++it) {
    for (int step = 0; step < 14; ++step) {
      for (auto [dx, dy] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}})
        ground.insert({std::clamp(wx + dx, 2, W - 3), std::clamp(wy + dy, 2, H - 3)});
      int d = rng.Next(4);
      wx = std::clamp(wx + (d == 3) - (d == 2), 2, W - 3);
      wy = std::clamp(wy + (d == 0) - (d == 1), 2, H - 3);
    }
    // The next round restarts from a random cell that is already floor, which keeps the whole
    // floor connected. The set is sorted, so the same seed picks the same cell.
    auto it2 = ground.begin();
    std::advance(it2, rng.Next(static_cast<int>(ground.size())));
    wx = it2->first;
    wy = it2->second;
  }
  auto isG = [&](int x, int y) { return ground.count({x, y}) > 0; };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (!isG(x, y) && (isG(x + 1, y) || isG(x - 1, y) || isG(x, y + 1) || isG(x, y - 1))) wall.insert({x, y});
  // The second layer is collected apart and merged after the scan. Inserting straight into wall
  // would let new cells count as neighbours and spread the wall further. A cell tosses one coin
  // per adjacent wall cell, so with three of them it joins with chance 7/8; duplicates vanish in
  // the set.
  std::vector<std::pair<int, int>> second;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (!isG(x, y) && !wall.count({x, y}))
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (wall.count({x + dx, y + dy}) && rng.Next(2) == 0) second.push_back({x, y});
  for (auto c : second) wall.insert(c);
  // A pond in the middle of the floor: cells whose whole 3x3 neighbourhood is floor.
  for (auto [x, y] : ground)
    if (water.size() < 6 && x > W / 3) {
      bool ok = true;
      for (int dy = -1; dy <= 1 && ok; ++dy)
        for (int dx = -1; dx <= 1 && ok; ++dx) ok = isG(x + dx, y + dy);
      // The first fitting cell starts the pond; later ones must touch water on the left or below.
      // The set runs by x, then y, so those two neighbours were decided earlier and the pond stays
      // in one piece, up to six cells.
      if (ok && (water.empty() || water.count({x - 1, y}) || water.count({x, y - 1}))) water.insert({x, y});
    }
  Image img(W * 16, H * 16);
  // Cell y grows upward but image rows grow downward, so the row is flipped: cell (0, 0) has its
  // top-left pixel at (0, 272) in this 18-row scene.
  auto px = [&](int x, int y) { return std::pair{x * 16, (H - 1 - y) * 16}; };
  std::string dir = "Tiles/" + b.name + "/";
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      auto [ix, iy] = px(x, y);
      std::string name;
      // Half of the floor takes variant 0 outright and the rest draws from all variants, so the
      // plain tile dominates. These draws advance rng, so changing them also moves the trees and
      // rocks placed below.
      if (isG(x, y)) name = dir + "Ground" + std::to_string(rng.Next(10) < 5 ? 0 : rng.Next(kGroundVariants));
      else if (wall.count({x, y}))
        name = dir + "Wall_" + std::to_string(MaskAt(x, y, [&](int a, int c) { return wall.count({a, c}) > 0; }));
      else name = dir + "Border";
      if (const Image* t = book.Find(name)) img.Draw(*t, ix, iy);
      if (water.count({x, y})) {
        int m = MaskAt(x, y, [&](int a, int c) { return water.count({a, c}) > 0; });
        if (const Image* t = book.Find(dir + "Water_" + std::to_string(m))) img.Draw(*t, ix, iy);
        // Marking water as used keeps props off the pond and off the ring of cells around it.
        used.insert({x, y});
      }
    }
  // Tests a w x h footprint whose bottom-left cell is (x, y). The footprint must be floor, and
  // neither it nor the one-cell ring around it may be used, so placed props do not touch, even
  // diagonally.
  auto freeAround = [&](int x, int y, int w, int h) {
    for (int dy = -1; dy <= h; ++dy)
      for (int dx = -1; dx <= w; ++dx)
        if (used.count({x + dx, y + dy})) return false;
    for (int dy = 0; dy < h; ++dy)
      for (int dx = 0; dx < w; ++dx)
        if (!isG(x + dx, y + dy)) return false;
    return true;
  };
  std::vector<std::pair<int, int>> cells(ground.begin(), ground.end());
  std::vector<std::function<void()>> draws;
  // These are attempts, not a count: a try that finds no room is dropped. Trees go first because
  // their 2x2 footprint is the hardest to fit once smaller props are scattered.
  for (int k = 0; k < 160; ++k) {
    auto [x, y] = cells[rng.Next(static_cast<int>(cells.size()))];
    int kind = k < 60 ? 0 : k < 120 ? 1 : 2;  // trees, bushes, then rocks and decorations
    if (kind == 0 && freeAround(x, y, 2, 2)) {
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) used.insert({x + dx, y + dy});
      // Picks among Tree0 to Tree2, and the bush branch among Bush0 to Bush2, so a biome must
      // define at least three of both for the lookups to succeed.
      std::string t = dir + "Tree" + std::to_string(rng.Next(3));
      // The picture is two cells high and is drawn from its top-left pixel, hence the upper row y
      // + 1 of the footprint.
      auto [ix, iy] = px(x, y + 1);
      // Name and position are captured by value because the drawing runs after this loop iteration
      // has ended.
      draws.push_back([&img, &book, t, ix, iy] { img.Draw(*book.Find(t), ix, iy); });
    } else if (kind > 0 && freeAround(x, y, 1, 1)) {
      used.insert({x, y});
      static const char* const deco[] = {"Rock0", "Rock1", "Log", "Stump", "Flower0", "Flower1", "Flower2", "Grass0", "Grass1", "Bones", "Pebbles"};
      // The 11 must equal the length of deco; change both together.
      std::string t = kind == 1 ? dir + "Bush" + std::to_string(rng.Next(3)) : dir + deco[rng.Next(11)];
      auto [ix, iy] = px(x, y);
      draws.push_back([&img, &book, t, ix, iy] { img.Draw(*book.Find(t), ix, iy); });
    }
  }
  for (auto& d : draws) d();
  // cells is sorted, so cells[0] is the lowest cell of the leftmost floor column. The chest goes
  // one cell to its right and is drawn last, on top.
  auto [cx, cy] = px(cells[0].first + 1, cells[0].second);
  img.Draw(*book.Find("Tiles/Common/ChestClosed"), cx, cy);
  return img;
}

Image HubScene(const WorldAssetBook& book) {
  const int W = 36, H = 22;
  Image img(W * 16, H * 16);
  auto path = [&](int x, int y) {
    // Cells outside the map count as path, so roads reaching the edge get the mask of a road that
    // continues instead of a closed end.
    if (x < 0 || y < 0 || x >= W || y >= H) return true;
    return (x >= 16 && x <= 18) || (y >= 5 && y <= 6) || (y >= 12 && y <= 13 && x > 3 && x < 32);
  };
  auto pond = [&](int x, int y) { return x >= 25 && x <= 29 && y >= 1 && y <= 3; };
  auto plaza = [&](int x, int y) { return x >= 14 && x <= 20 && y >= 7 && y <= 11; };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int ix = x * 16, iy = (H - 1 - y) * 16;
      // One cell in five may take another grass variant, the rest use Grass0. For (1, 1), 7 + 3 =
      // 10 divides by 5, so it gets Grass2.
      img.Draw(*book.Find("Tiles/Hub/Grass" + std::to_string((x * 7 + y * 3) % 5 == 0 ? (x + y) % 4 : 0)), ix, iy);
      // The plaza wins where the vertical road crosses it. The mask below also counts plaza cells
      // as path, so the road gets no edge where it meets the cobbles.
      if (plaza(x, y)) img.Draw(*book.Find("Tiles/Hub/Cobble" + std::to_string((x + 2 * y) % 3)), ix, iy);
      else if (path(x, y))
        img.Draw(*book.Find("Tiles/Hub/Path_" + std::to_string(MaskAt(x, y, [&](int a, int b) { return path(a, b) || plaza(a, b); }))), ix, iy);
      if (pond(x, y)) img.Draw(*book.Find("Tiles/Hub/Water_" + std::to_string(MaskAt(x, y, pond))), ix, iy);
    }
  auto at = [&](const std::string& name, int cellX, int cellY) {  // cellY: the bottom row of the picture
    const Image* p = book.Find(name);
    // (H - cellY) * 16 is the pixel row just below cell row cellY, and subtracting the height
    // makes the picture stand on that row. A 32-pixel tree at row 2 starts at 320 - 32 = 288.
    img.Draw(*p, cellX * 16, (H - cellY) * 16 - p->Height());
  };
  at("Tiles/Hub/Building_Tavern", 1, 14);
  at("Tiles/Hub/Building_Forge", 8, 14);
  at("Tiles/Hub/Building_Alchemist", 21, 14);
  at("Tiles/Hub/Building_Shop", 26, 14);
  at("Tiles/Hub/Building_Barracks", 2, 7);
  at("Tiles/Hub/Building_TalentShrine", 22, 7);
  const Image* portal = book.Find("Tiles/Hub/Portal");
  // The portal is stored as an animation strip, so only its first 48x48 frame is cut out. It
  // covers columns 16 to 18, exactly the width of the vertical road.
  img.Draw(portal->Crop(0, 0, 48, 48), 16 * 16, (H - 17) * 16 - 48);
  for (int x = 9; x < 14; ++x) at("Tiles/Hub/Fence_H", x, 3);
  at("Tiles/Hub/Fence_Post", 14, 3);
  at("Tiles/Hub/Lamp", 15, 8);
  at("Tiles/Hub/Lamp", 20, 8);
  at("Tiles/Hub/Well", 31, 7);
  at("Tiles/Hub/Barrel", 7, 13);
  at("Tiles/Hub/Crate", 14, 13);
  at("Tiles/Hub/Signpost", 19, 4);
  at("Tiles/Hub/Bench", 9, 9);
  at("Tiles/Hub/Flowerbed", 33, 13);
  at("Tiles/Hub/HayBale", 33, 4);
  // The scene borrows pictures from the Forest biome and the common chests, so those must be in
  // the book too.
  at("Tiles/Forest/Tree0", 0, 2);
  at("Tiles/Forest/Tree1", 33, 20);
  at("Tiles/Common/ChestGoldClosed", 0, 0);
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tool_tiles <outDir> [assetsDir]\n");
    return 2;
  }
  WorldAssetBook book("tiles");
  // Taken by reference, so everything set below lands in the book's own metadata before Write.
  auto& meta = book.Meta();
  meta["cellSize"] = 16;
  meta["autotile"]["bits"] = {{"N", kN}, {"NE", kNE}, {"E", kE}, {"SE", kSE}, {"S", kS}, {"SW", kSW}, {"W", kW}, {"NW", kNW}};
  // A corner counts only between two set sides, which reduces 256 neighbour combinations to 47.
  // Walls, water and paths get one picture for each listed mask.
  meta["autotile"]["masks"] = BlobMasks();
  meta["autotile"]["rule"] =
      "mask = OR of the bits of same-kind neighbours (N is +y); drop a corner bit unless both sides next to it are set; "
      "picture = <prefix><mask>";
  meta["recommendedBiomeOrder"] = {"Desert", "Snow", "Forest", "Cave"};

  for (const BiomeStyle& b : Biomes()) {
    const std::string dir = "Tiles/" + b.name + "/";
    nlohmann::ordered_json bj;
    bj["biomeName"] = b.name;
    for (int v = 0; v < kGroundVariants; ++v) {
      book.Add(dir + "Ground" + std::to_string(v), Ground(b, v));
      // The first access creates a null value and push_back turns it into an array, so no list
      // needs setting up beforehand.
      bj["groundTiles"].push_back(dir + "Ground" + std::to_string(v));
    }
    // The plain wall uses mask 0, a block with no wall neighbours, while the plain water below
    // uses 255, surrounded by water on all eight sides.
    book.Add(dir + "Wall", Wall(b, 0));
    for (int m : BlobMasks()) book.Add(dir + "Wall_" + std::to_string(m), Wall(b, m));
    book.Add(dir + "Border", Border(b));
    book.Add(dir + "Water", Water(b, 255));
    for (int m : BlobMasks()) book.Add(dir + "Water_" + std::to_string(m), Water(b, m));
    bj["wallTile"] = dir + "Wall";
    bj["wallAutotilePrefix"] = dir + "Wall_";
    bj["borderTile"] = dir + "Border";
    bj["waterTile"] = dir + "Water";
    bj["waterAutotilePrefix"] = dir + "Water_";
    book.Add(dir + "Rock0", Rock(b, 0));
    book.Add(dir + "Rock1", Rock(b, 1));
    book.Add(dir + "Log", Log(b));
    book.Add(dir + "Stump", Stump(b));
    bj["obstacles"] = {dir + "Rock0", dir + "Rock1", dir + "Log", dir + "Stump"};
    for (int v = 0; v < 3; ++v) book.Add(dir + "Flower" + std::to_string(v), Flower(b, v));
    for (int v = 0; v < 2; ++v) book.Add(dir + "Grass" + std::to_string(v), GrassTuft(b, v));
    book.Add(dir + "Bones", Bones(b));
    book.Add(dir + "Pebbles", Pebbles(b));
    bj["decorations"] = {dir + "Flower0", dir + "Flower1", dir + "Flower2", dir + "Grass0", dir + "Grass1", dir + "Bones", dir + "Pebbles"};
    for (size_t t = 0; t < b.trees.size(); ++t) {
      std::string name = dir + "Tree" + std::to_string(t);
      // Adding the slot number gives trees of one biome different seeds, even when a kind is
      // listed twice. Bushes start at + 50 to keep clear of the tree seeds.
      Image tree = Tree(b.trees[t], b.seed + static_cast<uint32_t>(t));
      book.Add(name, tree, Tall(2, 2));
      // The quarters a 2x2 tilemap tree is painted with: bottom-left sits on the tree's cell.
      book.Add(name + "_TL", tree.Crop(0, 0, 16, 16));
      book.Add(name + "_TR", tree.Crop(16, 0, 16, 16));
      book.Add(name + "_BL", tree.Crop(0, 16, 16, 16));
      book.Add(name + "_BR", tree.Crop(16, 16, 16, 16));
      bj["treeVariations"].push_back({{"name", kTreeNames[static_cast<int>(b.trees[t])]},
                                      {"bottomLeft", name + "_BL"}, {"bottomRight", name + "_BR"},
                                      {"topLeft", name + "_TL"}, {"topRight", name + "_TR"}, {"whole", name}});
    }
    for (size_t k = 0; k < b.bushes.size(); ++k) {
      book.Add(dir + "Bush" + std::to_string(k), Bush(b.bushes[k], b.seed + 50 + static_cast<uint32_t>(k)));
      bj["bushTiles"].push_back(dir + "Bush" + std::to_string(k));
    }
    // These chances only go into the manifest; BiomeScene uses its fixed number of tries instead.
    bj["treePlacementChance"] = 0.05;
    bj["bushPlacementChance"] = 0.1;
    meta["biomes"].push_back(bj);
  }

  // Chests: three looks, closed and open; the plain names are the wooden look.
  const struct { const char* name; ChestLook look; } chests[] = {{"Chest", ChestLook::Wood}, {"ChestIron", ChestLook::Iron}, {"ChestGold", ChestLook::Gold}};
  for (auto& c : chests) {
    // The names are joined from parts: "ChestGold" and "Closed" give Tiles/Common/ChestGoldClosed,
    // which HubScene looks up literally.
    book.Add(std::string("Tiles/Common/") + c.name + "Closed", Chest(c.look, false));
    book.Add(std::string("Tiles/Common/") + c.name + "Open", Chest(c.look, true));
    meta["chestSpriteSets"].push_back({{"closedSprite", std::string("Tiles/Common/") + c.name + "Closed"},
                                       {"openSprite", std::string("Tiles/Common/") + c.name + "Open"}});
  }

  // Hub town.
  const BiomeStyle& hub = HubStyle();
  nlohmann::ordered_json hj;
  for (int v = 0; v < 4; ++v) {
    // The fourth hub grass is ground variant 4, skipping 3, while the file names stay 0 to 3
    // because HubScene picks them with % 4.
    book.Add("Tiles/Hub/Grass" + std::to_string(v), Ground(hub, v == 3 ? 4 : v));
    hj["grass"].push_back("Tiles/Hub/Grass" + std::to_string(v));
  }
  book.Add("Tiles/Hub/Path", HubPath(255));
  for (int m : BlobMasks()) book.Add("Tiles/Hub/Path_" + std::to_string(m), HubPath(m));
  hj["path"] = "Tiles/Hub/Path";
  hj["pathAutotilePrefix"] = "Tiles/Hub/Path_";
  for (int v = 0; v < 3; ++v) {
    book.Add("Tiles/Hub/Cobble" + std::to_string(v), Cobble(v));
    hj["cobble"].push_back("Tiles/Hub/Cobble" + std::to_string(v));
  }
  book.Add("Tiles/Hub/Water", Water(hub, 255));
  for (int m : BlobMasks()) book.Add("Tiles/Hub/Water_" + std::to_string(m), Water(hub, m));
  hj["water"] = "Tiles/Hub/Water";
  hj["waterAutotilePrefix"] = "Tiles/Hub/Water_";
  for (auto& bf : Buildings()) {
    std::string name = "Tiles/Hub/Building_" + bf.name;
    // Sizes become cells by integer division, so a front 48 pixels wide counts as 3 cells; a width
    // that is no multiple of 16 would be rounded down.
    book.Add(name, bf.image, Tall(bf.image.Width() / 16, bf.image.Height() / 16));
    hj["buildings"][bf.name] = name;
  }
  AssetInfo portal = Tall(3, 3);
  book.AddStrip("Tiles/Hub/Portal", PortalFrames(), 10, true, portal);
  hj["portal"] = "Tiles/Hub/Portal";
  for (auto& p : PropNames()) {
    Image img = Prop(p);
    book.Add("Tiles/Hub/" + p, img, Tall(img.Width() / 16, img.Height() / 16));
    hj["props"].push_back("Tiles/Hub/" + p);
  }
  // Stores a copy, so hj must be complete by this point.
  meta["hub"] = hj;

  // The samples fetch their pictures from the book by name, mostly without a null check, so they
  // must come after all the tiles, chests and hub pictures are added.
  for (const BiomeStyle& b : Biomes()) book.AddShowcase(b.name + " sample", BiomeScene(b, book));
  book.AddShowcase("Hub sample", HubScene(book));
  // Exit code 1 means writing failed, while 2 above means the output folder was not given.
  return book.Write(argv[1], 3) ? 0 : 1;
}
