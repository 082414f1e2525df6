// The world as the software renderer draws it: tilemap, sprites with tint and flip, sorting, a line.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Tilemap.hpp"
#include "engine/render/TilemapRenderer.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using namespace engine;
using testsupport::Near;

constexpr Color32 kRed{220, 30, 30}, kBlue{30, 60, 220}, kGreen{40, 200, 60}, kYellow{240, 220, 40},
    kCyan{40, 220, 220}, kOrange{240, 140, 20}, kWhite{255, 255, 255}, kBlack{0, 0, 0},
    kFloorA{40, 70, 40}, kFloorB{50, 90, 50}, kLine{250, 250, 120};

SpritePtr Solid(Color32 c, int w = 16, int h = 16) { return Sprite::Whole(Texture::Solid(w, h, c)); }

// 320x180 at 32 px per unit: world x in [-5, 5], y in [-2.8125, 2.8125].
class RenderScreenshotTest : public testsupport::ScreenshotTest {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    UseScreen(320, 180);
    AddMainCamera({0, 0}, 2.8125f);
  }
  static int ScreenX(float wx) { return static_cast<int>((wx + 5) * 32); }
  static int ScreenY(float wy) { return static_cast<int>((2.8125f - wy) * 32); }

  SpriteRenderer* AddSprite(SpritePtr sprite, Vector3 at, const char* layer = "Default", int order = 0) {
    GameObject* go = world->CreateObject("Sprite");
    go->transform().SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
  }
};

TEST_F(RenderScreenshotTest, TestSceneDrawsEverythingInSortedOrder) {
  // Floor: a checker of two tiles, behind everything.
  GameObject* floor = world->CreateObject("Ground");
  floor->transform().SetPosition({-5, -3, 5});
  auto* map = floor->AddComponent<Tilemap>();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) map->SetTile({x, y}, (x + y) % 2 ? "floorB" : "floorA");
  auto* tiles = floor->AddComponent<TilemapRenderer>();
  tiles->SetTileSprite("floorA", Solid(kFloorA));
  tiles->SetTileSprite("floorB", Solid(kFloorB));
  tiles->sortingOrder = -100;

  // Layer beats order: red on "Foreground" over blue on "Default" with a far higher order.
  AddSprite(Solid(kRed), {-3.5f, 1}, "Foreground", 0);
  AddSprite(Solid(kBlue), {-3, 1}, "Default", 100);
  // Same layer: higher order on top.
  AddSprite(Solid(kGreen), {-1, 1}, "Default", 5);
  AddSprite(Solid(kYellow), {-0.5f, 1}, "Default", 2);
  // Same order: lower z in front.
  AddSprite(Solid(kCyan), {1.5f, 1, 0}, "Default", 0);
  AddSprite(Solid(kOrange), {2, 1, 1}, "Default", 0);

  // Tint: white times (1, 0.5, 0).
  AddSprite(Solid(kWhite), {-3, -1})->color = Color{1, 0.5f, 0, 1};
  // Flip: left half white, right half black; flipped it shows black on the left.
  auto halves = std::make_shared<Texture>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) halves->SetPixel32(x, y, x < 8 ? kWhite : kBlack);
  AddSprite(Sprite::Whole(halves), {-1, -1});
  AddSprite(Sprite::Whole(halves), {1, -1})->flipX = true;
  // Rotated and scaled, for the eye.
  auto* turned = AddSprite(Solid(kCyan), {3.5f, -0.5f});
  turned->transform().SetRotation(30);
  turned->transform().SetLocalScale({1.5f, 0.75f, 1});

  GameObject* lineObject = world->CreateObject("Line");
  auto* line = lineObject->AddComponent<LineRenderer>();
  line->positions = {{-4, -2.2f, 0}, {0, -2.2f, 0}, {4, -1.8f, 0}};
  line->SetWidth(0.25f);
  line->SetColor(Color32(kLine).ToColor());
  line->sortingOrder = 50;

  testsupport::Pixels p = screen->Capture("render_test_scene.png");
  ASSERT_EQ(p.width, 320);
  ASSERT_EQ(p.height, 180);
  EXPECT_FALSE(p.IsBlank());

  // The floor shows its checker where nothing covers it.
  EXPECT_TRUE(Near(p.At(ScreenX(-4.5f), ScreenY(2.5f)), kFloorB) || Near(p.At(ScreenX(-4.5f), ScreenY(2.5f)), kFloorA));
  EXPECT_GT(p.CountNear(kFloorA), 1000);
  EXPECT_GT(p.CountNear(kFloorB), 1000);

  // Overlaps (each pair overlaps by half a unit): the winner shows in the shared strip.
  const float y1 = 1;
  EXPECT_TRUE(Near(p.At(ScreenX(-3.25f), ScreenY(y1)), kRed)) << "Foreground above Default";
  EXPECT_TRUE(Near(p.At(ScreenX(-2.6f), ScreenY(y1)), kBlue));
  EXPECT_TRUE(Near(p.At(ScreenX(-0.75f), ScreenY(y1)), kGreen)) << "higher order on top";
  EXPECT_TRUE(Near(p.At(ScreenX(1.75f), ScreenY(y1)), kCyan)) << "lower z in front";
  EXPECT_TRUE(Near(p.At(ScreenX(2.4f), ScreenY(y1)), kOrange));

  EXPECT_TRUE(Near(p.At(ScreenX(-3), ScreenY(-1)), Color32{255, 128, 0}, 3)) << "tinted";
  EXPECT_TRUE(Near(p.At(ScreenX(-1.25f), ScreenY(-1)), kWhite)) << "unflipped left half";
  EXPECT_TRUE(Near(p.At(ScreenX(-0.75f), ScreenY(-1)), kBlack));
  EXPECT_TRUE(Near(p.At(ScreenX(0.75f), ScreenY(-1)), kBlack)) << "flipped left half";
  EXPECT_TRUE(Near(p.At(ScreenX(1.25f), ScreenY(-1)), kWhite));

  EXPECT_TRUE(Near(p.At(ScreenX(-2), ScreenY(-2.2f)), kLine)) << "the line";
  EXPECT_GT(p.CountNear(kLine), 8 * 32 * 6);
}

