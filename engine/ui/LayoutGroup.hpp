#pragma once
// Base of layout groups: places the active child rectangles (those not ignoring layout) inside the
// padded rectangle of its object, and reports the size the children need to the group's own parent.
// Placed children get their anchors set to the top-left corner.
#include <vector>

#include "engine/ui/ILayoutController.hpp"
#include "engine/ui/ILayoutElement.hpp"
#include "engine/ui/TextAnchor.hpp"
#include "engine/ui/UiBehaviour.hpp"

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class LayoutGroup : public UiBehaviour, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  float minWidth() const override { return Totals(0).min; }
  float preferredWidth() const override { return Totals(0).preferred; }
  float flexibleWidth() const override { return Totals(0).flexible; }
  float minHeight() const override { return Totals(1).min; }
  float preferredHeight() const override { return Totals(1).preferred; }
  float flexibleHeight() const override { return Totals(1).flexible; }

  std::vector<RectTransform*> rectChildren() const;

 protected:
  struct AxisTotals {
    float min = 0, preferred = 0, flexible = 0;
  };
  virtual AxisTotals Totals(int axis) const = 0;

  float AlignmentOnAxis(int axis) const;
  // Offset from the start edge that places `requiredSpaceWithoutPadding` by the child alignment.
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Places a child along one axis: `pos` from the group's left or top edge, with or without a size.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  Vector2 OwnSize() const;
};

}  // namespace engine
