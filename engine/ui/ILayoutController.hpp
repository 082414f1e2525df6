#pragma once
// A component that sizes or places rectangles during a layout rebuild: widths first for the whole
// tree, then heights (heights may depend on widths, as wrapped text does).
namespace engine {

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // Controllers of their own rectangle (a size fitter) run before those of their children's.
  virtual bool ControlsSelf() const { return false; }
};

}  // namespace engine
