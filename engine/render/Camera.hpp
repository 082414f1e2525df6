#pragma once
// An orthographic camera: it looks along -z at its object's x/y (rotation is ignored), shows
// `orthographicSize` world units above and below its centre, and draws the renderers whose object
// layer is in its culling mask.
//
// Coordinate spaces:
//  - screen: pixels of the camera's target (the window, or its target texture), origin at the
//    TOP-left, y down, the same as Input's pointer positions;
//  - viewport: (0, 0) at the bottom-left of the view, (1, 1) at the top-right;
//  - the z of a screen or viewport point is the distance along the view (world z - camera z).
//
// A camera with a target texture draws into it every frame while enabled; Render() draws it once,
// right away, enabled or not (the character preview does that).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/RenderTexture.hpp"

namespace engine {

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize = 5;
  Color backgroundColor{0.07f, 0.07f, 0.09f, 1};
  bool clearBackground = true;
  uint32_t cullingMask = 0xFFFFFFFFu;
  // Cameras of the same kind draw in increasing depth.
  float depth = 0;
  std::shared_ptr<RenderTexture> targetTexture;

  // The first enabled, active camera tagged "MainCamera" of the current world, in creation order.
  static Camera* main();
  // Every enabled camera on an active object, of every world, in creation order.
  static const std::vector<Camera*>& All();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // The size actually used: with pixel-perfect drawing on, a window camera's pixels per unit is
  // rounded to a whole multiple of 16 at the screen height.
  float EffectiveOrthographicSize() const;
  // The mapping from world units to the target's pixels (device left empty).
  RenderContext Context() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;

  // Draws now into the target texture (or the window); needs a RenderModule in the world.
  void Render();

  // Pixels per unit rounded to a whole multiple of `unit` (at least one unit) for `height` pixels.
  static float PixelPerfectOrthographicSize(float orthographicSize, int height, int unit = 16);

 protected:
  // Subclasses that replace these must call them: they keep the list of cameras.
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t sequence_;  // creation order
};

}  // namespace engine
