// The hub's mode window (gates, expedition and arena pages, the key list) and the level manager's
// starts of expedition, arena and rift battles.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/PreferencesStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/platform/RecordingAnalytics.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/world/ArenaManager.hpp"
#include "game/world/LevelManager.hpp"
#include "game/world/UI/KeyListItemUI.hpp"
#include "game/world/UI/ModeSelectUI.hpp"
#include "game/world/UI/ModeSelectWindow.hpp"
#include "game/items/Data/KeyItemData.hpp"
#include "tests/game/core/GameManagerFixture.hpp"
#include "tests/game/world/LoopFakes.hpp"

namespace {

using game::ModeSelectUI;

// Builds the mode window over a level manager, presses its buttons and follows the result into the
// game manager's statics, the preferences, the recorded analytics and the loaded scene. Opening a
// page reads the records, tickets or inventory of that moment, so tests set these first and open
// the page afterwards. A selection is kept in the window or passed to the level manager, and a
// start button turns it into a battle. This inventory refuses every removal by id, which lets one
// test reach the path where a rift key cannot be spent.
class StubbornInventory : public game::InventoryManager {
 public:
  bool RemoveItemById(const std::string&) override { return false; }
};

class ModeWindowTest : public GameManagerFixture {
 protected:
  game::FeatureUnlockManager* registry = nullptr;
  game::LevelManager* levels = nullptr;
  ModeSelectUI* ui = nullptr;
  // Not owned: the analytics service takes the recorder in SetUp, and this pointer only serves to
  // read its events.
  engine::RecordingAnalytics* analytics = nullptr;
  // The keys made by Key() are built from this member's address, so one definition serves all keys
  // of a test.
  game::KeyItemData keyData;

  void SetUp() override {
    GameManagerFixture::SetUp();
    auto recording = std::make_unique<engine::RecordingAnalytics>();
    analytics = recording.get();
    engine::Analytics::SetInstance(std::move(recording));
    keyData.itemID = "RiftKey";
    keyData.itemName = "Rift Key";
    keyData.itemType = game::ItemType::Key;
  }

