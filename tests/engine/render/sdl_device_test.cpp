// The software device's scaled copies: a draw at a whole scale, drawn unscaled from a copy, gives
// the pixels the renderer's own scaled draw gives, also flipped, tinted, half transparent, cut by
// the target's edge or a clip and into a render texture; the copies follow their texture's changes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "tests/support/PatternPicture.hpp"

namespace {

using namespace engine;

using testsupport::PatternPicture;

struct Draw {
  PixelRect src;
  Vector2 center, size;
  bool flipX, flipY;
  Color tint;
};

// Draws the same list on a device with and without copies, `frames` frames (copies are made from
// the second), and returns the last frame of each.
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> DrawBoth(const std::vector<Draw>& draws,
                                                               std::optional<PixelRect> clip = std::nullopt,
                                                               bool intoTarget = false) {
  std::vector<uint8_t> out[2];
  for (int copies = 0; copies < 2; ++copies) {
    auto device = SdlRenderDevice::CreateOffscreen(160, 120);
    EXPECT_TRUE(device);
    if (!device) return {};
    device->SetScaledCopies(copies == 1);
    const std::vector<uint8_t> pixels = PatternPicture(24, 16, 3);
    TextureId texture = device->CreateTexture(24, 16, pixels.data());
    TextureId target = intoTarget ? device->CreateTexture(160, 120, nullptr, true) : 0;
    for (int frame = 0; frame < 3; ++frame) {
      device->SetRenderTarget(target);
      device->Clear({0.2f, 0.3f, 0.4f, 1});
      device->SetClip(clip);
      for (const Draw& d : draws) device->DrawTexture(texture, d.src, d.center, d.size, 0, d.flipX, d.flipY, d.tint);
      device->SetClip(std::nullopt);
      int w = 0, h = 0;
      EXPECT_TRUE(device->ReadPixels(out[copies], w, h));
      device->SetRenderTarget(0);
      device->Present();
    }
    if (copies == 1) {
      EXPECT_GT(device->ScaledCopyCount(), 0u);
    }
  }
  return {out[0], out[1]};
}

// How far two frames differ: the largest difference of a colour channel and of alpha, and the
// pixels where a colour differs by more than one.
struct Difference {
  int colour = 0, alpha = 0, pixels = 0;
};
Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  Difference d;
  if (a.size() != b.size()) return {255, 255, -1};
  for (size_t i = 0; i < a.size(); i += 4) {
    int worst = 0;
    for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[i + c] - b[i + c]));
    d.colour = std::max(d.colour, worst);
    d.alpha = std::max(d.alpha, std::abs(a[i + 3] - b[i + 3]));
    if (worst > 1) ++d.pixels;
  }
  return d;
}

// The same texels in the same places; the unscaled blend rounds a half transparent texel's colour
// and alpha a little differently (by 2 at most), which no one can see.
void ExpectSame(const std::vector<uint8_t>& direct, const std::vector<uint8_t>& copied, const char* what) {
  Difference d = Compare(direct, copied);
  EXPECT_LE(d.colour, 2) << what;
  EXPECT_LE(d.alpha, 2) << what;
}

TEST(SdlDeviceTest, ScaledCopiesDrawTheRenderersOwnPixels) {
  const Color white = Color::White();
  struct Case {
    const char* what;
    std::vector<Draw> draws;
  };
  const std::vector<Case> cases = {
      {"2x, whole picture", {{{0, 0, 24, 16}, {40, 30}, {48, 32}, false, false, white}}},
      {"3x, a part", {{{4, 2, 10, 9}, {70, 50}, {30, 27}, false, false, white}}},
      {"2 by 3", {{{0, 0, 24, 16}, {60, 60}, {48, 48}, false, false, white}}},
      {"flipped both ways", {{{0, 0, 24, 16}, {50, 40}, {48, 32}, true, false, white},
                             {{0, 0, 24, 16}, {100, 80}, {72, 48}, false, true, white}}},
      {"tinted and faded", {{{0, 0, 24, 16}, {50, 40}, {48, 32}, false, false, {1, 0.5f, 0.25f, 0.6f}}}},
      {"at a fraction of a pixel", {{{0, 0, 24, 16}, {50.3f, 40.7f}, {48, 32}, false, false, white}}},
      {"overlapping", {{{0, 0, 24, 16}, {50, 40}, {48, 32}, false, false, white},
                       {{0, 0, 24, 16}, {62, 46}, {48, 32}, true, false, white}}},
  };
  for (const Case& c : cases) {
    auto [direct, copied] = DrawBoth(c.draws);
    ExpectSame(direct, copied, c.what);
  }
}

