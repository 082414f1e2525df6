#pragma once
// Clips the object's children to its rectangle (without needing a graphic of its own).
#include "engine/ui/UiBehaviour.hpp"

namespace engine {

class RectMask2D : public UiBehaviour {
 public:
  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<RectMask2D>(*this); }
};

}  // namespace engine
