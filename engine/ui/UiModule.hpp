#pragma once
// Lays out and draws the UI: after the late frame steps it runs every canvas's layout controllers
// (so the next frame's pointer hits see the new rectangles), and it draws every canvas over the
// world through the render module's overlays, in the walk order of CanvasWalk.
#include "engine/core/World.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

class UiModule : public WorldModule {
 public:
  static constexpr int kOverlayOrder = 1000;  // above floating texts

  ~UiModule() override;
  int Priority() const override { return 700; }
  void OnLateFrame(World& world) override;
  void OnRender(World& world) override;

  // Lays out and draws every canvas of `world` now.
  void Draw(World& world, RenderDevice& device);

  // Adds the input, event system, UI and floating-text modules to a world (each once); the UI is
  // drawn through the world's RenderModule as soon as it has one.
  static UiModule* Install(World& world);

 private:
  World* world_ = nullptr;
  int overlay_ = 0;
  bool hooked_ = false;
};

}  // namespace engine
