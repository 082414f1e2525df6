// Texture pixels (index x + y * width, y = 0 the bottom row), uploads on Apply, the texture cache
// and sorting layers.
#include <gtest/gtest.h>

#include "engine/backend/headless/NullRenderDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SortingLayer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using namespace engine;
using testsupport::Near;

class TextureTest : public testsupport::ScreenshotTest {};

TEST_F(TextureTest, PixelsAreIndexedFromTheBottomRow) {
  // With a width of 4 the two written texels land at 1 + 0 * 4 = 1 and 3 + 2 * 4 = 11, the last of
  // the 12. Width and height differ so that a mix-up of the two would show.
  Texture t(4, 3);
  t.SetPixel32(1, 0, {10, 20, 30, 40});
  t.SetPixel32(3, 2, {1, 2, 3, 4});
  const auto& pixels = t.GetPixels32();
  ASSERT_EQ(pixels.size(), 12u);
  EXPECT_EQ(pixels[1 + 0 * 4], Color32(10, 20, 30, 40));
  EXPECT_EQ(pixels[3 + 2 * 4], Color32(1, 2, 3, 4));
  EXPECT_EQ(t.GetPixel32(1, 0), Color32(10, 20, 30, 40));

  // The image (top row first) has the bottom row last.
  ImageData image = t.ToImage();
  // Rows count from the top here and a texel takes four bytes, so (1, row 2) starts at byte (2 * 4
  // + 1) * 4 = 36. Index 0 of the result is the red channel.
  auto at = [&](int x, int row) { return &image.rgba[(static_cast<size_t>(row) * 4 + x) * 4]; };
  EXPECT_EQ(at(1, 2)[0], 10);  // bottom row
  EXPECT_EQ(at(3, 0)[0], 1);   // top row

  // And back: loading an image puts its top row at y = height - 1.
  auto loaded = Texture::FromImage(image);
  EXPECT_EQ(loaded->GetPixels32(), pixels);
}

TEST_F(TextureTest, OutOfRangeReadsClampAndWritesAreIgnored) {
  Texture t(2, 2);
  t.SetPixel32(1, 1, {9, 9, 9, 9});
  // Had these two writes been clamped as reads are, (5, 5) would have overwritten texel (1, 1) and
  // (-1, 0) would have coloured texel (0, 0). The checks below tell both apart from being ignored.
  t.SetPixel32(5, 5, {1, 1, 1, 1});
  t.SetPixel32(-1, 0, {1, 1, 1, 1});
  // (7, 7) clamps to (1, 1), index 3, the only texel written so far. The loop then covers the
  // other three indices.
  EXPECT_EQ(t.GetPixel32(7, 7), Color32(9, 9, 9, 9));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.GetPixels32()[i], Color32());

  LogCapture log;
  // Three colours for a texture of four texels. The capture has to exist before this call to
  // receive its error.
  t.SetPixels32(std::vector<Color32>(3));
  EXPECT_TRUE(log.Contains("SetPixels", LogLevel::Error));
  EXPECT_EQ(t.GetPixel32(1, 1), Color32(9, 9, 9, 9)) << "a wrong-sized array changes nothing";
}

