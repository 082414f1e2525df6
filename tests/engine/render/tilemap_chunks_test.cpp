// Tilemaps drawn from cached chunks: the same picture as tile by tile (overhanging sprites, half
// transparent tiles, tints, a camera between pixels), chunks composed again only where tiles change,
// all of them after the device lost its textures, and memory that follows the view.
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/headless/NullRenderDevice.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Tilemap.hpp"
#include "engine/render/TilemapRenderer.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using namespace engine;

// A 16x16 tile: a pattern of opaque texels with a half transparent stripe.
SpritePtr Tile(uint8_t shade, bool halfTransparent) {
  auto texture = std::make_shared<Texture>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint8_t a = halfTransparent && (x + y) % 4 == 0 ? 120 : halfTransparent && x > 11 ? 0 : 255;
      texture->SetPixel32(x, y, {static_cast<uint8_t>(shade + x * 3), static_cast<uint8_t>(shade / 2 + y * 5),
                                 static_cast<uint8_t>(200 - x * y / 2), a});
    }
  return Sprite::Whole(texture);
}

// A 32x32 tree standing on its cell's bottom edge, reaching into the cells above and beside it.
SpritePtr Tree() {
  auto texture = std::make_shared<Texture>(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((x - 16) * (x - 16) + (y - 18) * (y - 18) < 200)
        texture->SetPixel32(x, y, {30, static_cast<uint8_t>(100 + y * 3), 40, (x + y) % 7 == 0 ? uint8_t{160} : uint8_t{255}});
  return Sprite::Whole(texture, {0.5f, 0.25f});
}

class TilemapChunksTest : public testsupport::ScreenshotTest {
 protected:
  // Ground everywhere (some tinted), a sparse layer of half transparent tiles and trees above it.
  void BuildLevel() {
    GameObject* g = world->CreateObject("Ground");
    g->transform().SetPosition({-20, -12, 2});
    ground = g->AddComponent<Tilemap>();
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x) ground->SetTile({x, y}, (x * 7 + y * 3) % 5 ? "a" : "b");
    ground->SetTileColor({21, 13}, Color{1, 0.5f, 0.5f, 1});
    groundTiles = g->AddComponent<TilemapRenderer>();
    groundTiles->SetTileSprite("a", Tile(40, false));
    groundTiles->SetTileSprite("b", Tile(90, false));
    groundTiles->sortingOrder = -10;

    GameObject* d = world->CreateObject("Decorations");
    d->transform().SetPosition({-20, -12, 1});
    decorations = d->AddComponent<Tilemap>();
    for (int y = 0; y < 40; y += 3)
      for (int x = y % 2; x < 50; x += 4) decorations->SetTile({x, y}, (x + y) % 3 ? "grass" : "tree");
    decorationTiles = d->AddComponent<TilemapRenderer>();
    decorationTiles->SetTileSprite("grass", Tile(150, true));
    decorationTiles->SetTileSprite("tree", Tree());
  }
  void UseChunks(bool on) {
    groundTiles->useChunks = on;
    decorationTiles->useChunks = on;
  }

  Tilemap* ground = nullptr;
  Tilemap* decorations = nullptr;
  TilemapRenderer* groundTiles = nullptr;
  TilemapRenderer* decorationTiles = nullptr;
};

struct Difference {
  int colour = 0, pixels = 0;
};
Difference Compare(const testsupport::Pixels& a, const testsupport::Pixels& b) {
  Difference d;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const Color32 p = a.At(x, y), q = b.At(x, y);
      const int worst = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      d.colour = std::max(d.colour, worst);
      if (worst > 2) ++d.pixels;
    }
  return d;
}

