// The battle screen with the allies' controls, as a player sees it: the summon block above the
// joystick (an archer summoned, its count and the charge coming back) and the attack-command
// button beside the quick heal (ally_battle_hud.png in the artefacts), and the ultimate buttons
// under the block: the archer's usable, the classes with no ally greyed out, the divine button on
// its cooldown (ally_battle_hud_ultimates.png).
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/SummonCommandManager.hpp"
#include "game/allies/UI/CallMobsUI.hpp"
#include "game/allies/UI/DivineProtectionButton.hpp"
#include "game/allies/UI/UltimateButtons.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Vault.hpp"
#include "tests/support/GameScreenshot.hpp"

namespace {

class AllyHudScreenshotTest : public testsupport::GameScreenshotTest {
 protected:
  AllyHudScreenshotTest() : GameScreenshotTest("ally_screens") {}
};

TEST_F(AllyHudScreenshotTest, TheSummonBlockAndTheAttackCommandInBattle) {
  game::AllyProgressionManager* allies = game::AllyProgressionManager::Instance();
  ASSERT_NE(allies, nullptr);
  game::Vault::gold = 100;
  ASSERT_TRUE(allies->TryUnlockAlly("archer"));  // as the Barracks' window will do it
  game::GameManager::instance()->LoadBattleScene();
  StepSeconds(1.0f);
  ASSERT_EQ(world->scenes().ActiveSceneName(), "Battle");
  game::CallMobsUI* block = world->FindFirst<game::CallMobsUI>();
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(block->buttonArcher);
  EXPECT_TRUE(block->buttonArcher->IsInteractable());
  EXPECT_FALSE(block->buttonTank->IsInteractable());  // locked
  block->buttonArcher->Press();
  StepSeconds(0.5f);
  EXPECT_EQ(game::SummonCommandManager::instance()->CountActiveSummonsOfType("archer"), 1);
  EXPECT_EQ(block->textArcher->text, "1/1");
  EXPECT_EQ(block->textCountAllies->text, "Summoned Allies: 1/1");
  EXPECT_EQ(block->textSummonCharges->text, "Charges: 0/1");
  EXPECT_FALSE(block->buttonArcher->IsInteractable());
  ASSERT_NE(world->Find("AttackCommandButton"), nullptr);
  testsupport::Pixels hud = screen->Capture("ally_battle_hud.png", 2);
  EXPECT_FALSE(hud.IsBlank());

  auto* ultimates = world->FindFirst<game::UltimateButtons>();
  ASSERT_NE(ultimates, nullptr);
  EXPECT_TRUE(ultimates->archerButton->IsInteractable());
  EXPECT_FLOAT_EQ(ultimates->archerButtonImage->color.a, 1);
  EXPECT_FALSE(ultimates->tankButton->IsInteractable());
  EXPECT_FLOAT_EQ(ultimates->tankButtonImage->color.a, 0.3f);
  auto* divine = world->FindFirst<game::DivineProtectionButton>();
  ASSERT_NE(divine, nullptr);
  divine->StartCooldown();
  StepSeconds(0.2f);
  EXPECT_EQ(divine->cooldownText->text, "90");
  EXPECT_FALSE(screen->Capture("ally_battle_hud_ultimates.png", 2).IsBlank());
}

}  // namespace
