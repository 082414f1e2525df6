/*
 * Starts the real game for a picture test: it points user data and preferences at a fresh folder,
 * registers content, loads the first scene, runs half a second and then attaches the screen.
 * Teardown destroys the world before that folder is deleted. SkillSlotRect turns skill layout
 * positions into pixels.
 */
#include "tests/support/GameScreenshot.hpp"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/FakeGameServices.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/UserData.hpp"
#include "engine/ui/UiModule.hpp"
#include "game/characters/UI/SkillButtonsLayout.hpp"
#include "game/content/Content.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "tests/support/TestPaths.hpp"

namespace testsupport {

engine::Rect SkillSlotRect(int slot, float canvasScale, int screenWidth, int screenHeight) {
  const engine::Vector2 centre = game::SkillButtonsLayout::SlotCentre(slot);
  // Slot centres count from the bottom-right corner with y up: (-100, 80) at scale 1 on 1280x720
  // lands at pixel (1180, 640).
  const float cx = static_cast<float>(screenWidth) + centre.x * canvasScale;
  const float cy = static_cast<float>(screenHeight) - centre.y * canvasScale;
  const float half = (game::SkillButtonsLayout::SkillSize / 2 - 14) * canvasScale;
  return engine::Rect{cx - half, cy - half, 2 * half, 2 * half};
}

void GameScreenshotTest::SetUp() {
  ScreenshotTest::SetUp();
  dir = MakeTempDir(folderName_);
  engine::UserData::SetFolder(dir);
  engine::PreferencesStore::Open(dir / "preferences.json");
  game::EncryptionHelper::Configure("0123456789abcdef0123456789ABCDEF", "fedcba9876543210");
  engine::GameServices::SetInstance(std::make_unique<engine::FakeGameServices>());
  game::RegisterContent();
  ASSERT_TRUE(world->scenes().LoadSceneImmediate(game::kFirstScene));
  // No screen is attached yet, so these steps are not captured.
  StepSeconds(0.5f);
  UseScreen(1280, 720);
  engine::UiModule::Install(*world);
}

void GameScreenshotTest::TearDown() {
  ScreenshotTest::TearDown();
  std::filesystem::remove_all(dir);
}

}  // namespace testsupport