TEST_F(TilemapChunksTest, ChunksDrawWhatTileByTileDraws) {
  UseScreen(320, 180);
  screen->module().pixelPerfect = true;
  Camera* camera = AddMainCamera({0, 0}, 2.8125f);  // 32 pixels a cell
  BuildLevel();
  // On whole pixels, between them, and where chunks meet at the screen's edges.
  for (Vector2 at : {Vector2{0, 0}, Vector2{0.37f, -0.81f}, Vector2{3.02f, 2.49f}, Vector2{-4.51f, 1.5f}}) {
    camera->transform().SetPosition({at.x, at.y, -10});
    UseChunks(false);
    testsupport::Pixels tiles = screen->Capture();
    UseChunks(true);
    testsupport::Pixels chunks = screen->Capture(at.x == 0 ? "tilemap_chunks.png" : "");
    ASSERT_FALSE(chunks.IsBlank());
    EXPECT_GT(groundTiles->lastDrawnChunks(), 0);
    EXPECT_GT(decorationTiles->lastDrawnChunks(), 0) << "the trees overhang, so that layer is drawn from chunks";
    // Half transparent texels round a little differently when composed first; nothing moves.
    const Difference d = Compare(tiles, chunks);
    EXPECT_EQ(d.pixels, 0) << "at " << at.x << ", " << at.y << " (largest difference " << d.colour << ")";
    EXPECT_EQ(groundTiles->lastDrawnCells(), [&] {
      UseChunks(false);
      screen->Render();
      const int cells = groundTiles->lastDrawnCells();
      UseChunks(true);
      return cells;
    }()) << "the cells in view are counted as before";
  }
}

// A map camera beside the window's, drawing the same maps into a texture at a quarter of its
// scale (tiles halved, between pixels): both draw from chunks of their own every frame, and the
// map's picture is the one tile by tile gives.
TEST_F(TilemapChunksTest, AMapCameraAtAnotherScaleDrawsFromChunksOfItsOwn) {
  UseScreen(320, 180);
  screen->module().pixelPerfect = true;
  AddMainCamera({0, 0}, 2.8125f);  // 32 pixels a cell
  BuildLevel();
  GameObject* m = world->CreateObject("Map Camera");
  auto* mapCamera = m->AddComponent<Camera>();
  mapCamera->orthographicSize = 8;  // 8 pixels a cell in a 128 x 128 texture
  auto view = std::make_shared<RenderTexture>(128, 128, "MapView");
  mapCamera->targetTexture = view;
  for (Vector2 at : {Vector2{0, 0}, Vector2{0.37f, -0.81f}, Vector2{-2.2f, 3.06f}}) {
    m->transform().SetPosition({at.x, at.y, -10});
    UseChunks(false);
    screen->Capture();
    ASSERT_TRUE(view->ReadBack());
    const std::vector<Color32> tiles = view->GetPixels32();
    UseChunks(true);
    screen->Capture("", 30);  // the rings around both views are composed a few chunks a frame
    const uint64_t composed = groundTiles->chunksComposed() + decorationTiles->chunksComposed();
    screen->Capture(at.x == 0 ? "tilemap_chunks_two_cameras.png" : "");
    EXPECT_GT(groundTiles->lastDrawnChunks(), 0) << "the window's camera, drawn last";
    EXPECT_EQ(groundTiles->chunksComposed() + decorationTiles->chunksComposed(), composed)
        << "each camera keeps its own chunks: nothing is composed again from frame to frame";
    ASSERT_TRUE(view->ReadBack());
    const std::vector<Color32> chunks = view->GetPixels32();
    ASSERT_EQ(tiles.size(), chunks.size());
    // Unsnapped, the device cuts a corner left of or above the texture toward zero, so tile by
    // tile the sprites cut by the left and top edges land a pixel off (a tree reaches 16 pixels);
    // chunks put them in line with the rest. Away from them the pictures agree.
    int differing = 0, largest = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
      const size_t x = i % 128, rowFromTop = 127 - i / 128;  // bottom row first
      if (x < 16 || rowFromTop < 16) continue;
      const int worst = std::max({std::abs(tiles[i].r - chunks[i].r), std::abs(tiles[i].g - chunks[i].g),
                                  std::abs(tiles[i].b - chunks[i].b), std::abs(tiles[i].a - chunks[i].a)});
      largest = std::max(largest, worst);
      if (worst > 2) ++differing;
    }
    EXPECT_EQ(differing, 0) << "at " << at.x << ", " << at.y << " (largest difference " << largest << ")";
  }
}