// Sizes that are not a whole scale (a stretched UI piece, a sprite on a smaller camera) are copied
// from the second frame they are drawn in, and drawn as the renderer's own scaled draw would.
TEST(SdlDeviceTest, CopiesAtAnySizeDrawTheRenderersOwnPixels) {
  const Color white = Color::White();
  struct Case {
    const char* what;
    std::vector<Draw> draws;
  };
  const std::vector<Case> cases = {
      {"halved", {{{0, 0, 24, 16}, {40, 30}, {12, 8}, false, false, white}}},
      {"stretched one way, shrunk the other", {{{2, 1, 10, 9}, {70, 50}, {37, 5}, false, false, white}}},
      {"a border piece stretched long", {{{0, 0, 3, 16}, {60, 60}, {3, 50}, false, false, white}}},
      {"tinted at its own size", {{{0, 0, 24, 16}, {40, 30}, {24, 16}, false, false, {0.3f, 0.9f, 0.6f, 1}}}},
      {"tinted and faded at a whole scale", {{{0, 0, 24, 16}, {60, 50}, {48, 32}, true, false, {1, 0.4f, 0.4f, 0.5f}}}},
      {"flipped, tinted, between pixels",
       {{{0, 0, 24, 16}, {50.4f, 40.6f}, {31, 21}, true, false, {1, 0.5f, 0.25f, 0.6f}}}},
  };
  for (const Case& c : cases) {
    auto [direct, copied] = DrawBoth(c.draws);
    ExpectSame(direct, copied, c.what);
  }
}

// A picture with a clear margin is blended only where it shows, an opaque one not at all, and one
// that shows nothing is not drawn: the frame is the same.
TEST(SdlDeviceTest, CopiesDrawOnlyWhatShowsOfThem) {
  struct Case {
    const char* what;
    int left, top, right, bottom;  // the opaque block inside the 24x16 picture
    bool clear;
  };
  for (const Case& c : {Case{"a clear margin", 5, 3, 17, 12, false}, Case{"opaque", 0, 0, 24, 16, false},
                        Case{"clear", 0, 0, 0, 0, true}}) {
    std::vector<uint8_t> out[2];
    for (int copies = 0; copies < 2; ++copies) {
      auto device = SdlRenderDevice::CreateOffscreen(120, 80);
      ASSERT_TRUE(device);
      device->SetScaledCopies(copies == 1);
      std::vector<uint8_t> pixels = PatternPicture(24, 16, 7);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
          pixels[(static_cast<size_t>(y) * 24 + x) * 4 + 3] =
              !c.clear && x >= c.left && x < c.right && y >= c.top && y < c.bottom ? 255 : 0;
      TextureId texture = device->CreateTexture(24, 16, pixels.data());
      for (int frame = 0; frame < 3; ++frame) {
        device->Clear({0.2f, 0.3f, 0.4f, 1});
        device->DrawTexture(texture, {0, 0, 24, 16}, {40, 30}, {48, 32}, 0, true, false, Color::White());
        device->DrawTexture(texture, {0, 0, 24, 16}, {70, 50}, {72, 48}, 0, false, false, {1, 0.5f, 0.5f, 0.7f});
        device->DrawTexture(texture, {0, 0, 24, 16}, {100.5f, 20.5f}, {48, 32}, 0, false, true, Color::White());
        int w = 0, h = 0;
        ASSERT_TRUE(device->ReadPixels(out[copies], w, h));
        device->Present();
      }
    }
    ExpectSame(out[0], out[1], c.what);
  }
}

