// The accelerated renderer's atlas pages: a picture on a page draws the pixels its own texture
// draws (scaled, flipped, turned, tinted, cut by the texture's edge, trimmed to what shows, marked
// opaque, into a render texture), a fill draws what the renderer's fill draws, no draw ever shows a neighbour on the page, pages
// come and go with their pictures, and draws from many pictures and fills run as one batch.
// Needs a GL renderer (the offscreen video driver gives one through EGL); skips without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/backend/sdl/SdlPlatform.hpp"
#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "tests/support/PatternPicture.hpp"

namespace {

using namespace engine;

constexpr int kW = 320, kH = 180;

using testsupport::PatternPicture;

std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = r;
    rgba[i + 1] = g;
    rgba[i + 2] = b;
  }
  return rgba;
}

class SdlAtlasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlPlatform::Options options;
    options.title = "atlas test";
    options.width = kW;
    options.height = kH;
    options.vsync = false;
    if (!platform.Init(options)) GTEST_SKIP() << "no window: " << platform.error();
    if (platform.device()->IsSoftware()) GTEST_SKIP() << "no accelerated renderer here";
    device = platform.device();
  }

  std::vector<uint8_t> Frame() {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(device->ReadPixels(rgba, w, h));
    return rgba;
  }

  SdlPlatform platform;
  SdlRenderDevice* device = nullptr;
};

// The pixels where two frames differ (at most a few named), or nothing.
std::string Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return "frames of different sizes";
  std::string out;
  int count = 0;
  for (size_t i = 0; i < a.size(); i += 4) {
    if (std::equal(a.begin() + i, a.begin() + i + 4, b.begin() + i)) continue;
    if (++count <= 6)
      out += "(" + std::to_string(i / 4 % kW) + ", " + std::to_string(i / 4 / kW) + ") " + std::to_string(a[i]) + "," +
             std::to_string(a[i + 1]) + "," + std::to_string(a[i + 2]) + "," + std::to_string(a[i + 3]) + " vs " +
             std::to_string(b[i]) + "," + std::to_string(b[i + 1]) + "," + std::to_string(b[i + 2]) + "," +
             std::to_string(b[i + 3]) + "; ";
  }
  return count ? std::to_string(count) + " pixels differ: " + out : "";
}

struct Draw {
  PixelRect src;
  Vector2 center, size;
  float rotation;
  bool flipX, flipY;
  Color tint;
  bool fillAfter;
};

