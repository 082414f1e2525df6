#pragma once
// Sizes its own rectangle to what its content asks for (a text's preferred size, a layout group's
// total), keeping the anchors.
#include "engine/ui/ILayoutController.hpp"
#include "engine/ui/UiBehaviour.hpp"

namespace engine {

class ContentSizeFitter : public UiBehaviour, public ILayoutController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  bool ControlsSelf() const override { return true; }
  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<ContentSizeFitter>(*this); }

 private:
  void Fit(int axis);
};

}  // namespace engine
