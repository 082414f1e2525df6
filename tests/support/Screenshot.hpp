#pragma once
// Screenshot tests: a world drawn by the real software renderer into an offscreen picture of a
// chosen size. Build the scene, Capture(), check pixels, and look at the PNG left in the artefacts.
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/render/Color32.hpp"
#include "engine/render/RenderModule.hpp"
#include "tests/support/EngineTest.hpp"

namespace testsupport {

// A captured frame; At() takes screen pixels (origin top-left, y down).
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  engine::Color32 At(int x, int y) const;
  bool IsBlank() const;  // every pixel the same
  int CountNear(engine::Color32 color, int tolerance = 8) const;
  // Some pixel within the rectangle is near `color`.
  bool AnyNear(int x, int y, int w, int h, engine::Color32 color, int tolerance = 8) const;
  // Mean of (r + g + b) / 3 over the rectangle (clipped to the frame); 0 for an empty one.
  float MeanBrightness(int x, int y, int w, int h) const;
};

bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 8);

// Puts the render statics (texture cache, sorting layers, screen size) back to their start.
void ResetRenderStatics();

// Attaches a RenderModule on an offscreen software device to `world`. The world must go first.
class OffscreenRender {
 public:
  OffscreenRender(engine::World& world, int width, int height);
  ~OffscreenRender();

  engine::RenderModule& module() { return *module_; }
  engine::SdlRenderDevice& device() { return *device_; }
  // Steps `frames` frames and returns the last one, also written to ArtifactPath(artifactName)
  // when a name is given.
  Pixels Capture(const std::string& artifactName = {}, int frames = 1, float dt = 1.0f / 60.0f);
  // The frame drawn by the last step or Render() (no stepping).
  Pixels Last() const { return *last_; }
  // Draws a frame without stepping the world.
  Pixels Render(const std::string& artifactName = {});

 private:
  engine::World& world_;
  std::unique_ptr<engine::SdlRenderDevice> device_;
  engine::RenderModule* module_ = nullptr;
  // Shared with the module's handler, which may outlive this helper.
  std::shared_ptr<Pixels> last_ = std::make_shared<Pixels>();
};

// EngineTest with an offscreen screen; call UseScreen(width, height) first.
class ScreenshotTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  OffscreenRender& UseScreen(int width, int height);
  // A camera tagged "MainCamera" at (x, y) showing `orthographicSize` units above and below.
  engine::Camera* AddMainCamera(engine::Vector2 position, float orthographicSize,
                                engine::Color background = engine::Color::Black());

  std::unique_ptr<OffscreenRender> screen;
};

}  // namespace testsupport