TEST_F(TextureTest, BlocksAndFloatColoursUseTheSameIndexing) {
  Texture t(4, 4);
  std::vector<Color32> block(4, {255, 0, 0, 255});
  // The block covers x 2 to 3 and y 1 to 2, so (3, 2) is its far corner and (1, 1) lies just
  // outside.
  ASSERT_TRUE(t.SetPixels32(2, 1, 2, 2, block.data()));
  EXPECT_EQ(t.GetPixel32(2, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(t.GetPixel32(3, 2), Color32(255, 0, 0, 255));
  EXPECT_EQ(t.GetPixel32(1, 1), Color32());
  // 3 + 2 = 5 exceeds the width and height of 4. The whole block is refused, not cut to the part
  // that fits.
  EXPECT_FALSE(t.SetPixels32(3, 3, 2, 2, block.data())) << "does not fit";
  EXPECT_EQ(t.GetPixels32(2, 1, 2, 2), block);

  t.SetPixel(0, 3, Color{0, 1, 0.5f, 1});
  // Half of 255 is 127.5 and comes out as 128, so the conversion from float rounds. Cutting off
  // the fraction would give 127.
  EXPECT_EQ(t.GetPixel32(0, 3), Color32(0, 255, 128, 255));
  std::vector<Color> all = t.GetPixels();
  EXPECT_FLOAT_EQ(all[0 + 3 * 4].g, 1);
  t.Clear({1, 2, 3, 4});
  EXPECT_EQ(t.GetPixel32(2, 2), Color32(1, 2, 3, 4));
}

TEST_F(TextureTest, ChangesReachTheDeviceOnlyAfterApply) {
  NullRenderDevice device(64, 64);
  Texture t(8, 8);
  // The first request creates the device copy and counts as an upload, so the later counts start
  // from 1.
  TextureId id = t.DeviceTexture(device);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(device.counts.uploads, 1);
  t.SetPixel32(0, 0, {255, 255, 255, 255});
  EXPECT_EQ(t.DeviceTexture(device), id);
  EXPECT_EQ(device.counts.uploads, 1) << "no upload without Apply";
  t.Apply();
  // The count is read only after asking for the device texture again, so the test accepts an
  // upload made in Apply or one put off until this request. The id has to stay the same either
  // way.
  EXPECT_EQ(t.DeviceTexture(device), id);
  EXPECT_EQ(device.counts.uploads, 2);
  EXPECT_EQ(t.DeviceTexture(device), id);
  EXPECT_EQ(device.counts.uploads, 2) << "once per Apply";
}

TEST_F(TextureTest, AppliedPixelsShowOnScreenFlippedTheRightWay) {
  UseScreen(32, 32);
  GameObject* cam = world->CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographicSize = 1;  // 16 px per unit
  auto texture = std::make_shared<Texture>(2, 2);
  texture->Clear({0, 0, 255, 255});
  GameObject* go = world->CreateObject("Sheet");
  auto* r = go->AddComponent<SpriteRenderer>();
  // Two texels at one pixel per unit fill the two units in view, so each texel covers 16 x 16
  // screen pixels. Screen point (4, 4) falls in the top left texel and (4, 28) in the bottom left
  // one.
  r->sprite = Sprite::Whole(texture, {0.5f, 0.5f}, 1);  // 2 units = the whole screen

  // This first capture puts the blue picture on the device. Without it the next capture could
  // upload the red texel for the first time and would prove nothing about Apply.
  EXPECT_TRUE(Near(screen->Capture().At(4, 4), {0, 0, 255}));
  texture->SetPixel32(0, 1, {255, 0, 0, 255});  // top-left texel
  EXPECT_TRUE(Near(screen->Capture().At(4, 4), {0, 0, 255})) << "not applied yet";
  texture->Apply();
  testsupport::Pixels p = screen->Capture();
  EXPECT_TRUE(Near(p.At(4, 4), {255, 0, 0})) << "y = 1 is the top row on screen";
  EXPECT_TRUE(Near(p.At(4, 28), {0, 0, 255}));
}

TEST_F(TextureTest, SpriteRectsCountFromTheBottomLeft) {
  auto sheet = std::make_shared<Texture>(64, 128);
  auto frame = Sprite::Create(sheet, {16, 32, 16, 16});
  // The frame spans y 32 to 48 from the bottom. Its top edge is therefore 128 - 48 = 80 rows below
  // the sheet's top, the y given to FromTopLeft below.
  EXPECT_EQ(frame->SourceRect(), (PixelRect{16, 128 - 48, 16, 16}));
  auto same = Sprite::FromTopLeft(sheet, {16, 80, 16, 16});
  EXPECT_EQ(same->rect, frame->rect);
  EXPECT_EQ(frame->size(), Vector2(1, 1));
  Sprite feet;
  feet.texture = sheet;
  feet.rect = {0, 0, 64, 64};
  feet.pivot = {0.5f, 0.125f};
  // At 16 pixels per unit the 64 pixel square is 4 units wide. The pivot sits at 0.5 * 4 = 2 and
  // 0.125 * 4 = 0.5 units from the lower left corner, which puts that corner at (-2, -0.5).
  EXPECT_EQ(feet.LocalBounds(), (Rect{-2, -0.5f, 4, 4}));
}

TEST_F(TextureTest, MissingPicturesAreLoggedOnceAndShownMagenta) {
  LogCapture log;
  auto a = TextureCache::Load("Sprites/DoesNotExist");
  // The name with its extension has to reach the same cache entry as the one without. Separate
  // entries would log a second error and return another texture.
  auto b = TextureCache::Load("Sprites/DoesNotExist.png");
  EXPECT_EQ(a, b);
  EXPECT_TRUE(TextureCache::IsPlaceholder(a));
  EXPECT_EQ(a->GetPixel32(0, 0), Color32(255, 0, 255, 255));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("Sprites/DoesNotExist.png"));

  EXPECT_TRUE(TextureCache::Load("../../etc/passwd")->width() == 1) << "paths never leave the asset folders";
}

TEST_F(TextureTest, GeneratedPicturesLoadOnceAndKeepTheirPixels) {
  auto tile = TextureCache::Load("tiles/Tiles/Forest/Ground0.png");
  // A failed load also returns a texture, so this check stops the test before the placeholder's
  // size and identity are compared.
  ASSERT_FALSE(TextureCache::IsPlaceholder(tile));
  EXPECT_EQ(tile->width(), 16);
  EXPECT_EQ(tile->height(), 16);
  EXPECT_EQ(TextureCache::Load("tiles/Tiles/Forest/Ground0"), tile);
  auto sprite = TextureCache::LoadSprite("tiles/Tiles/Forest/Ground0");
  EXPECT_EQ(sprite->texture, tile);
  EXPECT_EQ(sprite->size(), Vector2(1, 1));
}

TEST_F(TextureTest, UnknownSortingLayersFallBackToDefaultWithOneLogLine) {
  EXPECT_EQ(SortingLayer::Layers().front(), "Default");
  EXPECT_LT(SortingLayer::NameToID("Default"), SortingLayer::NameToID("Foreground"));
  EXPECT_LT(SortingLayer::NameToID("Foreground"), SortingLayer::NameToID("UI"));
  LogCapture log;
  // The lookup is made twice on purpose: both fall back, but only the first may warn. It has to
  // precede Add, after which the name is known.
  EXPECT_EQ(SortingLayer::NameToID("Effects"), SortingLayer::NameToID("Default"));
  EXPECT_EQ(SortingLayer::NameToID("Effects"), SortingLayer::NameToID("Default"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  int added = SortingLayer::Add("Effects");
  EXPECT_EQ(SortingLayer::NameToID("Effects"), added);
  // A layer added at run time sorts above the ones already there, UI included.
  EXPECT_GT(SortingLayer::GetLayerValueFromName("Effects"), SortingLayer::GetLayerValueFromName("UI"));
}

TEST_F(TextureTest, ADeviceGoingAwayLeavesTexturesReadyForTheNextOne) {
  // The texture lives outside the block, so the first device is destroyed while the texture still
  // has a copy on it. Keeping the old id would leave the second device without a texture of its
  // own.
  auto texture = std::make_shared<Texture>(4, 4);
  {
    NullRenderDevice first;
    ASSERT_NE(texture->DeviceTexture(first), 0u);
    EXPECT_EQ(first.TextureCount(), 1u);
  }
  NullRenderDevice second;
  EXPECT_NE(texture->DeviceTexture(second), 0u);
  EXPECT_EQ(second.TextureCount(), 1u);
  // Dropping the last reference while the second device is still alive lets the destructor release
  // the copy there, where the count can be read.
  texture.reset();
  EXPECT_EQ(second.TextureCount(), 0u) << "a texture frees its device copy";
}

}  // namespace
