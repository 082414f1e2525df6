/*
 * Checks that scenes load by name, at once or over several frames, and what a load leaves in
 * place. SetUp registers two small scenes whose object names show which of them is present in the
 * world.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "tests/support/EngineTest.hpp"

using namespace engine;

namespace {

struct Marker : Component {};

class SceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::Register("Hub", [](World& w) { w.CreateObject("HubThing")->AddComponent<Marker>(); });
    SceneManager::Register("Battle", [](World& w) { w.CreateObject("BattleThing"); });
  }
};

// While activation is held back, progress stops at 0.9 and the old scene stays active with its
// objects. Once allowed, a single frame finishes the switch. The handler is added after Hub has
// loaded, so it records only Battle.
TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  world->scenes().LoadSceneImmediate("Hub");
  std::vector<std::string> loaded;
  world->scenes().sceneLoaded.Add([&](const std::string& n) { loaded.push_back(n); });

  auto op = world->scenes().LoadSceneAsync("Battle");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  float last = -1;
  for (int i = 0; i < 10; ++i) {
    Step();
    EXPECT_GE(op->progress, last);
    last = op->progress;
  }
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(world->Find("HubThing"), nullptr);
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Hub");

  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Battle");
  EXPECT_EQ(world->Find("HubThing"), nullptr);
  EXPECT_NE(world->Find("BattleThing"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Battle"}));
}

// Marking the child must keep the whole tree, so the handle watched is the root's. The second load
// shows that the mark is not used up by the first, and the Marker count of 0 shows that Hub's own
// object did go.
TEST_F(SceneTest, PersistentObjectsSurviveLoads) {
  GameObject* manager = world->CreateObject("Manager");
  GameObject* child = world->CreateObject("Child", &manager->transform());
  world->DontDestroyOnLoad(child);  // marks the root
  Ref<GameObject> hm = manager;
  world->scenes().LoadScene("Hub");
  Step();
  EXPECT_TRUE(hm);
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Hub");
  world->scenes().LoadScene("Battle");
  Step();
  EXPECT_TRUE(hm);
  EXPECT_EQ(world->FindAll<Marker>().size(), 0u);
}

TEST_F(SceneTest, UnknownSceneGivesNoOperation) {
  LogCapture logs;
  EXPECT_EQ(world->scenes().LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_TRUE(logs.Contains("Nowhere", LogLevel::Error));
}

}  // namespace
