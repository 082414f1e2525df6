#include "tests/support/EngineTest.hpp"

#include <cmath>

#include "engine/core/StaticState.hpp"
#include "game/content/GameInfo.hpp"

namespace testsupport {

void ResetStatics() {
  engine::StaticState::ResetAll();
  // The engine's resets forget the game's layer and product names; the game gives them again.
  game::RegisterGameNames();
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
