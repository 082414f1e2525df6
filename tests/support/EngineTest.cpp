#include "tests/support/EngineTest.hpp"

#include <cmath>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Templates.hpp"

namespace testsupport {

void ResetStatics() {
  engine::Log::Reset();
  engine::SceneManager::ResetRegistry();
  engine::Templates::Reset();
  engine::DataAssets::Reset();
  engine::AssetPaths::Reset();
}

void EngineTest::SetUp() {
  ResetStatics();
  world = std::make_unique<engine::World>();
}

void EngineTest::TearDown() {
  world.reset();
  ResetStatics();
}

void EngineTest::StepSeconds(float seconds, float dt) {
  int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
  Step(frames, dt);
}

}  // namespace testsupport
