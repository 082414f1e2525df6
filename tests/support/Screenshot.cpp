/*
 * Draws a test world into memory and lets tests look at the pixels. A handler on the render module
 * copies each frame into a shared buffer before it is presented; Capture steps the world to fill
 * it, Render draws without stepping, and both hand back a copy. ScreenshotTest resets the static
 * render state around a test and, in teardown, destroys the world before the device its module
 * draws on.
 */
#include "tests/support/Screenshot.hpp"

#include <cstdlib>

#include "engine/render/Camera.hpp"
#include "engine/render/ImageIO.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SortingLayer.hpp"
#include "engine/render/TextureCache.hpp"
#include "tests/support/TestPaths.hpp"

namespace testsupport {

using engine::Color32;

// Alpha counts like the colours, and the limit is per channel: with 8, a difference of 8 passes
// and 9 fails.
bool Near(Color32 a, Color32 b, int tol) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

Color32 Pixels::At(int x, int y) const {
  // Outside the frame the result is a default Color32, so callers may scan past the edges.
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool Pixels::IsBlank() const {
  if (rgba.size() < 4) return true;
  for (size_t i = 4; i < rgba.size(); i += 4)
    if (rgba[i] != rgba[0] || rgba[i + 1] != rgba[1] || rgba[i + 2] != rgba[2] || rgba[i + 3] != rgba[3]) return false;
  return true;
}

int Pixels::CountNear(Color32 color, int tolerance) const {
  int n = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) n += Near(At(x, y), color, tolerance);
  return n;
}

bool Pixels::AnyNear(int x0, int y0, int w, int h, Color32 color, int tolerance) const {
  // The rectangle is not clipped: positions outside the frame compare as At's default colour.
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (Near(At(x, y), color, tolerance)) return true;
  return false;
}

float Pixels::MeanBrightness(int x0, int y0, int w, int h) const {
  double sum = 0;
  int n = 0;
  // Clipping first keeps out-of-frame pixels from the mean; x0 = -10 with w = 30 averages columns
  // 0 to 19.
  for (int y = std::max(y0, 0); y < std::min(y0 + h, height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x0 + w, width); ++x) {
      const Color32 c = At(x, y);
      sum += (c.r + c.g + c.b) / 3.0;
      ++n;
    }
  return n ? static_cast<float>(sum / n) : 0;
}

OffscreenRender::OffscreenRender(engine::World& world, int width, int height) : world_(world) {
  device_ = engine::SdlRenderDevice::CreateOffscreen(width, height);
  if (!device_) {
    ADD_FAILURE() << "no offscreen software renderer";
    return;
  }
  module_ = world_.AddModule<engine::RenderModule>(device_.get());
  // The buffer is captured by value as a shared pointer, so the handler keeps it alive without
  // touching this object.
  module_->beforePresent.Add([last = last_](engine::RenderDevice& device) {
    *last = {};
    device.ReadPixels(last->rgba, last->width, last->height);
  });
}

OffscreenRender::~OffscreenRender() = default;

namespace {
void Save(const Pixels& p, const std::string& name) {
  if (name.empty() || p.width <= 0) return;
  engine::SaveImageFile(ArtifactPath(name), engine::ImageData{p.width, p.height, p.rgba});
}
}  // namespace

Pixels OffscreenRender::Capture(const std::string& artifactName, int frames, float dt) {
  // module_ stays null when no device could be made; the failure is already recorded, so an empty
  // picture is returned.
  if (!module_) return {};
  world_.StepFrames(frames, dt);
  Save(*last_, artifactName);
  return *last_;
}

Pixels OffscreenRender::Render(const std::string& artifactName) {
  if (!module_) return {};
  module_->RenderFrame(world_);
  Save(*last_, artifactName);
  return *last_;
}

void ResetRenderStatics() {
  engine::TextureCache::Reset();
  engine::SortingLayer::Reset();
  engine::Screen::Reset();
}

void ScreenshotTest::SetUp() {
  ResetRenderStatics();
  EngineTest::SetUp();
}

void ScreenshotTest::TearDown() {
  // The world goes first: its textures and module still point at the device.
  world.reset();
  screen.reset();
  EngineTest::TearDown();
  // Statics are reset again so nothing cached here reaches the next test, whatever fixture it
  // uses.
  ResetRenderStatics();
}

OffscreenRender& ScreenshotTest::UseScreen(int width, int height) {
  screen = std::make_unique<OffscreenRender>(*world, width, height);
  return *screen;
}

engine::Camera* ScreenshotTest::AddMainCamera(engine::Vector2 position, float orthographicSize,
                                              engine::Color background) {
  engine::GameObject* go = world->CreateObject("Main Camera");
  go->tag = "MainCamera";
  go->transform().SetPosition({position.x, position.y, -10});
  auto* camera = go->AddComponent<engine::Camera>();
  camera->orthographicSize = orthographicSize;
  camera->backgroundColor = background;
  return camera;
}

}  // namespace testsupport
