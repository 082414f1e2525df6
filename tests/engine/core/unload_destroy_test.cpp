// A destroy step that destroys another object while a scene unload takes both.
#include <gtest/gtest.h>

#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

// Takes its companion with it, as a character takes its health bar.
class TakesCompanion : public engine::Component {
 public:
  engine::Ref<engine::GameObject> companion;

 protected:
  void OnDestroy() override {
    if (engine::GameObject* other = companion.Get()) world().Destroy(other);
  }
};

class UnloadDestroyTest : public testsupport::EngineTest {};

TEST_F(UnloadDestroyTest, AnObjectDestroyedByAnotherDuringAnUnloadIsRemovedOnce) {
  engine::SceneManager::Register("First", [](engine::World& w) {
    // The unload reaches the owner first, which queues the bar; then it takes the bar itself.
    engine::GameObject* owner = w.CreateObject("Owner");
    engine::GameObject* bar = w.CreateObject("Bar");
    owner->AddComponent<TakesCompanion>()->companion = bar;
  });
  engine::SceneManager::Register("Second", [](engine::World& w) { w.CreateObject("Next"); });
  ASSERT_TRUE(world->scenes().LoadSceneImmediate("First"));
  Step();
  engine::Ref<engine::GameObject> bar = world->Find("Bar");
  ASSERT_TRUE(bar);
  world->scenes().LoadScene("Second");
  Step(3);
  EXPECT_FALSE(bar);
  EXPECT_NE(world->Find("Next"), nullptr);
  EXPECT_EQ(world->Find("Owner"), nullptr);
}

}  // namespace
