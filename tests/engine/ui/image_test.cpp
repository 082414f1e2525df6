// Image drawing, checked on what it asks of the device: fills, nine slices, aspect.
#include "engine/ui/Image.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Texture.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace {

using namespace engine;

// The definition: the angle swept from the origin (bottom, right, top, left) in the fill direction.
bool ReferenceRadial(Vector2 n, float amount, int origin, bool clockwise) {
  // Degrees counted counterclockwise from the right with y up, indexed by origin: bottom, right,
  // top, left.
  const float start[] = {-90, 0, 90, 180};
  float angle = std::atan2(n.y - 0.5f, n.x - 0.5f) * kRad2Deg;
  // Clockwise turns the difference around. From the top, the point (0.75, 0.75) lies at 45
  // degrees: clockwise it is 90 - 45 = 45 degrees in, inside a quarter fill of 90.
  float swept = std::fmod(clockwise ? start[origin] - angle : angle - start[origin], 360.0f);
  // fmod keeps the sign of its first argument, so a point behind the start comes out negative.
  // Counterclockwise the same point gives -45, which becomes 315 and lies outside the quarter.
  if (swept < 0) swept += 360;
  return swept < amount * 360;
}

TEST(ImageRadialTest, SectorTestAgreesWithTheAngleDefinition) {
  int checked = 0;
  for (float amount : {0.05f, 0.25f, 0.3f, 0.5f, 0.62f, 0.9f})
    for (int origin = 0; origin < 4; ++origin)
      for (bool clockwise : {true, false})
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x) {
            // Sampling cell centres keeps every point off the exact middle, where the angle is
            // undefined: the nearest coordinates are 7.5 / 16 and 8.5 / 16.
            Vector2 n{(x + 0.5f) / 16, (y + 0.5f) / 16};
            float angle = std::atan2(n.y - 0.5f, n.x - 0.5f) * kRad2Deg;
            // Skip points within a hair of the sector's edges, where rounding may go either way.
            const float start[] = {-90, 0, 90, 180};
            float edge = std::fmod(std::fabs(angle - start[origin]) + 360.0f, 360.0f);
            // The far edge lies the filled share of a turn from the start, against the angle's
            // direction when clockwise. From the top with 0.25 that is 90 - 90 = 0 degrees.
            float edge2 =
                std::fmod(std::fabs(angle - (start[origin] + (clockwise ? -1 : 1) * amount * 360)) + 720.0f, 360.0f);
            // Taking the smaller way round the circle makes 359.8 count as 0.2 degrees from the
            // edge, so points on either side are skipped alike.
            if (std::min(edge, 360 - edge) < 0.5f || std::min(edge2, 360 - edge2) < 0.5f) continue;
            ASSERT_EQ(Image::RadialFilled(n, amount, origin, clockwise), ReferenceRadial(n, amount, origin, clockwise))
                << "amount " << amount << " origin " << origin << " cw " << clockwise << " at " << x << "," << y;
            ++checked;
          }
  // The loops visit 6 * 4 * 2 * 256 = 12288 points. The bound makes sure the skipping above has
  // not emptied the test.
  EXPECT_GT(checked, 10000);
  // Full and empty are checked apart from the loop, whose amounts all lie strictly between 0 and
  // 1.
  EXPECT_TRUE(Image::RadialFilled({0.9f, 0.1f}, 1, 0, true));
  EXPECT_FALSE(Image::RadialFilled({0.9f, 0.1f}, 0, 0, true));
}

class ImageTest : public uitest::UiTest {
 protected:
  SpritePtr Sprite9() {
    auto tex = std::make_shared<Texture>(24, 24);
    auto s = Sprite::Whole(tex);
    s->border = {6, 4, 6, 2};  // left, bottom, right, top
    return s;
  }
};

