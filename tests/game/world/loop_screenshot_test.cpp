// What the player sees of the loop, in the real scenes: the hub town with the portal's control, the
// mode window's pages, and the death panel over a battle.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/SceneManager.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/platform/FakeGameServices.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/UserData.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiModule.hpp"
#include "game/content/Content.hpp"
#include "game/content/HubContent.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/world/ArenaManager.hpp"
#include "game/world/PortalModeSelect.hpp"
#include "game/world/UI/ArenaUIManager.hpp"
#include "game/world/UI/DeathScreenUI.hpp"
#include "game/world/UI/ModeSelectUI.hpp"
#include "game/items/Data/KeyItemData.hpp"
#include "tests/support/GameScreenshot.hpp"
#include "tests/support/Screenshot.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

// These tests run the real scenes and save what the player would see, backing the pictures with
// coarse pixel checks and a few state checks. Each one first puts progress, tickets or the battle
// mode into the game's static fields, then opens the panel or loads the scene that reads them, and
// captures last. The order matters, because a page or scene shows the values present when it
// opens. Teleport places the hero, and Colourful is the shared test for a picture with real
// content.
class LoopScreenshotTest : public testsupport::GameScreenshotTest {
 protected:
  LoopScreenshotTest() : GameScreenshotTest("loop_screens") {}
  // Moves the hero through its physics body when it has one, and through the transform otherwise.
  // A missing hero fails the test, but the assertion only leaves this helper, so the caller's next
  // lines still run.
  void Teleport(engine::Vector2 to) {
    engine::GameObject* hero = world->FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    if (auto* body = hero->GetComponent<engine::Rigidbody2D>()) body->SetPosition(to);
    else hero->transform().SetPosition({to.x, to.y, 0});
  }
  // Rejects a picture that is nearly one colour: fewer than nine tenths of its pixels may lie
  // within 4 of the top left pixel. At 1280 by 720 that limit is 829440, and exactly that many
  // already fails.
  static bool Colourful(const testsupport::Pixels& p) {
    return !p.IsBlank() && p.CountNear(p.At(0, 0), 4) < p.width * p.height * 9 / 10;
  }
};

TEST_F(LoopScreenshotTest, TheHubTownAndThePortalControl) {
  ASSERT_EQ(world->scenes().ActiveSceneName(), "Hub");
  game::PortalModeSelect* portal = game::PortalModeSelect::instance();
  ASSERT_NE(portal, nullptr);
  testsupport::Pixels town = screen->Capture("loop_hub_town.png");
  EXPECT_TRUE(Colourful(town));
  // The portal opens as the tutorial will open it, through the feature registry.
  ASSERT_NE(game::FeatureUnlockManager::Instance(), nullptr);
  game::FeatureUnlockManager::Instance()->UnlockFeature(game::PortalModeSelect::PortalEnterFeatureID);
  Teleport({game::HubContent::PortalX, game::HubContent::PortalY - 0.3f});
  testsupport::Pixels atPortal = screen->Capture("loop_hub_portal.png", 20);
  EXPECT_TRUE(Colourful(atPortal));
  ASSERT_TRUE(portal->buttonPortal->activeSelf());
  // The control's rectangle is used directly as picture coordinates. A small patch at its middle
  // must hold no pixel close to the given green, or the town would be showing through.
  engine::Rect r = engine::RectTransform::Of(*portal->buttonPortal).ScreenRect();
  EXPECT_FALSE(atPortal.AnyNear(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2), 4, 4,
                                {106, 168, 70}, 24))
      << "the control covers the town";
}

