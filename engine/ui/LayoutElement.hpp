#pragma once
// Overrides the sizes a UI object reports to layout groups (negative: keep what the other
// components say), or takes it out of layout altogether.
#include "engine/ui/ILayoutElement.hpp"
#include "engine/ui/UiBehaviour.hpp"

namespace engine {

class LayoutElement : public UiBehaviour, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  float minWidthValue = -1, minHeightValue = -1;
  float preferredWidthValue = -1, preferredHeightValue = -1;
  float flexibleWidthValue = -1, flexibleHeightValue = -1;
  int priority = 1;

  float minWidth() const override { return minWidthValue; }
  float preferredWidth() const override { return preferredWidthValue; }
  float flexibleWidth() const override { return flexibleWidthValue; }
  float minHeight() const override { return minHeightValue; }
  float preferredHeight() const override { return preferredHeightValue; }
  float flexibleHeight() const override { return flexibleHeightValue; }
  int layoutPriority() const override { return priority; }

  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<LayoutElement>(*this); }
};

}  // namespace engine