// A picture drawn at its own size with rows that are clear, opaque or mixed (a chunk of the map at
// a cave's edge): leaving the clear rows out and copying the opaque ones gives the very pixels
// blending the whole of it does, tinted, cut by the edge or a clip too.
TEST(SdlDeviceTest, RowsThatAreClearOrOpaqueDrawAsBlendingGives) {
  std::vector<uint8_t> out[2];
  for (int split = 0; split < 2; ++split) {
    auto device = SdlRenderDevice::CreateOffscreen(160, 120);
    ASSERT_TRUE(device);
    device->SetScaledCopies(split == 1);
    std::vector<uint8_t> pixels = PatternPicture(64, 64, 9);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t& a = pixels[(static_cast<size_t>(y) * 64 + x) * 4 + 3];
        a = y < 10 || (y >= 40 && y < 44) ? 0 : y < 30 ? 255 : a;  // clear, opaque, then mixed rows
      }
    TextureId texture = device->CreateTexture(64, 64, pixels.data());
    device->Clear({0.2f, 0.3f, 0.4f, 1});
    device->DrawTexture(texture, {0, 0, 64, 64}, {40, 40}, {64, 64}, 0, false, false, Color::White());
    device->DrawTexture(texture, {0, 5, 64, 50}, {90, 60}, {64, 50}, 0, false, false, {0.4f, 1, 0.7f, 1});
    device->DrawTexture(texture, {0, 0, 64, 64}, {10, 100}, {64, 64}, 0, false, false, Color::White());
    device->SetClip(PixelRect{100, 20, 50, 30});
    device->DrawTexture(texture, {0, 0, 64, 64}, {130, 40}, {64, 64}, 0, false, false, Color::White());
    device->SetClip(std::nullopt);
    int w = 0, h = 0;
    ASSERT_TRUE(device->ReadPixels(out[split], w, h));
  }
  const Difference d = Compare(out[0], out[1]);
  EXPECT_EQ(d.colour, 0);
  EXPECT_EQ(d.alpha, 0);
}

// A render texture shown smaller (the map on the HUD) is drawn into every frame: what shows is what
// it holds in that frame, with copies as without.
TEST(SdlDeviceTest, ACopyOfARenderTextureFollowsWhatIsDrawnIntoIt) {
  std::vector<std::vector<uint8_t>> frames[2];
  for (int copies = 0; copies < 2; ++copies) {
    auto device = SdlRenderDevice::CreateOffscreen(96, 64);
    ASSERT_TRUE(device);
    device->SetScaledCopies(copies == 1);
    const std::vector<uint8_t> pixels = PatternPicture(24, 16, 5);
    TextureId picture = device->CreateTexture(24, 16, pixels.data());
    TextureId view = device->CreateTexture(40, 40, nullptr, true);
    for (int frame = 0; frame < 5; ++frame) {
      device->SetRenderTarget(view);
      device->Clear({0.1f * static_cast<float>(frame), 0.2f, 0.3f, 1});
      device->DrawTexture(picture, {0, 0, 24, 16}, {10.0f + 4.0f * static_cast<float>(frame), 20}, {24, 16}, 0, false,
                          false, Color::White());
      device->SetRenderTarget(0);
      device->Clear(Color::Black());
      device->DrawTexture(view, {0, 0, 40, 40}, {30, 30}, {30, 30}, 0, false, false, Color::White());
      device->DrawTexture(view, {0, 0, 40, 40}, {75, 30}, {30, 30}, 0, false, false, {1, 1, 1, 0.5f});
      int w = 0, h = 0;
      frames[copies].emplace_back();
      ASSERT_TRUE(device->ReadPixels(frames[copies].back(), w, h));
      device->Present();
    }
    if (copies == 1) {
      EXPECT_GT(device->ScaledCopyCount(), 0u);
    }
  }
  for (size_t f = 0; f < frames[0].size(); ++f) {
    const Difference d = Compare(frames[0][f], frames[1][f]);
    EXPECT_LE(d.colour, 2) << "frame " << f;
    EXPECT_LE(d.alpha, 2) << "frame " << f;
  }
}

TEST(SdlDeviceTest, ASizeDrawnInOneFrameOnlyIsNotCopied) {
  auto device = SdlRenderDevice::CreateOffscreen(64, 64);
  ASSERT_TRUE(device);
  const std::vector<uint8_t> pixels = PatternPicture(24, 16, 1);
  TextureId texture = device->CreateTexture(24, 16, pixels.data());
  for (int frame = 0; frame < 6; ++frame) {
    // A bar filling up: a new width every frame.
    device->DrawTexture(texture, {0, 0, 24, 16}, {32, 32}, {static_cast<float>(20 + frame), 16}, 0, false, false,
                        Color::White());
    device->Present();
  }
  EXPECT_EQ(device->ScaledCopyCount(), 0u);
  for (int frame = 0; frame < 2; ++frame) {
    device->DrawTexture(texture, {0, 0, 24, 16}, {32, 32}, {30, 16}, 0, false, false, Color::White());
    device->Present();
  }
  EXPECT_EQ(device->ScaledCopyCount(), 1u) << "a size kept is copied in its second frame";
}

