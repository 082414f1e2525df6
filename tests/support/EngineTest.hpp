#pragma once
// Fixture for headless engine and game tests: a fresh world per test, every static reset before
// and after, fixed-length frames.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.hpp"

namespace testsupport {

// Puts every class with static state back to its start (registries, stores, caches, seeds): each
// such class registers its reset (engine::StaticState).
void ResetStatics();

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Steps `frames` frames of `dt` seconds each.
  void Step(int frames = 1, float dt = 1.0f / 60.0f) { world->StepFrames(frames, dt); }
  // Steps frames until `seconds` of real time have passed.
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

  std::unique_ptr<engine::World> world;
};

}  // namespace testsupport
