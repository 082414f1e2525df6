/*
 * Passes axis 0 for the horizontal layout step and axis 1 for the vertical one to the shared base
 * class, which does the placing.
 */
#pragma once
// Children stacked top to bottom.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.hpp"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<VerticalLayoutGroup>(*this); }
};

}  // namespace engine
