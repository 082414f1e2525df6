/*
 * Makes the shared row-or-column layout a row: passing false has the horizontal pass share out the
 * width and the vertical pass fit children to the height.
 */
#pragma once
// Children side by side, left to right.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.hpp"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<HorizontalLayoutGroup>(*this); }
};

}  // namespace engine