TEST_F(LoopScreenshotTest, TheModeWindowsPages) {
  game::GameManager::maxLevelNormalMode = 6;
  game::ArenaManager::highestWaveRecord = 12;
  game::Vault::arenaTickets = 2;
  game::ModeSelectUI* ui = game::ModeSelectUI::instance();
  ASSERT_NE(ui, nullptr);
  ui->ShowModeSelectPanel();
  testsupport::Pixels mode = screen->Capture("loop_mode_window.png", 3);
  EXPECT_TRUE(Colourful(mode));
  ui->ShowExpeditionModePanel();
  testsupport::Pixels expedition = screen->Capture("loop_mode_expedition.png", 3);
  EXPECT_TRUE(Colourful(expedition));
  // The index counts from zero, so six completed levels select index 6, which is level 7, the
  // first one still to be beaten.
  EXPECT_EQ(ui->selectedLevelIndex, 6);
  ui->ShowArenaModePanel();
  screen->Capture("loop_mode_arena.png", 3);
  game::KeyItemData keyData;
  keyData.itemName = "Rift Key";
  keyData.itemType = game::ItemType::Key;
  auto first = std::make_shared<game::InventoryItemInstance>(&keyData, 3, 1);
  auto second = std::make_shared<game::InventoryItemInstance>(&keyData, 8, 1);
  first->uniqueId = "k1";
  second->uniqueId = "k2";
  // Only the second key carries affixes, one good and two bad, so selecting it fills both affix
  // lists in the picture.
  second->positiveKeyAffixes = {game::PositiveKeyAffix::ExtraGoldDrop};
  second->negativeKeyAffixes = {game::NegativeKeyAffix::IncreasedEnemyHealth, game::NegativeKeyAffix::PoisonPoolsOnHit};
  game::InventoryManager* inventory = game::InventoryManager::Instance();
  ASSERT_NE(inventory, nullptr);
  inventory->inventoryItems = {first, second};
  ui->ShowKeyModePanel();
  Step();
  ui->SelectKey(second.get());
  testsupport::Pixels rift = screen->Capture("loop_mode_rift.png", 3);
  EXPECT_TRUE(Colourful(rift));
  // Both instances were built from the address of keyData, a local of this test, so the inventory
  // lets go of them before it goes out of scope.
  inventory->inventoryItems.clear();
}

TEST_F(LoopScreenshotTest, TheDeathPanelOverABattle) {
  game::GameManager::instance()->LoadBattleScene();
  StepSeconds(1.0f);
  ASSERT_EQ(world->scenes().ActiveSceneName(), "Battle");
  game::DeathScreenUI* panel = game::DeathScreenUI::Instance();
  ASSERT_NE(panel, nullptr);
  // A short fade lets the panel reach full strength before the capture, which the count of red
  // pixels below depends on.
  panel->fadeInDuration = 0.1f;
  panel->ShowDeathScreen(false);
  testsupport::Pixels death = screen->Capture("loop_death_panel.png", 10);
  EXPECT_TRUE(Colourful(death));
  EXPECT_GT(death.CountNear({255, 42, 0}, 30), 40) << "the red \"You Died!\"";
  panel->ShowDeathScreen(true);
  screen->Capture("loop_death_panel_arena.png", 10);
}

// An arena run as the player sees it: the wave counter and the enemies left above the fight,
// the first wave's enemies walking in, the minimap beside it.
TEST_F(LoopScreenshotTest, AnArenaWaveUnderWay) {
  // The mode, the arena flag and the first wave are separate statics, and all three are set before
  // the load so that the battle starts as an arena run.
  game::GameManager::SetArenaMode();
  game::GameManager::IsNextLevelArena = true;
  game::GameManager::ArenaStartingWave = 1;
  game::GameManager::instance()->LoadBattleScene();
  StepSeconds(1.0f);
  ASSERT_EQ(world->scenes().ActiveSceneName(), "Battle");
  game::ArenaManager* arena = game::ArenaManager::Instance();
  ASSERT_NE(arena, nullptr);
  // Waits at most 1200 frames, 20 seconds at 60 frames a second, and stops as soon as the wave
  // runs. The assertion after it tells a reached state from a timeout.
  for (int i = 0; i < 60 * 20 && arena->currentState != game::ArenaManager::ArenaState::WaveInProgress; ++i) Step();
  ASSERT_EQ(arena->currentState, game::ArenaManager::ArenaState::WaveInProgress);
  StepSeconds(2.5f);  // the first enemies are out and on their way
  game::ArenaUIManager* hud = game::ArenaUIManager::Instance();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->waveText);
  EXPECT_NE(hud->waveText->text.find('1'), std::string::npos) << hud->waveText->text;
  EXPECT_TRUE(hud->waveText->gameObject().activeInHierarchy());
  testsupport::Pixels wave = screen->Capture("loop_arena_wave.png", 2);
  EXPECT_TRUE(Colourful(wave));
}

}  // namespace
