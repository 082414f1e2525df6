// The "first instance wins" rule every run-long manager and window follows.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

using game::InstanceLife;

// A minimal manager that claims the shared place when it wakes and gives it up when destroyed. The
// statics choose the claim rule, so they must be set before a copy is created.
class Manager : public engine::Component {
 public:
  static inline game::FirstInstance<Manager> instance_;
  static inline InstanceLife life = InstanceLife::Run;
  static inline bool yieldOnly = false;  // ClaimIfFree: a later copy stays, not the instance
  bool claimed = false;

 protected:
  void Awake() override { claimed = yieldOnly ? instance_.ClaimIfFree(*this) : instance_.Claim(*this, life); }
  void OnDestroy() override { instance_.Release(*this); }
};

class FirstInstanceTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The holder is static and outlives each world, so it is emptied before the new world makes
    // its first copy.
    Manager::instance_.Reset();
    engine::SceneManager::Register("A", [](engine::World&) {});
    engine::SceneManager::Register("B", [](engine::World&) {});
    world->scenes().LoadSceneImmediate("A");
  }
  void TearDown() override {
    // The world goes first, because destroying its managers calls Release on the holder; only then
    // is the holder reset.
    EngineTest::TearDown();
    Manager::instance_.Reset();
    Manager::life = InstanceLife::Run;
    Manager::yieldOnly = false;
  }
  Manager* Make(const char* name) { return world->CreateObject(name)->AddComponent<Manager>(); }
};

TEST_F(FirstInstanceTest, TheFirstCopyWinsAndALaterOneRemovesItsObject) {
  for (InstanceLife life : {InstanceLife::Run, InstanceLife::Scene}) {
    SCOPED_TRACE(life == InstanceLife::Run ? "run-long" : "scene");
    // gtest sets up the fixture once for the whole test body, so the loop renews it by hand to
    // give each life a fresh world. The life is set afterwards, since TearDown puts it back to
    // Run.
    TearDown();
    SetUp();
    Manager::life = life;
    Manager* first = Make("First");
    Manager* second = Make("Second");
    EXPECT_TRUE(first->claimed);
    EXPECT_FALSE(second->claimed);
    // The losing copy's object is gone only after a step, so the lookup by name has to come after
    // this one.
    Step();
    EXPECT_EQ(world->Find("Second"), nullptr);
    EXPECT_EQ(Manager::instance_.Get(), first);
    // A run-long claim also makes the object persistent, which is what carries it through the load
    // of scene B.
    EXPECT_EQ(first->gameObject().persistent(), life == InstanceLife::Run);

    world->scenes().LoadSceneImmediate("B");
    Step();
    EXPECT_EQ(static_cast<bool>(Manager::instance_), life == InstanceLife::Run) << "a scene's instance goes with it";
    if (life == InstanceLife::Run) {
      world->Destroy(&first->gameObject());
      Step();
      EXPECT_FALSE(Manager::instance_);
      EXPECT_TRUE(Make("Third")->claimed) << "the place is free again";
    }
  }
}

TEST_F(FirstInstanceTest, AYieldingCopyStaysButIsNotTheInstanceAndItsRemovalKeepsTheFirst) {
  Manager::yieldOnly = true;
  Manager* first = Make("First");
  Manager* second = Make("Second");
  EXPECT_TRUE(first->claimed);
  EXPECT_FALSE(second->claimed);
  EXPECT_FALSE(first->gameObject().persistent());
  world->Destroy(&second->gameObject());
  Step();
  // The second copy calls Release as well when it is destroyed; the holder must ignore that,
  // because the copy never held the place.
  EXPECT_EQ(Manager::instance_.Get(), first);
}

int resets = 0;
void CountReset() { ++resets; }
// Constructing this object registers CountReset, which happens during static initialization,
// before any test runs.
const engine::StaticState countsResets{&CountReset};

TEST(StaticStateTest, EveryRegisteredResetRunsOnEachResetAll) {
  // The counter starts from zero here because a ResetAll made elsewhere in the same run would have
  // raised it already.
  resets = 0;
  engine::StaticState::ResetAll();
  engine::StaticState::ResetAll();
  EXPECT_EQ(resets, 2);
}

}  // namespace