TEST_F(TilemapChunksTest, OnlyTheChunksAroundAChangedTileAreComposedAgain) {
  UseScreen(320, 180);
  screen->module().pixelPerfect = true;
  AddMainCamera({0, 0}, 2.8125f);
  BuildLevel();
  screen->Capture("", 30);  // the ring around the view is composed a few chunks a frame
  const uint64_t before = groundTiles->chunksComposed();
  screen->Capture("", 3);
  EXPECT_EQ(groundTiles->chunksComposed(), before) << "nothing changed, nothing composed";

  // Cell (21, 13) of the ground is on screen at world (1.5, 1.5).
  ground->SetTile({21, 13}, "b");
  testsupport::Pixels changed = screen->Capture();
  const uint64_t afterOne = groundTiles->chunksComposed();
  EXPECT_GE(afterOne, before + 1);
  EXPECT_LE(afterOne, before + 4) << "only the chunks holding that cell's block";
  groundTiles->useChunks = false;
  testsupport::Pixels tiles = screen->Capture();
  EXPECT_EQ(Compare(tiles, changed).pixels, 0) << "the new tile shows";
  groundTiles->useChunks = true;

  // A tint and the whole map's colour are changes too.
  ground->SetTileColor({22, 13}, Color{0.2f, 0.2f, 1, 1});
  ground->color = Color{1, 1, 0.8f, 1};
  testsupport::Pixels tinted = screen->Capture();
  groundTiles->useChunks = false;
  EXPECT_EQ(Compare(screen->Capture(), tinted).pixels, 0);
}

TEST(TilemapChunksNullDeviceTest, ALostDeviceComposesEveryChunkAgainAndMemoryFollowsTheView) {
  World world;
  NullRenderDevice device(1280, 720);
  auto* module = world.AddModule<RenderModule>(&device);
  module->pixelPerfect = true;
  GameObject* cam = world.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographicSize = 11.25f;
  GameObject* go = world.CreateObject("Ground");
  auto* map = go->AddComponent<Tilemap>();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) map->SetTile({x, y}, "floor");
  auto* tiles = go->AddComponent<TilemapRenderer>();
  tiles->SetTileSprite("floor", Sprite::Whole(Texture::Solid(16, 16, {90, 120, 60, 255})));
  cam->transform().SetPosition({30, 30, -10});
  world.StepFrames(40);  // the view and the ring around it
  // 40 x 22.5 cells in view at 32 pixels a cell: at most 6 x 4 chunks, 8 x 6 with the ring.
  constexpr size_t kRing = 8 * 6;
  EXPECT_LE(tiles->cachedChunkCount(), kRing);
  EXPECT_GT(tiles->lastDrawnChunks(), 0);
  const uint64_t composed = tiles->chunksComposed();
  world.StepFrames(3);
  EXPECT_EQ(tiles->chunksComposed(), composed);

  device.LoseContents();
  world.StepFrames(1);
  EXPECT_GE(tiles->chunksComposed(), composed + static_cast<uint64_t>(tiles->lastDrawnChunks()))
      << "every chunk in view is given again";

  // Across the map and back: the chunks held stay those around the view.
  for (int step = 0; step < 140; ++step) {
    cam->transform().SetPosition({30.0f + step, 30.0f + step * 0.8f, -10});
    world.StepFrames(1);
    EXPECT_LE(tiles->cachedChunkCount(), kRing) << "at step " << step;
  }
  EXPECT_LE(device.TextureCount(), kRing + 1) << "the floor's picture and the chunks";
}

}  // namespace