TEST_F(RenderScreenshotTest, LineBlendsFromStartToEndAndLoopsInLocalSpace) {
  GameObject* go = world->CreateObject("Square");
  go->transform().SetPosition({1, 0, 0});
  auto* line = go->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->loop = true;
  line->positions = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
  line->startColor = Color::Red();
  line->endColor = Color::Blue();
  line->startWidth = 0.5f;
  line->endWidth = 0.125f;
  testsupport::Pixels p = screen->Capture("render_line_loop.png");
  // Local points moved by the object: the bottom edge runs along world y = -2 from x = -1.
  Color32 start = p.At(ScreenX(-0.9f), ScreenY(-2));
  Color32 end = p.At(ScreenX(-1), ScreenY(-1.5f));  // the closing edge, last in the line
  EXPECT_GT(start.r, 200);
  EXPECT_LT(start.b, 60);
  EXPECT_GT(end.b, 200);
  EXPECT_LT(end.r, 60);
  // Wide at the start, thin at the end.
  auto thickness = [&](int x, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) n += p.At(x, y).a > 0 && (p.At(x, y).r > 40 || p.At(x, y).b > 40);
    return n;
  };
  EXPECT_GE(thickness(ScreenX(0), ScreenY(-1.5f), ScreenY(-2.5f) + 1), 14);
  EXPECT_LE(thickness(ScreenX(0), ScreenY(2.5f), ScreenY(1.5f) + 1), 8);
}

TEST_F(RenderScreenshotTest, SameLayerOrderAndDepthDrawInCreationOrder) {
  AddSprite(Solid(kRed), {0, 0, 0});
  AddSprite(Solid(kBlue), {0.5f, 0, 0});
  testsupport::Pixels p = screen->Capture();
  EXPECT_TRUE(Near(p.At(ScreenX(0.25f), ScreenY(0)), kBlue));
}

TEST_F(RenderScreenshotTest, PivotSitsOnThePositionAndFlipMirrorsAboutIt) {
  // Pivot at the bottom-left corner: the sprite spans one unit up and right of its position.
  auto sprite = Sprite::Whole(Texture::Solid(16, 16, kRed), {0, 0});
  auto* r = AddSprite(sprite, {0, 0});
  testsupport::Pixels p = screen->Capture();
  EXPECT_TRUE(Near(p.At(ScreenX(0.5f), ScreenY(0.5f)), kRed));
  EXPECT_FALSE(Near(p.At(ScreenX(-0.5f), ScreenY(0.5f)), kRed));
  r->flipX = true;  // now it spans one unit to the left
  p = screen->Capture();
  EXPECT_TRUE(Near(p.At(ScreenX(-0.5f), ScreenY(0.5f)), kRed));
  EXPECT_FALSE(Near(p.At(ScreenX(0.5f), ScreenY(0.5f)), kRed));
}

