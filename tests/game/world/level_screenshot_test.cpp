// What a generated level looks like: a Medium level of every biome seen whole from above, and the
// start of one up close. Look at the PNGs in the test artefacts.
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "tests/game/world/LevelFixture.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

class LevelScreenshotTest : public testsupport::ScreenshotTest, public LevelScene {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    BeginScene(*world);
  }
  void TearDown() override {
    ScreenshotTest::TearDown();
    EndScene();
  }
};

constexpr engine::Color32 kPlaceholder{255, 0, 255};

TEST_F(LevelScreenshotTest, AMediumLevelOfEveryBiomeFromAbove) {
  UseScreen(720, 720);
  engine::Camera* camera = AddMainCamera({50, 50}, 45);  // 90 x 90 cells, 8 pixels a cell
  uint32_t seed = 40;
  for (const char* biome : {"Forest", "Desert", "Snow", "Cave"}) {
    Generate({.locationLevel = 4, .seed = ++seed, .biome = biome});
    ASSERT_EQ(generator->currentBiome->biomeName, biome);
    // Framed on the cave (the random walk fills only part of the 100 x 100 map).
    engine::CellBounds floor = generator->groundTilemap->cellBounds();
    const engine::Vector3 centre = generator->groundTilemap->CellToWorld(
        {floor.min.x + floor.size.x / 2, floor.min.y + floor.size.y / 2});
    camera->transform().SetPosition({centre.x, centre.y, -10});
    testsupport::Pixels p = screen->Capture(std::string("level_medium_") + biome + ".png");
    EXPECT_FALSE(p.IsBlank()) << biome;
    EXPECT_EQ(p.CountNear(kPlaceholder, 0), 0) << biome << ": every tile found its picture";
    for (auto* chest : Chests()) world->DestroyImmediate(&chest->gameObject());
    world->DestroyImmediate(&generator->gameObject());
    world->DestroyImmediate(world->Find(game::BattleLevelSetup::GridName));
  }
}

TEST_F(LevelScreenshotTest, TheStartOfALevelUpClose) {
  UseScreen(640, 400);
  Generate({.locationLevel = 4, .seed = 7, .biome = "Forest"});
  AddMainCamera({generator->PlayerSpawnPoint.x, generator->PlayerSpawnPoint.y + 8}, 12.5f);  // 16 pixels a cell
  testsupport::Pixels p = screen->Capture("level_start_closeup.png");
  EXPECT_FALSE(p.IsBlank());
  EXPECT_EQ(p.CountNear(kPlaceholder, 0), 0);
}

}  // namespace
