// A huge stored expedition record reaches the expedition panel as the level cap.
#include <gtest/gtest.h>

#include "game/core/GPSLoader/StoredNumbers.hpp"
#include "game/core/GameManager.hpp"
#include "game/world/LevelManager.hpp"
#include "game/world/UI/ModeSelectUI.hpp"
#include "game/world/UI/ModeSelectWindow.hpp"
#include "tests/game/core/GameManagerFixture.hpp"

namespace {

class StoredLevelPanelTest : public GameManagerFixture {};

TEST_F(StoredLevelPanelTest, TheExpeditionPanelOpensAtOnceWithAHugeStoredLevel) {
  StartLocal();
  // The largest 32-bit int. The panel holds one entry per level, so without the cap it would try
  // to list about two billion, and adding one to the level would overflow.
  game::VoziDAZ::SetInt("maxLevelNormalMode", 2147483647);
  ASSERT_TRUE(game::VoziDAZ::Save(true));
  Restart();
  MakeGameManager();
  LoaderFinished();
  Step(2);
  ASSERT_EQ(game::GameManager::maxLevelNormalMode, game::StoredNumbers::kMaxLevel);
  auto* levels = world->CreateObject("LevelManager")->AddComponent<game::LevelManager>();
  game::ModeSelectUI* ui = game::ModeSelectWindow::Build(*world, levels);
  Step();
  ui->ShowExpeditionModePanel();
  // Indices run from 0 to kMaxLevel, hence one entry more than the cap. The last one is
  // preselected, and the location level is that index plus one.
  EXPECT_EQ(ui->availableLevels.size(), static_cast<size_t>(game::StoredNumbers::kMaxLevel + 1));
  EXPECT_EQ(ui->selectedLevelIndex, game::StoredNumbers::kMaxLevel);
  EXPECT_EQ(levels->currentLocationLevel, game::StoredNumbers::kMaxLevel + 1);
}

}  // namespace
