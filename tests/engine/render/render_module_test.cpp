// The render module's bookkeeping on a device that draws nothing: culling, camera order, failures.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/backend/headless/NullRenderDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using namespace engine;

// Writes "name@camera" into a shared list in place of drawing, so a test can compare both which
// renderers ran and in what order. The log pointer starts null and has to be set before the first
// frame, which Add does.
class RecordingRenderer : public Renderer {
 public:
  std::vector<std::string>* log = nullptr;
  Rect bounds{};
  bool fail = false;
  void Draw(RenderContext& ctx) override {
    // Thrown before the log line is written, so a failed renderer leaves no entry.
    if (fail) throw std::runtime_error("broken renderer");
    // Which camera: the map's target is 64 px wide, window cameras differ in size.
    log->push_back(gameObject().name + "@" +
                   (ctx.targetWidth == 64 ? std::string("map") : std::to_string(int(ctx.orthographicSize))));
  }
  Rect Bounds() const override { return bounds; }
};

class RenderModuleTest : public testsupport::ScreenshotTest {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    module = world->AddModule<RenderModule>(&device);
  }
  void TearDown() override {
    // The device belongs to this fixture and is destroyed before the base class's members.
    // Dropping the world here ends the module while the device it points to still exists.
    world.reset();
    ScreenshotTest::TearDown();
  }
  // With no bounds given the rectangle stays empty, which the culling treats as unbounded and not
  // as nothing to see.
  RecordingRenderer* Add(const std::string& name, Rect bounds = {}) {
    GameObject* go = world->CreateObject(name);
    auto* r = go->AddComponent<RecordingRenderer>();
    r->log = &drawn;
    r->bounds = bounds;
    return r;
  }
  Camera* AddCamera(const char* tag) {
    GameObject* go = world->CreateObject(tag);
    go->tag = tag;
    return go->AddComponent<Camera>();
  }

  NullRenderDevice device{320, 180};
  RenderModule* module = nullptr;
  std::vector<std::string> drawn;
};

TEST_F(RenderModuleTest, RenderersOutsideTheViewAreCulled) {
  AddCamera("MainCamera")->orthographicSize = 5;
  Add("near", {-1, -1, 2, 2});
  Add("far", {100, 100, 2, 2});
  Add("unbounded");
  // Half the view width is 5 * 320 / 180 = 8.89. This box starts at 8.8, so a thin strip is
  // inside, and that is enough to be drawn.
  Add("edge", {8.8f, 0, 1, 1});  // view is +-8.89 wide
  Step();
  EXPECT_EQ(drawn, (std::vector<std::string>{"near@5", "unbounded@5", "edge@5"}));
  EXPECT_EQ(module->lastFrame().culled, 1);
  EXPECT_EQ(device.counts.presents, 1);
}

TEST_F(RenderModuleTest, TargetCamerasDrawFirstAndTheMainCameraLast) {
  // Each window camera gets its own size because the recorder uses that number as the camera's
  // label.
  AddCamera("MainCamera")->orthographicSize = 5;
  Camera* other = AddCamera("Untagged");
  other->orthographicSize = 3;
  other->depth = 5;  // a higher depth than the main camera, yet main still draws last
  Camera* map = AddCamera("Untagged");
  map->targetTexture = std::make_shared<RenderTexture>(64, 64);
  Add("thing");
  Step();
  EXPECT_EQ(drawn, (std::vector<std::string>{"thing@map", "thing@3", "thing@5"}));
  EXPECT_EQ(module->lastFrame().cameras, 3);
}

TEST_F(RenderModuleTest, WithoutCamerasTheOverlaysStillDraw) {
  int overlayCalls = 0;
  module->AddOverlay(0, [&](RenderDevice&) { ++overlayCalls; });
  Add("thing");
  Step(2);
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(overlayCalls, 2);
  // Each frame is cleared once even with no camera, so overlays do not pile up on the previous
  // picture.
  EXPECT_EQ(device.counts.clears, 2);
}

TEST_F(RenderModuleTest, AFailingRendererOrOverlayIsLoggedAndTheFrameGoesOn) {
  AddCamera("MainCamera");
  // Added before the working renderer, so the entry for "fine" shows that the loop carried on
  // after the exception.
  Add("broken")->fail = true;
  Add("fine");
  module->AddOverlay(0, [](RenderDevice&) { throw std::runtime_error("broken overlay"); });
  LogCapture log;
  Step();
  EXPECT_EQ(drawn, (std::vector<std::string>{"fine@5"}));
  EXPECT_TRUE(log.Contains("broken renderer", LogLevel::Error));
  EXPECT_TRUE(log.Contains("broken overlay", LogLevel::Error));
  EXPECT_EQ(device.counts.presents, 1);
}

TEST_F(RenderModuleTest, SpriteBoundsFollowPivotFlipRotationAndScale) {
  GameObject* go = world->CreateObject("Sprite");
  go->transform().SetPosition({10, 20, 0});
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = Sprite::Whole(Texture::Solid(32, 16, {255, 255, 255, 255}), {0, 0});  // 2 x 1 units
  // 32 x 16 pixels at 16 per unit make 2 x 1 units, and pivot (0, 0) puts the bottom-left corner
  // on the position.
  EXPECT_EQ(r->bounds(), (Rect{10, 20, 2, 1}));
  r->flipX = true;
  // The flip mirrors about the pivot and not the sprite's middle, so the span 10 to 12 becomes 8
  // to 10.
  EXPECT_EQ(r->bounds(), (Rect{8, 20, 2, 1}));
  r->flipX = false;
  go->transform().SetLocalScale({2, 3, 1});
  EXPECT_EQ(r->bounds(), (Rect{10, 20, 4, 3}));
  go->transform().SetLocalScale({1, 1, 1});
  go->transform().SetRotation(90);
  // A quarter turn anticlockwise sends (x, y) to (-y, x). The box 0..2 by 0..1 becomes -1..0 by
  // 0..2, which at (10, 20) starts at (9, 20) and is 1 wide and 2 high. Rotation goes through
  // floating-point sines, hence the tolerance.
  Rect b = r->bounds();
  EXPECT_NEAR(b.x, 9, 1e-4f);
  EXPECT_NEAR(b.y, 20, 1e-4f);
  EXPECT_NEAR(b.width, 1, 1e-4f);
  EXPECT_NEAR(b.height, 2, 1e-4f);
}

}  // namespace
