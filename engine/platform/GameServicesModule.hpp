#pragma once
// Delivers the game-services client's results on the main thread, once per frame, before the
// frame's steps run.
#include "engine/core/World.hpp"
#include "engine/platform/GameServices.hpp"

namespace engine {

class GameServicesModule : public WorldModule {
 public:
  int Priority() const override { return -50; }
  void OnBeginFrame(World&) override { GameServices::Instance().Pump(); }
};

}  // namespace engine
