#pragma once
// Clips the object's children to its rectangle, for drawing and for pointer hits (scroll views).
// With showMaskGraphic off the object's own graphic is not drawn but still takes pointer hits.
#include "engine/ui/UiBehaviour.hpp"

namespace engine {

class Mask : public UiBehaviour {
 public:
  bool showMaskGraphic = true;
  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<Mask>(*this); }
};

}  // namespace engine