  // The registry is made before the window, so the window finds it when it sets its locks. Passing
  // false builds a window with no registry at all. The frame at the end lets the new components
  // start before a test looks at them.
  void MakeWindow(bool withRegistry = true) {
    if (withRegistry) registry = MakePersistent<game::FeatureUnlockManager>("Features");
    levels = world->CreateObject("LevelManager")->AddComponent<game::LevelManager>();
    ui = game::ModeSelectWindow::Build(*world, levels);
    Step();
  }
  bool Interactable(const engine::Ref<engine::Button>& b) const { return b->interactable; }
  bool Shown(const engine::Ref<engine::GameObject>& o) const { return o->activeSelf(); }
  // A highlight is shown by enabling its Image component, so the object's active state says
  // nothing about it.
  bool Highlighted(const game::LevelButtonElements& e) const {
    return e.highlightImage->GetComponent<engine::Image>()->enabled();
  }
  std::shared_ptr<game::InventoryItemInstance> Key(const std::string& id, int level) {
    auto key = std::make_shared<game::InventoryItemInstance>(&keyData, level, 1);
    key->uniqueId = id;
    return key;
  }
  // Gives up silently after 120 frames, so callers check the scene name themselves afterwards.
  void StepUntilScene(const std::string& name) {
    for (int i = 0; i < 120 && world->scenes().ActiveSceneName() != name; ++i) Step();
  }
};

TEST_F(ModeWindowTest, StartsWithEveryPanelHiddenAndTheModePanelShowsTheRecords) {
  MakeWindow();
  EXPECT_EQ(ModeSelectUI::instance(), ui);
  for (auto* p : {&ui->modeSelectPanel, &ui->expeditionModePanel, &ui->arenaModePanel, &ui->keyModePanel})
    EXPECT_FALSE(Shown(*p));
  // The records change after the window was built, and the texts must still show them, because
  // they are filled in when the panel opens.
  game::GameManager::maxLevelNormalMode = 4;
  game::ArenaManager::highestWaveRecord = 17;
  ui->buttonRift->Press();  // locked: nothing opens
  ui->ShowModeSelectPanel();
  EXPECT_TRUE(Shown(ui->modeSelectPanel));
  EXPECT_EQ(ui->maxLevelNormalModeText->text, "Levels Completed: 4");
  EXPECT_EQ(ui->maxArenaModeText->text, "Max Wave: 17");
  ui->buttonExpedition->Press();
  EXPECT_TRUE(Shown(ui->expeditionModePanel));
  EXPECT_FALSE(Shown(ui->modeSelectPanel));
  // Although named after the first panel, this call must close the expedition page that is open at
  // this point.
  ui->HideModeSelectPanel();
  EXPECT_FALSE(Shown(ui->expeditionModePanel));
}

TEST_F(ModeWindowTest, TheArenaRiftAndCloseControlsFollowTheirFeatures) {
  MakeWindow(false);
  EXPECT_FALSE(Interactable(ui->buttonArena));
  EXPECT_FALSE(Interactable(ui->buttonRift));
  EXPECT_TRUE(Shown(ui->lockArena));
  EXPECT_TRUE(Shown(ui->lockRift));
  EXPECT_TRUE(Interactable(ui->buttonCloseSelectMode)) << "left as it is without a registry";
  EXPECT_TRUE(Interactable(ui->buttonExpedition));

  // Running the fixture's teardown and setup by hand gives a fresh world within the same test, and
  // MakeWindow then replaces the old pointers. This time there is a registry, in which the
  // features start locked.
  TearDown();
  SetUp();
  MakeWindow();
  EXPECT_FALSE(Interactable(ui->buttonArena));
  EXPECT_FALSE(Interactable(ui->buttonCloseSelectMode));
  EXPECT_FALSE(Interactable(ui->buttonBackExpedition));
  // No frame passes between the unlock and the checks, so the window has to react to the
  // registry's change at once.
  registry->UnlockFeature(ModeSelectUI::ArenaModeFeatureID);
  EXPECT_TRUE(Interactable(ui->buttonArena));
  EXPECT_FALSE(Shown(ui->lockArena));
  EXPECT_FALSE(Interactable(ui->buttonRift));
  registry->UnlockFeature(ModeSelectUI::CloseModeSelectButtonFeatureID);
  registry->UnlockFeature(ModeSelectUI::ExpeditionPanelBackButtonFeatureID);
  EXPECT_TRUE(Interactable(ui->buttonCloseSelectMode));
  EXPECT_TRUE(Interactable(ui->buttonBackExpedition));
  registry->UnlockFeature(ModeSelectUI::RiftModeFeatureID);
  EXPECT_TRUE(Interactable(ui->buttonRift));

  // Another feature's change leaves the window's controls as they are.
  ui->buttonArena->interactable = false;
  // The arena feature is still unlocked, so refreshing every control would switch the button back
  // on. It stays off only if the window ignores ids that are not its own.
  registry->UnlockFeature("FEATURE_BUILDING_TAVERN");
  EXPECT_FALSE(Interactable(ui->buttonArena));
  // Locking must work after unlocking too: the lock picture returns.
  registry->LockFeature(ModeSelectUI::RiftModeFeatureID);
  EXPECT_TRUE(Shown(ui->lockRift));
}

TEST_F(ModeWindowTest, ANewPlayerSeesLevelOneOpenAndTheNextFourLocked) {
  MakeWindow();
  game::GameManager::maxLevelNormalMode = 0;
  ui->ShowExpeditionModePanel();
  EXPECT_EQ(ui->totalPages, 1);
  EXPECT_EQ(ui->currentPage, 0);
  EXPECT_EQ(ui->selectedLevelIndex, 0);
  // The window counts levels from zero and the level manager from one, so index 0 is passed on as
  // level 1.
  EXPECT_EQ(levels->currentLocationLevel, 1);
  for (int k = 0; k < 5; ++k) {
    const auto& b = ui->levelButtons[static_cast<size_t>(k)];
    EXPECT_EQ(Interactable(b.button), k == 0) << k;
    EXPECT_EQ(Shown(b.lockImage), k != 0) << k;
    // A locked level hides its number behind the lock, but the text is filled in all the same, as
    // the next check shows.
    EXPECT_EQ(b.levelText->gameObject().activeSelf(), k == 0) << k;
    EXPECT_EQ(b.levelText->text, std::to_string(k + 1));
    EXPECT_EQ(Highlighted(b), k == 0) << k;
  }
  EXPECT_FALSE(Interactable(ui->prevPageButton));
  EXPECT_FALSE(Interactable(ui->nextPageButton));
}

TEST_F(ModeWindowTest, FiveClearedLevelsOpenOnPageTwoWithLevelSixSelected) {
  MakeWindow();
  // Five completed levels make six playable ones, which need two pages of five. Index 5 is the
  // first button of page 1, labelled 6, and the button after it is level 7, still locked.
  game::GameManager::maxLevelNormalMode = 5;
  ui->ShowExpeditionModePanel();
  EXPECT_EQ(ui->totalPages, 2);
  EXPECT_EQ(ui->currentPage, 1);
  EXPECT_EQ(ui->selectedLevelIndex, 5);
  EXPECT_EQ(levels->currentLocationLevel, 6);
  EXPECT_EQ(ui->levelButtons[0].levelText->text, "6");
  EXPECT_TRUE(Highlighted(ui->levelButtons[0]));
  EXPECT_FALSE(Interactable(ui->levelButtons[1].button));
  EXPECT_TRUE(Interactable(ui->prevPageButton));
  EXPECT_FALSE(Interactable(ui->nextPageButton));

  ui->prevPageButton->Press();
  EXPECT_EQ(ui->currentPage, 0);
  // Every level on the first page is open, yet none is highlighted, because the selection is still
  // index 5 on the other page.
  for (const auto& b : ui->levelButtons) {
    EXPECT_TRUE(Interactable(b.button));
    EXPECT_FALSE(Highlighted(b));
  }
  // The third button of page 0 is index 0 * 5 + 2 = 2, so the level manager receives level 3.
  ui->levelButtons[2].button->Press();
  EXPECT_EQ(ui->selectedLevelIndex, 2);
  EXPECT_EQ(levels->currentLocationLevel, 3);
  EXPECT_TRUE(Highlighted(ui->levelButtons[2]));
  // Index 9 would be level 10, beyond the open ones. The call is ignored and the earlier selection
  // stays.
  ui->SelectLevel(9);  // not open
  EXPECT_EQ(ui->selectedLevelIndex, 2);
}

TEST_F(ModeWindowTest, TheArenaOffersWaveOneAndEveryFifthWavePlusOneUpToTheRecord) {
  // A start wave is offered once the multiple of five before it has been reached: a record of 4
  // gives only wave 1, while 5 adds wave 6. A record of 25 gives six waves, so two pages, and the
  // last wave sits at index 5 on page 1.
  struct Case {
    int record;
    std::vector<int> waves;
    int pages, page;
  } cases[] = {
      {0, {1}, 1, 0},  {4, {1}, 1, 0},          {5, {1, 6}, 1, 0},
      {10, {1, 6, 11}, 1, 0}, {25, {1, 6, 11, 16, 21, 26}, 2, 1},
  };
  MakeWindow();
  // The same window serves every case, so each opening has to rebuild the waves, the page and the
  // selection. The last case leaves it on record 25 for the checks below.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    game::ArenaManager::highestWaveRecord = c.record;
    ui->ShowArenaModePanel();
    EXPECT_EQ(ui->availableArenaLevels, c.waves);
    EXPECT_EQ(ui->selectedArenaLevelNumber, c.waves.back());
    EXPECT_EQ(ui->arenaTotalPages, c.pages);
    EXPECT_EQ(ui->arenaCurrentPage, c.page);
  }
  // Record 25 on its second page: one wave shown, the others hidden, the last one selected.
  EXPECT_TRUE(ui->arenaLevelButtons[0].button->gameObject().activeSelf());
  EXPECT_EQ(ui->arenaLevelButtons[0].levelText->text, "26");
  EXPECT_TRUE(Highlighted(ui->arenaLevelButtons[0]));
  EXPECT_FALSE(ui->arenaLevelButtons[1].button->gameObject().activeSelf());
  // Back on the first page the five buttons hold waves 1 to 21, so the last one reads 21 and the
  // second one is wave 6. The selection stores the wave number itself, unlike the expedition's
  // zero-based index.
  ui->arenaPrevPageButton->Press();
  EXPECT_EQ(ui->arenaLevelButtons[4].levelText->text, "21");
  ui->arenaLevelButtons[1].button->Press();
  EXPECT_EQ(ui->selectedArenaLevelNumber, 6);
  EXPECT_TRUE(Highlighted(ui->arenaLevelButtons[1]));
  EXPECT_FALSE(Highlighted(ui->arenaLevelButtons[0]));
}

