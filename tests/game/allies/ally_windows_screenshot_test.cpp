// The Barracks' windows in the hub as a player sees them (ally_screens/ in the artefacts): the
// selection window with one class open, the details window of a locked class, and a level-3 class
// with an ability's popup open.
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/UI/AllyDetailsPanel.hpp"
#include "game/allies/UI/AllySelectionPanel.hpp"
#include "game/core/Vault.hpp"
#include "game/world/Buildings.hpp"
#include "tests/support/GameScreenshot.hpp"

namespace {

class AllyWindowsScreenshotTest : public testsupport::GameScreenshotTest {
 protected:
  AllyWindowsScreenshotTest() : GameScreenshotTest("ally_screens") {}
};

TEST_F(AllyWindowsScreenshotTest, TheSelectionAndDetailsWindows) {
  game::AllyProgressionManager* allies = game::AllyProgressionManager::Instance();
  ASSERT_NE(allies, nullptr);
  allies->SetAllyLevel("mage", 3, false);
  game::Vault::gold = 120;
  StepSeconds(0.5f);
  ASSERT_TRUE(game::Buildings::OpenWindow("Barracks"));
  StepSeconds(0.3f);
  auto* selection = world->FindFirst<game::AllySelectionPanel>();
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->allyUiMap.at("mage").levelText->text, "LEVEL: <color=green>3</color>");
  EXPECT_FALSE(screen->Capture("ally_selection_window.png", 2).IsBlank());

  game::AllyDetailsPanel* details = selection->detailsPanel.Get();
  ASSERT_NE(details, nullptr);
  selection->SelectAlly("rogue");
  StepSeconds(0.3f);
  ASSERT_TRUE(details->IsShown());
  EXPECT_EQ(details->upgradeUnlockButtonText->text, "UNLOCK");
  EXPECT_FALSE(screen->Capture("ally_details_locked.png", 2).IsBlank());

  details->GoBackToSelection();
  selection->SelectAlly("mage");
  StepSeconds(0.2f);
  ASSERT_NE(details->ability2Button.Get(), nullptr);
  details->HandleRegularAbilityClick(details->ability2SO);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(details->abilityDetailsPopup->transform().localScale().x, 1);
  EXPECT_FALSE(screen->Capture("ally_details_level3_popup.png", 2).IsBlank());
}

}  // namespace
