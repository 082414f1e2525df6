#pragma once
// Frame time of the current world.
#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0;          // scaled
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;      // real seconds since start (sum of unscaled frame times)
  double realtimeSinceStartup = 0;
  float fixedDeltaTime = 0.02f; // 50 physics steps per second of scaled time
  float maximumDeltaTime = 1.0f / 3.0f;
  uint64_t frameCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};

// Static access to the current world's time, as game code reads it everywhere.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedDeltaTime();
  static uint64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine
