/*
 * Answers static time calls from the state of the current world, looked up anew on each call.
 */
#include "engine/core/Time.hpp"

#include "engine/core/World.hpp"

namespace engine {

namespace {
TimeState& T() {
  // Without a world, reads and writes go to this one shared state, so a set scale is kept there.
  static TimeState none;
  World* w = World::Current();
  return w ? w->time() : none;
}
}  // namespace

// Inside a fixed step callers get the fixed length, so the same movement code works in both kinds
// of step.
float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
float Time::time() { return static_cast<float>(T().time); }
double Time::timeAsDouble() { return T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
uint64_t Time::frameCount() { return T().frameCount; }
int Time::targetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }

}  // namespace engine