TEST_F(ModeWindowTest, WithoutTicketsTheArenaCannotStart) {
  MakeWindow();
  game::Vault::arenaTickets = 0;
  ui->ShowArenaModePanel();
  EXPECT_FALSE(Interactable(ui->startArenaButton));
  game::Vault::arenaTickets = 2;
  // The page is opened again because the ticket count is checked on opening.
  ui->ShowArenaModePanel();
  EXPECT_TRUE(Interactable(ui->startArenaButton));
}

TEST_F(ModeWindowTest, TheKeyListShowsOwnedKeysAndTheSelectedKeysAffixes) {
  MakeWindow();
  ui->ShowKeyModePanel();  // no inventory: an empty list
  EXPECT_TRUE(ui->availableKeys.empty());
  EXPECT_EQ(ui->positiveAffixesText->text, "Positive:\n<i><color=#A9A9A9>Select a key...</color></i>");
  EXPECT_EQ(ui->negativeAffixesText->text, "Negative:\n<i><color=#A9A9A9>Select a key...</color></i>");

  auto* inventory = MakePersistent<game::InventoryManager>("Inventory");
  auto plain = Key("k-plain", 3);
  auto strong = Key("k-strong", 7);
  strong->positiveKeyAffixes = {game::PositiveKeyAffix::ExtraGoldDrop, game::PositiveKeyAffix::IncreasedPlayerSpeed};
  strong->negativeKeyAffixes = {game::NegativeKeyAffix::IncreasedEnemyDamage};
  game::ItemData swordData;
  auto sword = std::make_shared<game::InventoryItemInstance>(&swordData, 1, 1);
  // The sword stands first to show that other items are filtered out. The remaining keys keep
  // their inventory order, so row 0 is level 3 and row 1 is level 7.
  inventory->inventoryItems = {sword, plain, strong};
  ui->ShowKeyModePanel();
  Step();
  ASSERT_EQ(ui->availableKeys.size(), 2u);
  auto rows = ui->keyListContentTransform->GetComponentsInChildren<game::KeyListItemUI>();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->itemText->text, "Lv. 3");
  EXPECT_EQ(rows[1]->itemText->text, "Lv. 7");
  // Nothing is selected after opening, so there is no key to activate until a row is pressed.
  EXPECT_FALSE(Interactable(ui->activateKeyButton));

  rows[1]->itemButton->Press();
  EXPECT_EQ(ui->selectedKeyInstance, strong.get());
  EXPECT_TRUE(Interactable(ui->activateKeyButton));
  EXPECT_TRUE(rows[1]->highlight->activeSelf());
  EXPECT_FALSE(rows[0]->highlight->activeSelf());
  // Each affix gets its own line, in the order of the key's list, with no line break at the end.
  // The text for a key without affixes does end in one, as checked further down.
  EXPECT_EQ(ui->positiveAffixesText->text,
            "<b>Positive:</b>\n- Boss drop more gold.\n- Player moves faster.");
  EXPECT_EQ(ui->negativeAffixesText->text, "<b>Negative:</b>\n- Enemies deal more damage.");

  rows[0]->itemButton->Press();
  EXPECT_EQ(ui->positiveAffixesText->text, "<b>Positive:</b>\n<i><color=#A9A9A9>None</color></i>\n");
  EXPECT_EQ(ui->negativeAffixesText->text, "<b>Negative:</b>\n<i><color=#A9A9A9>None</color></i>\n");

  // Reopening rebuilds the list and forgets the choice.
  ui->ShowKeyModePanel();
  // The frame gives the rows of the previous opening time to go. If they were kept, the count
  // below would be four instead of two.
  Step();
  EXPECT_EQ(ui->selectedKeyInstance, nullptr);
  EXPECT_EQ(ui->keyListContentTransform->GetComponentsInChildren<game::KeyListItemUI>().size(), 2u);
}

