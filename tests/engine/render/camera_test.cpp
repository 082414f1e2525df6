// Camera mappings, the main camera, pixel-perfect sizing and render-texture cameras.
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "tests/support/Screenshot.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using namespace engine;
using testsupport::Near;

class CameraTest : public testsupport::ScreenshotTest {
 protected:
  // The default tag keeps a camera from being picked by Camera::main(), so a test must ask for the
  // main camera by passing its tag.
  Camera* MakeCamera(const char* name, Vector3 at, float size, const char* tag = "Untagged") {
    GameObject* go = world->CreateObject(name);
    go->tag = tag;
    go->transform().SetPosition(at);
    auto* c = go->AddComponent<Camera>();
    c->orthographicSize = size;
    return c;
  }
  // The 16 x 16 texture covers one world unit, centred on the given point. The layer is what a
  // camera's culling mask is tested against.
  SpriteRenderer* AddSquare(Vector2 at, Color32 color, int layer) {
    GameObject* go = world->CreateObject("Square");
    go->layer = layer;
    go->transform().SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Whole(Texture::Solid(16, 16, color));
    return r;
  }
};

TEST_F(CameraTest, WorldScreenAndViewportRoundTrip) {
  Screen::SetSize(1280, 720);
  // The orthographic size is half the view height in world units, so 720 pixels show 10 units at
  // 72 pixels each. World y = 3 is 5 units above the centre and lands at 360 - 5 * 72 = 0, the top
  // row.
  Camera* cam = MakeCamera("Main Camera", {3, -2, -10}, 5, "MainCamera");
  // The camera's centre is the middle of the screen; y grows down on screen.
  EXPECT_EQ(cam->WorldToScreenPoint({3, -2, 0}).xy(), Vector2(640, 360));
  EXPECT_EQ(cam->WorldToScreenPoint({3, 3, 0}).xy(), Vector2(640, 0));
  // The z of a screen point is the distance from the camera: 0 - (-10) = 10. Carrying it along is
  // what lets the round trip below restore the world z.
  EXPECT_FLOAT_EQ(cam->WorldToScreenPoint({3, -2, 0}).z, 10);
  EXPECT_EQ(cam->WorldToViewportPoint({3, 3, 0}).xy(), Vector2(0.5f, 1));
  // Half the view width is 5 * 16 / 9 units, so this is the bottom-left corner of the view.
  // Viewport y grows upwards, unlike screen y.
  EXPECT_EQ(cam->WorldToViewportPoint({3 - 5 * 16.0f / 9, -7, 0}).xy(), Vector2(0, 0));

  const Vector3 points[] = {{0, 0, 0}, {3.25f, -1.5f, 0}, {-12.5f, 40, 2}, {100, -100, -3}};
  for (Vector3 w : points) {
    Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w));
    EXPECT_NEAR(back.x, w.x, 1e-3f);
    EXPECT_NEAR(back.y, w.y, 1e-3f);
    EXPECT_NEAR(back.z, w.z, 1e-3f);
    Vector3 viaViewport = cam->ViewportToWorldPoint(cam->WorldToViewportPoint(w));
    EXPECT_NEAR(viaViewport.x, w.x, 1e-3f);
    EXPECT_NEAR(viaViewport.y, w.y, 1e-3f);
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  // Created first but untagged, so it shows that the tag decides before creation order does.
  Camera* untagged = MakeCamera("Other", {}, 5);
  Camera* first = MakeCamera("Main A", {}, 5, "MainCamera");
  Camera* second = MakeCamera("Main B", {}, 5, "MainCamera");
  (void)untagged;
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  // Deactivating the object takes a camera out just as disabling the component does, and with none
  // left the result is null.
  second->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, PixelPerfectRoundsPixelsPerUnitToWholeSixteens) {
  struct Case {
    float size;
    int height;
    float ppu;
  };
  const Case cases[] = {
      {5.5f, 720, 64},   // 65.5 px per unit rounds down to 64
      {5, 720, 80},      // 72 is halfway: rounds up to 80
      {5.625f, 720, 64}, // already exact
      {4, 720, 96},      // 90 rounds up to 96
      {50, 720, 16},     // never below one texel per pixel
      {5, 1080, 112},    // 108 rounds to 112
  };
  for (const Case& c : cases) {
    float size = Camera::PixelPerfectOrthographicSize(c.size, c.height);
    // Turns the returned size back into pixels per unit, the figure that is rounded. For size 5 at
    // 720 the start is 720 / 10 = 72, or 4.5 sixteens; the half goes up to 5, giving 80 and a size
    // of 4.5.
    EXPECT_FLOAT_EQ(c.height / (2 * size), c.ppu) << c.size << " at " << c.height;
  }

  UseScreen(320, 180);
  Camera* cam = MakeCamera("Main Camera", {}, 2.5f, "MainCamera");  // 36 px per unit
  EXPECT_FLOAT_EQ(cam->EffectiveOrthographicSize(), 2.5f);
  screen->module().pixelPerfect = true;
  // 180 / 5 = 36 pixels per unit is 2.25 sixteens, which rounds to 2 and gives 32. The view
  // therefore grows from 2.5 to 180 / 64 = 2.8125.
  EXPECT_FLOAT_EQ(cam->EffectiveOrthographicSize(), 180.0f / 64);  // 32 px per unit
  // The mapping follows: one unit right is 32 pixels.
  EXPECT_FLOAT_EQ(cam->WorldToScreenPoint({1, 0, 0}).x - cam->WorldToScreenPoint({0, 0, 0}).x, 32);
}