TEST_F(ImageTest, SlicedKeepsCornersAndStretchesTheRest) {
  RectTransform* rt = Box(canvasRect, "Panel", {}, {100, 50});
  auto* img = Add<Image>(rt);
  img->sprite = Sprite9();
  img->type = Image::Type::Sliced;
  uitest::RecordingDevice device;
  ui->Draw(*world, device);
  // The slices come row by row from the top left, so index 4 is the middle and 8 the bottom right.
  ASSERT_EQ(device.quads.size(), 9u);
  Rect r = rt->ScreenRect();
  const auto& topLeft = device.quads[0];
  // Source rectangles count from the picture's top, so this corner takes the left border of 6 and
  // the top border of 2.
  EXPECT_EQ(topLeft.src, (PixelRect{0, 0, 6, 2}));
  EXPECT_EQ(topLeft.size, (Vector2{6, 2}));
  EXPECT_EQ(topLeft.center, (Vector2{r.x + 3, r.y + 1}));
  const auto& middle = device.quads[4];
  // The source middle is 24 - 6 - 6 = 12 by 24 - 2 - 4 = 18. Corners keep their texel size, which
  // leaves 100 - 12 = 88 by 50 - 6 = 44 to stretch over.
  EXPECT_EQ(middle.src, (PixelRect{6, 2, 12, 18}));
  EXPECT_EQ(middle.size, (Vector2{88, 44}));
  const auto& bottomRight = device.quads[8];
  EXPECT_EQ(bottomRight.src, (PixelRect{18, 20, 6, 4}));
  img->fillCenter = false;
  device.ClearRecord();
  ui->Draw(*world, device);
  EXPECT_EQ(device.quads.size(), 8u);
}

TEST_F(ImageTest, HorizontalFillClipsToTheFilledPart) {
  RectTransform* rt = Box(canvasRect, "Bar", {}, {200, 10});
  auto* img = Add<Image>(rt);
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillAmount = 0.25f;
  uitest::RecordingDevice device;
  ui->Draw(*world, device);
  ASSERT_EQ(device.fills.size(), 1u);
  Rect r = rt->ScreenRect();
  ASSERT_TRUE(device.fills[0].clip.has_value());
  // A quarter of 200 is 50. The fill is limited through the clip, so the clip is what has to be
  // checked here.
  EXPECT_EQ(*device.fills[0].clip, (PixelRect{static_cast<int>(r.x), static_cast<int>(r.y), 50, 10}));
  img->fillOrigin = static_cast<int>(Image::OriginHorizontal::Right);
  device.ClearRecord();
  ui->Draw(*world, device);
  // Filled from the right, the same 50 pixels start at 200 - 50 = 150.
  EXPECT_EQ(device.fills[0].clip->x, static_cast<int>(r.x) + 150);
  img->fillAmount = 0;
  device.ClearRecord();
  ui->Draw(*world, device);
  // An amount of zero issues no draw call at all, not one with an empty clip.
  EXPECT_TRUE(device.fills.empty());
}

TEST_F(ImageTest, RadialFillOfAPlainColourCutsColumns) {
  RectTransform* rt = Box(canvasRect, "Cooldown", {}, {40, 40});
  auto* img = Add<Image>(rt);
  img->type = Image::Type::Filled;
  img->fillOrigin = static_cast<int>(Image::Origin360::Top);
  img->fillAmount = 0.25f;  // the top-right quarter
  uitest::RecordingDevice device;
  ui->Draw(*world, device);
  Rect r = rt->ScreenRect();
  ASSERT_FALSE(device.fills.empty());
  float area = 0;
  for (auto& f : device.fills) {
    // Each piece must stay in the upper right quarter: right of the centre and, with y downwards,
    // ending no lower than it.
    EXPECT_GE(f.rect.x, r.x + 20 - 0.01f);
    EXPECT_LE(f.rect.y + f.rect.height, r.y + 20 + 0.01f);
    area += f.rect.width * f.rect.height;
  }
  // A quarter of 40 * 40 is 400. The bounds above would pass for a single sliver, so the sum
  // checks that the pieces cover the quarter.
  EXPECT_NEAR(area, 400, 1);
}

TEST_F(ImageTest, PreserveAspectFitsThePictureInside) {
  RectTransform* rt = Box(canvasRect, "Icon", {}, {100, 50});
  auto* img = Add<Image>(rt);
  img->sprite = Sprite::Whole(std::make_shared<Texture>(16, 16));
  img->preserveAspect = true;
  uitest::RecordingDevice device;
  ui->Draw(*world, device);
  ASSERT_EQ(device.quads.size(), 1u);
  // The height is the tighter limit: 50 / 16 = 3.125 against 100 / 16 = 6.25. The square picture
  // becomes 50 x 50 and stays centred.
  EXPECT_EQ(device.quads[0].size, (Vector2{50, 50}));
  EXPECT_EQ(device.quads[0].center, rt->ScreenRect().Center());
  EXPECT_EQ(img->preferredWidth(), 16);
  img->SetNativeSize();
  EXPECT_EQ(rt->sizeDelta, (Vector2{16, 16}));
}

}  // namespace