// Cut by the frame's edge or a clip, the copy shows the texels at their places, which the
// renderer's scaled draw may shift by a pixel where it cuts: the pixels inside must match away from
// the cut.
TEST(SdlDeviceTest, ScaledCopiesCutAtTheEdgeAndTheClip) {
  const Color white = Color::White();
  {
    auto [direct, copied] = DrawBoth({{{0, 0, 24, 16}, {64, 60}, {48, 32}, false, false, white}}, PixelRect{50, 50, 40, 20});
    ExpectSame(direct, copied, "a clip on whole texels");
  }
  {
    auto [direct, copied] = DrawBoth({{{0, 0, 24, 16}, {150, 110}, {48, 32}, false, false, white}});
    ExpectSame(direct, copied, "past the right and bottom edges");
  }
}

TEST(SdlDeviceTest, ScaledCopiesIntoARenderTextureKeepItsClip) {
  auto [direct, copied] = DrawBoth({{{0, 0, 24, 16}, {40, 30}, {48, 32}, false, false, Color::White()},
                                    {{0, 0, 24, 16}, {80, 60}, {72, 48}, true, false, Color::White()}},
                                   PixelRect{10, 10, 90, 60}, true);
  ExpectSame(direct, copied, "into a render texture");
}

TEST(SdlDeviceTest, ACopyFollowsItsTexturesChangesAndGoesWithIt) {
  auto device = SdlRenderDevice::CreateOffscreen(64, 64);
  ASSERT_TRUE(device);
  std::vector<uint8_t> red(16 * 16 * 4), green(16 * 16 * 4);
  for (size_t i = 0; i < red.size(); i += 4) {
    red[i] = 255, red[i + 3] = 255;
    green[i + 1] = 255, green[i + 3] = 255;
  }
  TextureId texture = device->CreateTexture(16, 16, red.data());
  auto frame = [&] {
    device->Clear(Color::Black());
    device->DrawTexture(texture, {0, 0, 16, 16}, {32, 32}, {32, 32}, 0, false, false, Color::White());
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    device->ReadPixels(px, w, h);
    device->Present();
    return std::vector<uint8_t>(px.begin() + (32 * 64 + 32) * 4, px.begin() + (32 * 64 + 32) * 4 + 4);
  };
  frame();
  frame();
  EXPECT_EQ(frame(), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(device->ScaledCopyCount(), 1u);
  device->UpdateTexture(texture, green.data());
  EXPECT_EQ(device->ScaledCopyCount(), 0u) << "an upload drops the old copy";
  EXPECT_EQ(frame(), (std::vector<uint8_t>{0, 255, 0, 255}));
  frame();
  EXPECT_EQ(frame(), (std::vector<uint8_t>{0, 255, 0, 255}));
  EXPECT_EQ(device->ScaledCopyCount(), 1u);
  device->DestroyTexture(texture);
  EXPECT_EQ(device->ScaledCopyCount(), 0u);
  EXPECT_EQ(device->ScaledCopyBytes(), 0u);
}

// An opaque fill covers what was there with exactly its colour; a translucent one still blends.
TEST(SdlDeviceTest, OpaqueFillsCoverAndTranslucentOnesBlend) {
  auto device = SdlRenderDevice::CreateOffscreen(64, 32);
  ASSERT_TRUE(device);
  const std::vector<uint8_t> pixels = PatternPicture(24, 16, 7);
  TextureId texture = device->CreateTexture(24, 16, pixels.data());
  device->Clear({0.2f, 0.3f, 0.4f, 1});
  device->DrawTexture(texture, {0, 0, 24, 16}, {32, 16}, {64, 32}, 0, false, false, Color::White());
  std::vector<uint8_t> under, px;
  int w = 0, h = 0;
  ASSERT_TRUE(device->ReadPixels(under, w, h));
  device->FillRect({0, 0, 32, 32}, {1, 0.5f, 0, 1});
  device->FillRect({32, 0, 32, 32}, {0, 0, 1, 0.5f});
  ASSERT_TRUE(device->ReadPixels(px, w, h));
  int covered = 0, blended = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const size_t i = (static_cast<size_t>(y) * 64 + x) * 4;
      if (x < 32) {
        covered += px[i] == 255 && px[i + 1] == 128 && px[i + 2] == 0 && px[i + 3] == 255;
      } else {
        const int blue = (255 * 128 + under[i + 2] * 127) / 255;
        blended += std::abs(px[i + 2] - blue) <= 1 && std::abs(px[i] - under[i] * 127 / 255) <= 1;
      }
    }
  EXPECT_EQ(covered, 32 * 32);
  EXPECT_EQ(blended, 32 * 32) << "half of the blue over what was drawn";
}

}  // namespace
