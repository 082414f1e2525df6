#pragma once
// Children in a row or a column with spacing. With childControl the group sets the children's
// sizes from their min/preferred/flexible sizes (space beyond the preferred total goes to flexible
// children); without it the children keep their sizes and are only placed. childForceExpand makes
// every child flexible, so spare space is shared.
#include "engine/ui/LayoutGroup.hpp"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  AxisTotals Totals(int axis) const override;
  void SetChildrenAlongAxis(int axis);

 private:
  void ChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
  bool vertical_;
};

}  // namespace engine
