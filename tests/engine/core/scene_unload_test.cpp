// IsUnloadingScene tells a destroy step whether its object goes with its scene (a load, a world
// torn down) or by play.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/SceneManager.hpp"
#include "engine/core/SceneUnload.hpp"
#include "engine/core/World.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

// Records what IsUnloadingScene returns at the moment of destruction. The list is shared with the
// fixture because the last probe is destroyed together with the world, and the result is read
// after that.
class UnloadProbe : public engine::Component {
 public:
  std::shared_ptr<std::vector<bool>> seen;

 protected:
  void OnDestroy() override { seen->push_back(engine::IsUnloadingScene()); }
};

class SceneUnloadTest : public testsupport::EngineTest {
 protected:
  std::shared_ptr<std::vector<bool>> seen = std::make_shared<std::vector<bool>>();
  engine::GameObject* Probe() {
    engine::GameObject* go = world->CreateObject("Probe");
    go->AddComponent<UnloadProbe>()->seen = seen;
    return go;
  }
};

// The first two probes are removed by play, one without delay and one after 0.5 s, which the 40
// steps cover. The third goes with the load of Next, giving false, false, true.
TEST_F(SceneUnloadTest, OnlyTheSceneGoingAwayCounts) {
  engine::SceneManager::Register("Next", [](engine::World&) {});
  world->Destroy(Probe());
  world->Destroy(Probe(), 0.5f);
  Step(40);
  Probe();
  world->scenes().LoadScene("Next");
  Step();
  EXPECT_EQ(*seen, (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(engine::IsUnloadingScene());

  Probe();
  world.reset();
  EXPECT_EQ(seen->back(), true) << "a world torn down takes its objects as an unload";
  EXPECT_FALSE(engine::IsUnloadingScene());
}

}  // namespace
