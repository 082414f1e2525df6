/*
 * Tests two helpers that live beside the scenes: a toast that shows a message for a set time, and
 * a runner that keeps coroutines going across scene changes. Both are reached through Instance and
 * must exist only once: a second toast manager destroys itself, while the runner is created on the
 * first request and again after it was destroyed. The tests move time by stepping the world and
 * count what happened.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Managers/NotificationManager.hpp"
#include "game/core/Utils/GlobalCoroutineRunner.hpp"
#include "tests/support/EngineTest.hpp"

using game::GlobalCoroutineRunner;
using game::NotificationManager;

namespace {

class ToastTest : public testsupport::EngineTest {
 protected:
  engine::GameObject* panel = nullptr;
  engine::Text* text = nullptr;
  // Assembled inactive so that activation finds the panel assigned; the manager then hides it
  // without needing a step. With complete false the text object exists but is not assigned.
  NotificationManager* Make(bool complete = true) {
    engine::GameObject* root = world->CreateObject("Toast");
    root->SetActive(false);
    panel = &engine::RectTransform::Create(*world, "Panel", &root->transform())->gameObject();
    text = engine::RectTransform::Create(*world, "Text", &panel->transform())->gameObject().AddComponent<engine::Text>();
    auto* toast = root->AddComponent<NotificationManager>();
    toast->notificationPanel = panel;
    if (complete) toast->notificationText = text;
    root->SetActive(true);
    return toast;
  }
};

TEST_F(ToastTest, ShowsForItsDurationAndASecondMessageRestartsTheTimer) {
  NotificationManager* toast = Make();
  EXPECT_FALSE(panel->activeSelf());
  toast->ShowNotification("A sword must be equipped to use a shield!");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(text->text, "A sword must be equipped to use a shield!");
  StepSeconds(2.0f);
  // Restarts the timer at 2.0 s with 1.5 s to run, so the toast ends at 3.5 s: still shown at 3.0
  // s, hidden at 3.6 s.
  toast->ShowNotification("No keys found in inventory!", 1.5f);
  EXPECT_EQ(text->text, "No keys found in inventory!");
  StepSeconds(1.0f);  // past the first message's 2.5 s
  EXPECT_TRUE(panel->activeSelf());
  StepSeconds(0.6f);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ToastTest, WithoutTextNothingHappens) {
  NotificationManager* toast = Make(false);
  toast->ShowNotification("Not enough gold to unlock tank! Need 100");
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ToastTest, SecondControllerDestroysItself) {
  NotificationManager* first = Make();
  engine::GameObject* second = world->CreateObject("Toast2");
  second->AddComponent<NotificationManager>();
  engine::Ref<engine::GameObject> ref = second;
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(NotificationManager::Instance(), first);
}

class RoutineRunnerTest : public testsupport::EngineTest {};

TEST_F(RoutineRunnerTest, OneRunnerAndItsRoutinesOutliveTheScene) {
  engine::SceneManager::Register("A", [](engine::World& w) { w.CreateObject("Thing"); });
  engine::SceneManager::Register("B", [](engine::World&) {});
  world->scenes().LoadSceneImmediate("A");
  size_t before = world->ObjectCount();
  GlobalCoroutineRunner* runner = GlobalCoroutineRunner::Instance();
  EXPECT_EQ(GlobalCoroutineRunner::Instance(), runner);
  // Two calls to Instance add exactly one object.
  EXPECT_EQ(world->ObjectCount(), before + 1);
  EXPECT_EQ(runner->gameObject().name, "GlobalCoroutineRunner");

  int ticks = 0;
  // The counter is passed as a parameter because a coroutine copies its parameters into its frame,
  // whereas a lambda's captures stay in the lambda object and can be gone when the routine
  // resumes.
  auto counting = [](int* n) -> engine::Routine {
    for (;;) {
      ++*n;
      co_await engine::NextFrame{};
    }
  };
  engine::RoutineHandle handle = runner->Run(counting(&ticks));
  world->scenes().LoadSceneImmediate("B");
  Step(3);
  // Run executes the routine up to its first wait, which gives 1, and the three steps add 3.
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(GlobalCoroutineRunner::Instance(), runner);

  runner->Stop(engine::RoutineHandle{});  // no handle: nothing happens
  Step();
  EXPECT_EQ(ticks, 5);
  runner->Stop(handle);
  Step();
  EXPECT_EQ(ticks, 5);

  runner->Run(counting(&ticks));
  runner->Run(counting(&ticks));
  runner->StopAllGlobalCoroutines();
  Step();
  // Each Run ticks once at once, 5 to 7; both are stopped before the step, so it adds nothing.
  EXPECT_EQ(ticks, 7);
}

TEST_F(RoutineRunnerTest, DestroyedRunnerIsMadeAgain) {
  GlobalCoroutineRunner* runner = GlobalCoroutineRunner::Instance();
  world->Destroy(&runner->gameObject());
  // The step completes the destruction before Instance is asked again.
  Step();
  GlobalCoroutineRunner* again = GlobalCoroutineRunner::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(world->FindAll<GlobalCoroutineRunner>().size(), 1u);
}

}  // namespace