TEST_F(CameraTest, RenderTextureCameraDrawsOnlyItsCullingMask) {
  UseScreen(160, 90);
  constexpr int kMapLayer = 8;
  AddSquare({-1, 0}, {255, 0, 0}, 0);          // world only
  AddSquare({1, 0}, {0, 0, 255}, kMapLayer);   // map marker
  Camera* main = MakeCamera("Main Camera", {0, 0, -10}, 2.8125f, "MainCamera");
  // The two masks are complements: the main camera sees every layer but the map's, and the map
  // camera sees that layer alone.
  main->cullingMask = ~(1u << kMapLayer);

  Camera* mapCam = MakeCamera("Map Camera", {0, 0, -10}, 2, "Untagged");
  mapCam->cullingMask = 1u << kMapLayer;
  // The transparent background is what the alpha check at the end relies on to show that nothing
  // was drawn there.
  mapCam->backgroundColor = Color::Clear();
  auto target = std::make_shared<RenderTexture>(64, 64, "minimap");
  mapCam->targetTexture = target;

  // One captured frame runs both cameras, so the map's texture is filled here as well and needs no
  // separate draw.
  testsupport::Pixels window = screen->Capture("render_texture_window.png");
  EXPECT_GT(window.CountNear({255, 0, 0}), 100) << "the window shows the world square";
  EXPECT_EQ(window.CountNear({0, 0, 255}), 0) << "and not the map marker";

  ASSERT_TRUE(target->ReadBack());
  ImageData image = target->ToImage();
  SaveImageFile(testsupport::ArtifactPath("render_texture_map.png"), image);
  int blue = 0, red = 0;
  for (Color32 c : target->GetPixels32()) {
    blue += Near(c, {0, 0, 255});
    red += Near(c, {255, 0, 0});
  }
  EXPECT_EQ(red, 0);
  EXPECT_EQ(blue, 16 * 16) << "one unit at 16 px per unit";
  // Bottom-row-first pixels: the marker (world x 1..1.5... y -0.5..0.5) sits right of centre.
  EXPECT_TRUE(Near(target->GetPixel32(32 + 16, 32), {0, 0, 255}));
  // This is where the red square at world x = -1 would appear if the map camera ignored its mask.
  EXPECT_EQ(target->GetPixel32(32 - 16, 32).a, 0);
}

TEST_F(CameraTest, RenderOnRequestDrawsADisabledCameraOnce) {
  UseScreen(64, 64);
  AddSquare({0, 0}, {0, 255, 0}, 3);
  Camera* preview = MakeCamera("Preview Camera", {0, 0, -10}, 1.5f);
  preview->targetTexture = std::make_shared<RenderTexture>(48, 48, "preview");
  // Disabled before the first frame, so the texture is not even created until Render is called by
  // hand.
  preview->SetEnabled(false);
  Step();
  EXPECT_FALSE(preview->targetTexture->created()) << "a disabled camera does not draw by itself";

  preview->Render();
  ASSERT_TRUE(preview->targetTexture->ReadBack());
  // 48 pixels across 3 units is 16 per unit, so the square fills pixels 16 to 31 and the sampled
  // centre lies well inside it.
  EXPECT_TRUE(Near(preview->targetTexture->GetPixel32(24, 24), {0, 255, 0}));
}

// UseScreen is not called here, so the world has no module to draw with and the target texture
// must stay uncreated.
TEST_F(CameraTest, WithoutARenderModuleRenderLogsAndDrawsNothing) {
  Camera* cam = MakeCamera("Camera", {}, 5);
  cam->targetTexture = std::make_shared<RenderTexture>(8, 8);
  cam->Render();
  EXPECT_FALSE(cam->targetTexture->created());
}

}  // namespace