TEST_F(RenderScreenshotTest, SlicedSpriteKeepsItsBorderAtAnySize) {
  // 6x6 picture: a 2-pixel red frame round white, at 2 px per unit -> the frame is one unit thick.
  auto texture = Texture::Solid(6, 6, kRed);
  for (int y = 2; y < 4; ++y)
    for (int x = 2; x < 4; ++x) texture->SetPixel32(x, y, kWhite);
  auto sprite = Sprite::Create(texture, {0, 0, 6, 6}, {0.5f, 0.5f}, 2, {2, 2, 2, 2});
  auto* r = AddSprite(sprite, {0, 0});
  r->drawMode = SpriteDrawMode::Sliced;
  r->size = {8, 4};
  testsupport::Pixels p = screen->Capture("render_sliced.png");
  EXPECT_TRUE(Near(p.At(ScreenX(-3.5f), ScreenY(0)), kRed)) << "left border one unit wide";
  EXPECT_TRUE(Near(p.At(ScreenX(-2.5f), ScreenY(0)), kWhite)) << "stretched middle";
  EXPECT_TRUE(Near(p.At(ScreenX(2.5f), ScreenY(0)), kWhite));
  EXPECT_TRUE(Near(p.At(ScreenX(3.5f), ScreenY(0)), kRed));
  EXPECT_TRUE(Near(p.At(ScreenX(0), ScreenY(1.5f)), kRed)) << "top border";
  EXPECT_TRUE(Near(p.At(ScreenX(0), ScreenY(0.5f)), kWhite));
}

TEST_F(RenderScreenshotTest, DisabledInactiveAndMaskedRenderersAreNotDrawn) {
  AddSprite(Solid(kRed), {-3, 0})->SetEnabled(false);
  AddSprite(Solid(kGreen), {0, 0})->gameObject().SetActive(false);
  auto* masked = AddSprite(Solid(kBlue), {3, 0});
  masked->gameObject().layer = 5;
  Camera::main()->cullingMask = ~(1u << 5);
  testsupport::Pixels p = screen->Capture();
  EXPECT_TRUE(p.IsBlank());
}

TEST_F(RenderScreenshotTest, TilemapOnlyDrawsCellsInView) {
  GameObject* go = world->CreateObject("Ground");
  auto* map = go->AddComponent<Tilemap>();
  for (int y = -100; y < 100; ++y)
    for (int x = -100; x < 100; ++x) map->SetTile({x, y}, "floor");
  auto* tiles = go->AddComponent<TilemapRenderer>();
  tiles->SetTileSprite("floor", Solid(kFloorA));
  testsupport::Pixels p = screen->Capture();
  EXPECT_EQ(p.CountNear(kFloorA, 0), 320 * 180);
  // The view is 10 x 5.6 cells; a little margin, never the whole map.
  EXPECT_LE(tiles->lastDrawnCells(), 14 * 10);
  EXPECT_GE(tiles->lastDrawnCells(), 10 * 6);
}

TEST_F(RenderScreenshotTest, TilemapFindsGeneratedTilesByNameAndMarksMissingOnes) {
  GameObject* go = world->CreateObject("Ground");
  go->transform().SetPosition({-5, -3, 0});
  auto* map = go->AddComponent<Tilemap>();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) map->SetTile({x, y}, "Tiles/Forest/Ground" + std::to_string((x * 3 + y) % 6));
  map->SetTile({9, 5}, "Tiles/Forest/NoSuchTile");
  map->SetTileColor({0, 0}, Color{1, 0.3f, 0.3f, 1});
  go->AddComponent<TilemapRenderer>();
  LogCapture log;
  testsupport::Pixels p = screen->Capture("render_forest_tiles.png", 2);
  EXPECT_FALSE(p.IsBlank());
  EXPECT_TRUE(log.Contains("NoSuchTile", LogLevel::Error));
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "logged once, not every frame";
  EXPECT_GT(p.CountNear({255, 0, 255}, 0), 32 * 20) << "a magenta placeholder filling its cell";
}

TEST_F(RenderScreenshotTest, OverlaysDrawAboveTheWorldInOrderUntilRemoved) {
  AddSprite(Solid(kRed, 16 * 10, 16 * 6), {0, 0});
  auto& module = screen->module();
  int second = module.AddOverlay(20, [](RenderDevice& d) { d.FillRect({0, 0, 20, 20}, Color32(kBlue).ToColor()); });
  module.AddOverlay(10, [](RenderDevice& d) { d.FillRect({10, 10, 20, 20}, Color32(kGreen).ToColor()); });
  testsupport::Pixels p = screen->Capture();
  EXPECT_TRUE(Near(p.At(15, 15), kBlue)) << "order 20 over order 10";
  EXPECT_TRUE(Near(p.At(25, 25), kGreen));
  EXPECT_TRUE(Near(p.At(100, 100), kRed));
  module.RemoveOverlay(second);
  p = screen->Capture();
  EXPECT_TRUE(Near(p.At(15, 15), kGreen));
  EXPECT_TRUE(Near(p.At(5, 5), kRed));
}

}  // namespace