TEST_F(ModeWindowTest, TheExpeditionStartStoresTheLevelAndLoadsTheBattle) {
  LoaderFinished();
  MakeGameManager();
  auto* tutorial = MakePersistent<loopfakes::Tutorial>("Tutorial");
  // The hub is loaded before the window is built, so the window belongs to the scene that the
  // battle then replaces.
  world->scenes().LoadSceneImmediate("Hub");
  MakeWindow();
  game::GameManager::maxLevelNormalMode = 3;
  // Leaves behind the state of an earlier arena run. The expedition start has to overwrite both
  // the mode and the flag, or the battle would open as an arena.
  game::GameManager::SetArenaMode();
  game::GameManager::IsNextLevelArena = true;
  ui->ShowExpeditionModePanel();
  // With three completed levels the first page is showing, so the second button is level 2, the
  // number expected in the preferences and the analytics event.
  ui->levelButtons[1].button->Press();
  ui->buttonStartExpedition->Press();
  ui->buttonStartExpedition->Press();  // a second press starts nothing more
  Step(2);
  EXPECT_FALSE(Shown(ui->expeditionModePanel));
  EXPECT_EQ(engine::PreferencesStore::GetInt("LocationLevel", 0), 2);
  EXPECT_EQ(game::GameManager::CurrentGameMode, game::GameMode::Expedition);
  EXPECT_FALSE(game::GameManager::IsNextLevelArena);
  int presses = 0;
  // Each matching event adds one. At least two are required because two separate steps of the
  // start report the press.
  for (const auto& e : tutorial->events) presses += e == "3 START_EXPEDITION_BUTTON_PRESSED";
  EXPECT_GE(presses, 2) << "the start routine's and the fight start's";
  ASSERT_FALSE(analytics->events.empty());
  EXPECT_EQ(analytics->events[0].name, "level_start");
  EXPECT_EQ(analytics->events[0].json, R"({"level":2,"level_hero":1,"level_type":"expedition"})");
  StepUntilScene("Battle");
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Battle");
}

