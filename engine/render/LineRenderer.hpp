#pragma once
// A polyline with widths and colours blended from its start to its end (along its length).
// Points are world positions, or local to the object when useWorldSpace is off.
#include <vector>

#include "engine/render/Renderer.hpp"

namespace engine {

class LineRenderer : public Renderer {
 public:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  bool loop = false;  // joins the last point back to the first
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count);
  void SetPosition(int index, Vector3 position);  // out of range: logged and ignored
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& points) { positions = points; }
  void SetWidth(float width) { startWidth = endWidth = width; }
  void SetColor(Color color) { startColor = endColor = color; }

  void Draw(RenderContext& context) override;
  Rect Bounds() const override;

  // The points in world space, the first repeated at the end when looping.
  std::vector<Vector2> WorldPoints() const;
};

}  // namespace engine
