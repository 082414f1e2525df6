#pragma once
// Draws the world once per frame (step 8): every camera with a target texture first, then the
// window cameras with the main camera last, then the overlays (UI canvases, floating text), then
// presents. Each camera draws the active, enabled renderers whose object layer is in its culling
// mask and whose bounds meet its view, sorted by sorting layer, then sorting order, then depth
// (higher z is further back, drawn first), then creation order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

class Camera;
class Renderer;

class RenderModule : public WorldModule {
 public:
  // The device is not owned (the platform or the test keeps it).
  explicit RenderModule(RenderDevice* device);
  explicit RenderModule(std::unique_ptr<RenderDevice> device);
  ~RenderModule() override;

  int Priority() const override { return 800; }
  void OnRender(World& world) override;

  RenderDevice* device() const { return device_; }

  // Round the window camera's pixels per unit to a whole multiple of 16 at the window height and
  // place sprites on whole pixels.
  bool pixelPerfect = false;
  // Off for tests that read the frame after stepping.
  bool presentEachFrame = true;
  // Cleared to this when no window camera draws.
  Color emptyColor = Color::Black();

  // Drawn on the window after every camera, lowest order first (ties in the order added).
  using OverlayToken = int;
  OverlayToken AddOverlay(int order, std::function<void(RenderDevice&)> draw);
  void RemoveOverlay(OverlayToken token);
  size_t OverlayCount() const { return overlays_.size(); }

  // Raised after drawing and before presenting: the last moment the frame can be read.
  Event<RenderDevice&> beforePresent;
  // Saves the next frame as a PNG (before it is presented).
  void RequestScreenshot(std::string path);
  // Requested screenshots that could not be saved, since the module was made.
  int failedScreenshots() const { return failedScreenshots_; }

  // Draws one camera now into its target (Camera::Render).
  void RenderCamera(World& world, Camera& camera);
  // Draws a whole frame without stepping the world (the app's final screenshot).
  void RenderFrame(World& world) { OnRender(world); }

  struct FrameStats {
    int cameras = 0;
    int drawn = 0;   // renderer draws, over all cameras
    int culled = 0;  // skipped as out of view or masked
  };
  const FrameStats& lastFrame() const { return stats_; }

 private:
  struct Overlay {
    OverlayToken token;
    int order;
    std::function<void(RenderDevice&)> draw;
  };
  struct Entry {
    Renderer* renderer;
    int layer;
    int order;
    float z;
    size_t index;
  };
  void Gather(World& world);
  void DrawCamera(Camera& camera, bool toWindow);

  RenderDevice* device_ = nullptr;
  std::unique_ptr<RenderDevice> owned_;
  std::vector<Overlay> overlays_;
  OverlayToken nextToken_ = 1;
  std::vector<Entry> entries_;  // every drawable renderer this frame, sorted
  std::vector<std::string> screenshotPaths_;
  int failedScreenshots_ = 0;
  FrameStats stats_;
};

}  // namespace engine