TEST_F(ModeWindowTest, OneArenaStartBuysOneRunHoweverOftenItIsPressed) {
  LoaderFinished();
  MakeGameManager();
  auto* tutorial = MakePersistent<loopfakes::Tutorial>("Tutorial");
  world->scenes().LoadSceneImmediate("Hub");
  MakeWindow();
  game::Vault::arenaTickets = 3;
  // A record of 12 offers waves 1, 6 and 11 and selects 11, so pressing the second button is what
  // makes the run start at wave 6.
  game::ArenaManager::highestWaveRecord = 12;
  // A rift mode left over from before must be replaced by the arena mode when the run starts.
  game::GameManager::SetKeyMode(4, {}, {});
  ui->ShowArenaModePanel();
  ui->arenaLevelButtons[1].button->Press();
  ui->startArenaButton->Press();
  EXPECT_FALSE(Interactable(ui->startArenaButton));
  ui->startArenaButton->Press();
  // This call goes past the disabled button, so the start method itself must refuse a second run.
  // Otherwise another ticket would be taken and the tutorial's reset count would exceed one.
  ui->StartSelectedLevel();
  Step(3);
  EXPECT_EQ(game::Vault::arenaTickets, 2);
  EXPECT_EQ(tutorial->arenaResets, 1);
  EXPECT_EQ(game::GameManager::ArenaStartingWave, 6);
  EXPECT_EQ(game::GameManager::CurrentGameMode, game::GameMode::Arena);
  EXPECT_TRUE(game::GameManager::IsNextLevelArena);
  EXPECT_TRUE(Shown(ui->arenaModePanel)) << "the window stays open while the scene loads";
  StepUntilScene("Battle");
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Battle");
}

