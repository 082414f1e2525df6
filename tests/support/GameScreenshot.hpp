#pragma once
// The real game started from its first scene in a throwaway user folder, drawn on a 1280x720
// offscreen screen: for screenshots of what a player sees in the hub and the battle.
#include <filesystem>
#include <string>

#include "engine/core/Math.hpp"
#include "tests/support/Screenshot.hpp"

namespace testsupport {

// Screen rectangle (pixels, origin top-left) of the picture inside a battle skill slot, on a screen
// of that size with the canvas at that scale.
engine::Rect SkillSlotRect(int slot, float canvasScale, int screenWidth, int screenHeight);

class GameScreenshotTest : public ScreenshotTest {
 protected:
  explicit GameScreenshotTest(std::string folderName) : folderName_(std::move(folderName)) {}
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path dir;

 private:
  std::string folderName_;
};

}  // namespace testsupport