TEST_F(SdlAtlasTest, PicturesOnAPageDrawWhatTheirOwnTexturesDraw) {
  // A frame with a transparent margin, as a character's: a draw on a page covers only the part
  // that shows.
  std::vector<uint8_t> pixels = PatternPicture(24, 16, 3);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      if (x < 3 || x >= 20 || y < 2 || y >= 15) pixels[(static_cast<size_t>(y) * 24 + x) * 4 + 3] = 0;
  const Color half{0.8f, 0.6f, 1, 0.5f};
  const std::vector<Draw> draws = {
      {{0, 0, 24, 16}, {20, 20}, {24, 16}, 0, false, false, Color::White(), false},
      {{0, 0, 24, 16}, {80, 40}, {72, 48}, 0, false, false, Color::White(), true},  // whole scale 3
      {{4, 2, 10, 9}, {150, 30}, {40, 36}, 0, true, false, half, false},            // a frame, flipped
      {{0, 0, 24, 16}, {220, 40}, {48, 32}, 90, false, true, Color::White(), true},  // turned a quarter
      {{-6, -3, 20, 30}, {40, 120}, {40, 64}, 0, false, false, Color::White(), false},  // past its edges
      {{18, 10, 20, 20}, {120, 120}, {40, 40}, 0, false, false, half, true},
      {{0, 0, 24, 16}, {250, 130}, {24, 16}, 0, true, true, Color{1, 1, 1, 0.25f}, false},
      {{0, 0, 24, 16}, {180, 120}, {48, 32}, 30, true, false, Color::White(), false},  // turned, flipped
      {{0, 0, 24, 16}, {290, 40}, {40, 48}, 0, false, true, Color::White(), false},  // 5/3 wide
  };
  // A picture marked opaque is drawn without blending, also on a page (even half transparent).
  const std::vector<uint8_t> solid = PatternPicture(12, 12, 5);
  std::vector<uint8_t> opaque = solid;
  for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  auto drawAll = [&](TextureId texture, TextureId solidTexture, TextureId target) {
    device->SetRenderTarget(target);
    device->Clear({0.2f, 0.3f, 0.4f, 1});
    device->DrawTexture(solidTexture, {0, 0, 12, 12}, {300, 160}, {24, 24}, 0, false, false, Color{1, 1, 1, 0.5f});
    for (const Draw& d : draws) {
      device->DrawTexture(texture, d.src, d.center, d.size, d.rotation, d.flipX, d.flipY, d.tint);
      if (d.fillAfter) device->FillRect({d.center.x - 6, d.center.y - 3, 12, 7}, Color{1, 0.2f, 0.1f, 0.6f});
    }
  };
  for (bool intoTarget : {false, true}) {
    device->SetAtlas(false);
    const TextureId own = device->CreateTexture(24, 16, pixels.data());
    const TextureId ownSolid = device->CreateTexture(12, 12, opaque.data());
    device->SetTextureOpaque(ownSolid, true);
    const TextureId target = intoTarget ? device->CreateTexture(kW, kH, nullptr, true) : 0;
    drawAll(own, ownSolid, target);
    const std::vector<uint8_t> expected = Frame();
    device->SetRenderTarget(0);
    device->Present();

    device->SetAtlas(true);
    const TextureId paged = device->CreateTexture(24, 16, pixels.data());
    const TextureId pagedSolid = device->CreateTexture(12, 12, opaque.data());
    device->SetTextureOpaque(pagedSolid, true);
    ASSERT_TRUE(device->InAtlas(paged));
    ASSERT_TRUE(device->InAtlas(pagedSolid));
    ASSERT_FALSE(device->InAtlas(own));
    ASSERT_FALSE(device->InAtlas(target));
    drawAll(paged, pagedSolid, target);
    const std::vector<uint8_t> got = Frame();
    device->SetRenderTarget(0);
    device->Present();
    EXPECT_EQ(Differences(got, expected), "") << (intoTarget ? "into a render texture" : "on the window");
    for (TextureId id : {own, ownSolid, paged, pagedSolid, target}) device->DestroyTexture(id);
  }
}

TEST_F(SdlAtlasTest, NoDrawShowsANeighbourOnThePage) {
  // Green pictures on both sides of the one drawn, above and below it (a shelf of 16 texels takes
  // 128 of them); drawn at scales that are not whole, off the pixel grid and turned, only its own
  // colour and the background appear.
  const std::vector<uint8_t> green = Solid(14, 14, 0, 255, 0);
  const std::vector<uint8_t> red = Solid(14, 14, 200, 0, 0);
  for (int i = 0; i < 128 + 3; ++i) device->CreateTexture(14, 14, green.data());
  const TextureId drawn = device->CreateTexture(14, 14, red.data());
  for (int i = 0; i < 124 + 128; ++i) device->CreateTexture(14, 14, green.data());
  ASSERT_TRUE(device->InAtlas(drawn));
  const std::tuple<Vector2, Vector2, float> cases[] = {
      {{40.3f, 40.7f}, {37.9f, 23.3f}, 0},    {{100.5f, 50.5f}, {13.1f, 13.1f}, 0}, {{160.2f, 60.1f}, {51, 17.5f}, 33},
      {{220.7f, 60.6f}, {9.4f, 30.2f}, 91.5f}, {{60, 130}, {140.3f, 70.7f}, 0},      {{250, 140}, {20.5f, 20.5f}, 45},
  };
  device->Clear(Color::Black());
  for (const auto& [center, size, rotation] : cases)
    device->DrawTexture(drawn, {0, 0, 14, 14}, center, size, rotation, false, false, Color::White());
  const std::vector<uint8_t> frame = Frame();
  device->Present();
  std::set<std::tuple<int, int, int>> colours;
  for (size_t i = 0; i < frame.size(); i += 4) colours.insert({frame[i], frame[i + 1], frame[i + 2]});
  EXPECT_EQ(colours, (std::set<std::tuple<int, int, int>>{{0, 0, 0}, {200, 0, 0}}));
}