TEST_F(ModeWindowTest, ARiftKeyIsSpentOnlyWhenItIsRemovedAndTheBattleLoads) {
  // No game manager: nothing is taken.
  auto* inventory = MakePersistent<game::InventoryManager>("Inventory");
  auto key = Key("rift-1", 5);
  key->positiveKeyAffixes = {game::PositiveKeyAffix::ExtraGoldDrop};
  inventory->inventoryItems = {key};
  MakeWindow();
  // The key exists and is valid, but without a game manager no battle can load, so the key must
  // stay and the mode must not change.
  levels->StartKeyMode("rift-1");
  EXPECT_EQ(inventory->inventoryItems.size(), 1u);
  EXPECT_EQ(game::GameManager::CurrentGameMode, game::GameMode::Expedition);

  // Not a key, or no such id: nothing.
  game::ItemData keyLookalike;  // of the key type, but not a key definition
  keyLookalike.itemType = game::ItemType::Key;
  auto plain = std::make_shared<game::InventoryItemInstance>(&keyLookalike, 1, 1);
  plain->uniqueId = "plain";
  inventory->inventoryItems.push_back(plain);
  LoaderFinished();
  MakeGameManager();
  // The first id exists but its definition is not a KeyItemData, and the second is not in the
  // inventory. Both attempts must end before an item is removed or an event is sent.
  levels->StartKeyMode("plain");
  levels->StartKeyMode("missing");
  EXPECT_EQ(inventory->inventoryItems.size(), 2u);
  EXPECT_TRUE(analytics->events.empty());

  game::GameManager::SetArenaMode();
  game::GameManager::IsNextLevelArena = true;
  // A value different from the key's level of 5, so the later check can tell whether the rift
  // start wrote to it.
  engine::PreferencesStore::SetInt("LocationLevel", 2);
  ui->ShowKeyModePanel();
  ui->SelectKey(key.get());
  ui->activateKeyButton->Press();
  // Only the rift key was removed; the lookalike is the item that remains.
  EXPECT_EQ(inventory->inventoryItems.size(), 1u);
  EXPECT_EQ(game::GameManager::CurrentGameMode, game::GameMode::Key);
  EXPECT_EQ(game::GameManager::CurrentKeyLevel, 5);
  EXPECT_FALSE(game::GameManager::IsNextLevelArena);
  ASSERT_TRUE(game::GameManager::CurrentPositiveKeyAffixes.has_value());
  EXPECT_EQ(game::GameManager::CurrentPositiveKeyAffixes->size(), 1u);
  EXPECT_EQ(engine::PreferencesStore::GetInt("LocationLevel", 0), 2) << "a rift leaves the location level";
  EXPECT_EQ(engine::PreferencesStore::GetString("LastScene"), "");
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].json, R"({"level":5,"level_hero":1,"level_type":"key"})");
  // The transition is already marked as running before any frame passes, while the scene itself
  // arrives later.
  EXPECT_TRUE(game::GameManager::instance()->isPerformingSceneTransition);
  StepUntilScene("Battle");
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Battle");
}

TEST_F(ModeWindowTest, AKeyThatCannotBeRemovedOpensNoRift) {
  LoaderFinished();
  MakeGameManager();
  auto* inventory = MakePersistent<StubbornInventory>("Inventory");
  auto key = Key("rift-2", 3);
  inventory->inventoryItems = {key};
  MakeWindow();
  // The key is found, but its removal fails. Mode, transition and analytics must all be untouched,
  // so a start may change them only after the removal has succeeded.
  levels->StartKeyMode("rift-2");
  EXPECT_EQ(game::GameManager::CurrentGameMode, game::GameMode::Expedition);
  EXPECT_FALSE(game::GameManager::instance()->isPerformingSceneTransition);
  EXPECT_TRUE(analytics->events.empty());
}

TEST_F(ModeWindowTest, AnArenaRunAfterARiftSetsTheArenaAgain) {
  LoaderFinished();
  MakeGameManager();
  world->scenes().LoadSceneImmediate("Hub");
  MakeWindow();
  game::GameManager::SetKeyMode(3, {}, {});
  // Calls the level manager directly, without the window's arena page, so StartFight alone has to
  // replace the rift mode and raise the arena flag.
  levels->StartFight(true);
  EXPECT_EQ(game::GameManager::CurrentGameMode, game::GameMode::Arena);
  EXPECT_TRUE(game::GameManager::IsNextLevelArena);
  EXPECT_EQ(engine::PreferencesStore::GetInt("LocationLevel", 0), 3);
}

}  // namespace
