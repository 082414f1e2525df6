/*
 * Checks how coroutines started on a component or on the world are resumed by frames, scaled time,
 * real time and other routines, and how they end: by finishing, being stopped, losing their host
 * or throwing. The routine functions report progress through pointers they are given, and a Guard
 * in a coroutine's frame shows when that frame is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "tests/support/EngineTest.hpp"

using namespace engine;

namespace {

struct Host : Component {};

// Sets a flag when destroyed: the routine's cleanup.
struct Guard {
  bool* flag;
  ~Guard() { *flag = true; }
};

class RoutineTest : public testsupport::EngineTest {
 protected:
  Host* host = nullptr;
  // Routines still waiting at the end of a test are cleaned up when the world goes, so what their
  // cleanup writes must outlive the test body.
  std::vector<std::string> log;
  bool childCleaned = false, parentCleaned = false, cleanedA = false, cleanedB = false;
  void SetUp() override {
    EngineTest::SetUp();
    host = world->CreateObject("host")->AddComponent<Host>();
  }
};

// Never ends by itself. It counts once when started and once for each frame after that, so three
// frames give 4.
Routine Counter(int* steps) {
  for (;;) {
    ++*steps;
    co_await NextFrame{};
  }
}

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrame) {
  int steps = 0;
  host->StartRoutine(Counter(&steps));
  EXPECT_EQ(steps, 1);
  Step(3);
  EXPECT_EQ(steps, 4);
}

Routine Timed(std::vector<std::string>* log) {
  co_await WaitSeconds{1.0f};
  log->push_back("scaled");
  co_await WaitRealSeconds{1.0f};
  log->push_back("real");
}

// The real-time wait begins only when the scaled one has ended, somewhere before the 1.1 s mark,
// so the last 1.1 s cover it in full even though scaled time stands still.
TEST_F(RoutineTest, ScaledAndRealTimeWaits) {
  host->StartRoutine(Timed(&log));
  StepSeconds(0.9f);
  EXPECT_TRUE(log.empty());
  StepSeconds(0.2f);
  EXPECT_EQ(log, (std::vector<std::string>{"scaled"}));
  Time::SetTimeScale(0);  // a paused game still counts real time
  StepSeconds(1.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"scaled", "real"}));
}

TEST_F(RoutineTest, ScaledWaitHoldsWhileTimeIsStopped) {
  Time::SetTimeScale(0);
  host->StartRoutine(Timed(&log));
  StepSeconds(5);
  EXPECT_TRUE(log.empty());
}

Routine Child(std::vector<std::string>* log, bool* cleaned) {
  Guard g{cleaned};
  log->push_back("child-start");
  co_await WaitSeconds{0.5f};
  log->push_back("child-end");
}

// After its child ends it waits on a condition that is never true, so it stays alive until it is
// stopped or its host goes. That lets a test tell the child's cleanup from the parent's.
Routine Parent(std::vector<std::string>* log, bool* childCleaned, bool* parentCleaned) {
  Guard g{parentCleaned};
  co_await Child(log, childCleaned);
  log->push_back("parent-after");
  co_await WaitUntil{[] { return false; }};
}

// The child starts as part of its parent and runs to its first wait, so "child-start" is logged
// before StartRoutine returns. When its 0.5 s are over, the parent carries on without a further
// step from the test.
TEST_F(RoutineTest, NestedRoutineRunsToItsEnd) {
  host->StartRoutine(Parent(&log, &childCleaned, &parentCleaned));
  EXPECT_EQ(log, (std::vector<std::string>{"child-start"}));
  StepSeconds(0.6f);
  EXPECT_EQ(log, (std::vector<std::string>{"child-start", "child-end", "parent-after"}));
  EXPECT_TRUE(childCleaned);
  EXPECT_FALSE(parentCleaned);
}

// The parent is suspended inside the child when it is stopped, so two frames have to be destroyed.
// StopRoutine does this before it returns, as no frame is stepped here.
TEST_F(RoutineTest, StoppingRunsCleanupOfEveryFrame) {
  RoutineHandle h = host->StartRoutine(Parent(&log, &childCleaned, &parentCleaned));
  EXPECT_TRUE(h.IsRunning());
  host->StopRoutine(h);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(childCleaned);
  EXPECT_TRUE(parentCleaned);
}

// Deactivating stops the routine within SetActive, without a frame, while after Destroy the test
// steps once before it checks. The host is activated again in between because an inactive one
// refuses to start routines.
TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostStopsItsRoutines) {
  RoutineHandle a = host->StartRoutine(Parent(&log, &cleanedA, &cleanedA));
  host->gameObject().SetActive(false);
  EXPECT_TRUE(cleanedA);
  EXPECT_FALSE(a.IsRunning());
  host->gameObject().SetActive(true);

  RoutineHandle b = host->StartRoutine(Parent(&log, &cleanedB, &cleanedB));
  world->Destroy(&host->gameObject());
  Step();
  EXPECT_TRUE(cleanedB);
  EXPECT_FALSE(b.IsRunning());
}

TEST_F(RoutineTest, InactiveHostRefusesToStart) {
  LogCapture logs;
  host->gameObject().SetActive(false);
  int steps = 0;
  RoutineHandle h = host->StartRoutine(Counter(&steps));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(steps, 0);
}

// Takes its own handle by pointer because the caller's handle is assigned only when StartRoutine
// returns, after the first part has already run. The wait for the next frame before StopRoutine
// makes sure the handle has been set.
Routine StopsItself(Host* host, RoutineHandle* self, bool* cleaned, int* after) {
  Guard g{cleaned};
  co_await NextFrame{};
  host->StopRoutine(*self);  // takes effect when it next suspends
  ++*after;
  co_await NextFrame{};
  ++*after;
}

TEST_F(RoutineTest, RoutineMayStopItself) {
  bool cleaned = false;
  int after = 0;
  RoutineHandle h;
  h = host->StartRoutine(StopsItself(host, &h, &cleaned, &after));
  Step(3);
  EXPECT_TRUE(cleaned);
  EXPECT_EQ(after, 1);
}

Routine WaitsFor(RoutineHandle other, bool* done) {
  co_await WaitRoutine{other};
  *done = true;
}

// The child waits 0.5 s, so its waiter is still held at 0.3 s and has finished by 0.7 s.
TEST_F(RoutineTest, WaitForAnotherRoutine) {
  bool done = false;
  RoutineHandle child = host->StartRoutine(Child(&log, &childCleaned));
  world->StartRoutine(WaitsFor(child, &done));
  StepSeconds(0.3f);
  EXPECT_FALSE(done);
  StepSeconds(0.4f);
  EXPECT_TRUE(done);
}

Routine Throws() {
  co_await NextFrame{};
  throw std::runtime_error("routine broke");
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
  LogCapture logs;
  RoutineHandle h = host->StartRoutine(Throws());
  Step(2);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(logs.Contains("routine broke", LogLevel::Error));
}

TEST_F(RoutineTest, WorldRoutinesOutliveSceneObjects) {
  int steps = 0;
  world->StartRoutine(Counter(&steps));
  world->DestroySceneObjects();
  Step(2);
  EXPECT_EQ(steps, 3);
}

}  // namespace