TEST_F(SdlAtlasTest, PagesFollowTheirPicturesAndAFreedPlaceTakesNewPixels) {
  const std::vector<uint8_t> pixels = PatternPicture(126, 126, 1);
  std::vector<TextureId> ids;
  for (int i = 0; i < 300; ++i) ids.push_back(device->CreateTexture(126, 126, pixels.data()));
  for (TextureId id : ids) ASSERT_TRUE(device->InAtlas(id));
  EXPECT_EQ(device->AtlasPageCount(), 2u);
  // Too large for a page, or drawn into: a texture of its own.
  const TextureId wide = device->CreateTexture(SdlRenderDevice::kAtlasMaxSide, 4, nullptr);
  const TextureId target = device->CreateTexture(64, 64, nullptr, true);
  EXPECT_FALSE(device->InAtlas(wide));
  EXPECT_FALSE(device->InAtlas(target));

  for (size_t i = 0; i < ids.size(); i += 2) device->DestroyTexture(ids[i]);
  for (size_t i = 1; i < ids.size(); i += 2) device->DestroyTexture(ids[i]);
  EXPECT_EQ(device->AtlasPageCount(), 1u);  // the first page keeps the fills' white block

  // A new picture in a freed place, then given other pixels: each draw shows only its pixels,
  // at its rim too.
  const std::vector<uint8_t> blue = Solid(126, 126, 0, 0, 220);
  const std::vector<uint8_t> yellow = Solid(126, 126, 230, 230, 0);
  const TextureId reused = device->CreateTexture(126, 126, blue.data());
  for (const auto& [colour, rgb] : {std::pair{&blue, std::tuple{0, 0, 220}}, std::pair{&yellow, std::tuple{230, 230, 0}}}) {
    device->UpdateTexture(reused, colour->data());
    device->Clear(Color::Black());
    device->DrawTexture(reused, {0, 0, 126, 126}, {160.4f, 90.3f}, {170.7f, 150.2f}, 7, false, false, Color::White());
    const std::vector<uint8_t> frame = Frame();
    device->Present();
    std::set<std::tuple<int, int, int>> colours;
    for (size_t i = 0; i < frame.size(); i += 4) colours.insert({frame[i], frame[i + 1], frame[i + 2]});
    EXPECT_EQ(colours, (std::set<std::tuple<int, int, int>>{{0, 0, 0}, rgb}));
  }
  for (TextureId id : {reused, wide, target}) device->DestroyTexture(id);
}

TEST_F(SdlAtlasTest, DrawsFromManyPicturesAndFillsRunAsOneBatch) {
  for (bool atlas : {false, true}) {
    device->SetAtlas(atlas);
    std::vector<TextureId> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(device->CreateTexture(16, 16, PatternPicture(16, 16, i).data()));
    device->Clear(Color::Black());
    for (int i = 0; i < 64; ++i) {
      const Vector2 at{static_cast<float>(8 + i * 4), static_cast<float>(8 + i % 7 * 20)};
      device->DrawTexture(ids[static_cast<size_t>(i) % 8], {0, 0, 16, 16}, at, {16, 16}, 0, false, false,
                          Color{1, 1, 1, i % 2 ? 1.0f : 0.5f});
      device->FillRect({at.x, at.y, 3, 3}, Color{1, 0, 0, 1});
    }
    device->Present();
    EXPECT_EQ(device->lastFrameCounts().draws, 128);
    EXPECT_EQ(device->lastFrameCounts().batches, atlas ? 1 : 128) << (atlas ? "on pages" : "own textures");
    for (TextureId id : ids) device->DestroyTexture(id);
  }
}

}  // namespace
