#pragma once
// Applies the input that arrived since the last frame before anything else runs in the frame.
#include "engine/core/World.hpp"

namespace engine {

class InputModule : public WorldModule {
 public:
  static constexpr int kPriority = -1000;
  int Priority() const override { return kPriority; }
  void OnBeginFrame(World& world) override;
};

}  // namespace engine
