// What the player sees of quests in the real hub: the tracker, the log's two lists, the keepers'
// dialogs, the new-quest toast, the reward panel and the keepers with their markers.
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/QuestContent.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/quests/QuestTutorialSystem/NPCController.hpp"
#include "game/quests/QuestTutorialSystem/NPCDialogManager.hpp"
#include "game/quests/QuestTutorialSystem/NPCQuestGiver.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/quests/QuestTutorialSystem/UI/QuestUIManager.hpp"
#include "game/world/Buildings.hpp"
#include "tests/support/GameScreenshot.hpp"

namespace {

using game::ObjectiveType;

class QuestScreenshotTest : public testsupport::GameScreenshotTest {
 protected:
  QuestScreenshotTest() : GameScreenshotTest("quest_screens") {}
  void SetUp() override {
    GameScreenshotTest::SetUp();
    // Gives the scene time to make the managers fetched below. A failed ASSERT in SetUp keeps the
    // test body from running, so the tests may use both pointers unchecked.
    StepSeconds(1.5f);
    quests = game::QuestManager::Instance();
    ui = game::QuestUIManager::Instance();
    ASSERT_NE(quests, nullptr);
    ASSERT_NE(ui, nullptr);
  }
  // Moves the hero through its physics body when it has one and sets the transform only otherwise.
  // The ASSERT leaves just this helper, so the calling test goes on after a failure.
  void Teleport(engine::Vector2 to) {
    engine::GameObject* hero = world->FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    if (auto* body = hero->GetComponent<engine::Rigidbody2D>()) body->SetPosition(to);
    else hero->transform().SetPosition({to.x, to.y, 0});
  }
  // Guards against an empty or nearly one-coloured picture: fewer than nine tenths of the pixels
  // may be close to the top left one. For 1000 by 500 pixels the limit is 450000, so 449999 pass
  // and 450000 fail. It says nothing about what is drawn.
  static bool Colourful(const testsupport::Pixels& p) {
    return !p.IsBlank() && p.CountNear(p.At(0, 0), 4) < p.width * p.height * 9 / 10;
  }
  // Feeds a single event and runs no frame itself. The callers step afterwards so that the windows
  // get to handle it.
  static void Pointer(engine::InputEventType type, engine::Vector2 at) {
    engine::InputEvent e;
    e.type = type;
    e.x = at.x;
    e.y = at.y;
    engine::Input::Feed(e);
  }
  // A finger pressed at `from`, moved up in steps by `up` pixels and lifted.
  void DragUp(engine::Vector2 from, float up) {
    Pointer(engine::InputEventType::PointerDown, from);
    Step();
    // The way is split into four moves with a frame after each, so the scroll view sees a drag and
    // not one jump. For 400 pixels the finger stands at 100, 200, 300 and 400. Upward means a
    // smaller y, hence the subtraction.
    for (int i = 1; i <= 4; ++i) {
      Pointer(engine::InputEventType::PointerMove, from - engine::Vector2{0, up * i / 4});
      Step();
    }
    Pointer(engine::InputEventType::PointerUp, from - engine::Vector2{0, up});
    Step();
  }
  void Wheel(engine::Vector2 at, int notches) {
    // The pointer is placed over the list first, so that the notches fed next go to the list under
    // it. Both events belong to the same frame.
    Pointer(engine::InputEventType::PointerMove, at);
    engine::InputEvent e;
    e.type = engine::InputEventType::Wheel;
    e.wheelY = notches;
    engine::Input::Feed(e);
    Step();
  }
  // The entries under a list's content whose whole rectangle lies inside the list's view.
  static int WhollyShown(const engine::GameObject& content) {
    const auto* scroll = content.GetComponentInParent<engine::ScrollRect>(true);
    const engine::Rect view = scroll->viewport->ScreenRect();
    int shown = 0;
    for (engine::Transform* child : content.transform().children()) {
      // Rebuilding a list can leave destroyed entries among the children for a while, and they
      // must not be counted.
      if (child->gameObject().IsDestroyed()) continue;
      const engine::Rect r = engine::RectTransform::Of(child->gameObject()).ScreenRect();
      // Only the vertical extent matters, with half a pixel allowed for rounding. In a view from
      // 100 to 500 an entry from 99.6 to 180 counts, while one from 460 to 540 does not.
      if (r.y >= view.y - 0.5f && r.y + r.height <= view.y + view.height + 0.5f) ++shown;
    }
    return shown;
  }
  // The last live entry in child order. The list must hold at least one, as the result is a
  // reference.
  static engine::RectTransform& Last(const engine::GameObject& content) {
    engine::Transform* last = nullptr;
    for (engine::Transform* child : content.transform().children())
      if (!child->gameObject().IsDestroyed()) last = child;
    return engine::RectTransform::Of(last->gameObject());
  }
  // The rule of WhollyShown for a single entry, used to tell whether the end of a list has come
  // into view.
  static bool Inside(const engine::RectTransform& entry, const engine::RectTransform& view) {
    const engine::Rect r = entry.ScreenRect(), v = view.ScreenRect();
    return r.y >= v.y - 0.5f && r.y + r.height <= v.y + v.height + 0.5f;
  }
  // Both are fetched in SetUp and belong to the scene, so the tests must not delete them.
  game::QuestManager* quests = nullptr;
  game::QuestUIManager* ui = nullptr;
};

TEST_F(QuestScreenshotTest, TheTrackerAndBothLogLists) {
  quests->AddQuest("MAIN_THIN_THE_HORDE", true);
  quests->AddQuest("QUEST_START_EXPEDITION", true);
  quests->GrantInitialDailyQuests();
  // Four kills move the tracked quest to 4/100. The quest added second has not taken the tracker
  // over, as the title checked below shows.
  quests->UpdateObjectiveProgress(ObjectiveType::KillEnemies, "100kills", 4);
  testsupport::Pixels tracker = screen->Capture("quest_tracker.png", 3);
  EXPECT_TRUE(Colourful(tracker));
  EXPECT_EQ(ui->questTrackerTitleText->text, "Thin the Horde");
  EXPECT_EQ(ui->questTrackerObjectivesText->text, "- Defeat monsters (4/100)");
  ui->OpenQuestLog();
  testsupport::Pixels main = screen->Capture("quest_log_main.png", 3);
  EXPECT_TRUE(Colourful(main));
  ui->ShowDailyQuests();
  testsupport::Pixels daily = screen->Capture("quest_log_daily.png", 3);
  EXPECT_TRUE(Colourful(daily));
  // A search from the back limited to position 0 can match only at the start, so this checks the
  // prefix and leaves the counts open.
  EXPECT_EQ(ui->dailyQuestsCompletedCountText->text.rfind("Completed: ", 0), 0u);
}

TEST_F(QuestScreenshotTest, TheKeepersWithTheirMarkersAndTheirDialogs) {
  // A player whose tutorial is done: the keepers' buildings are open and their quests granted.
  ASSERT_NE(game::TutorialManager::Instance(), nullptr);
  game::TutorialManager::Instance()->CompleteTutorial(true);
  // Completing the tutorial and clearing its windows are separate calls. Without this one a
  // tutorial window could lie over the pictures.
  game::TutorialManager::Instance()->CleanupUI();
  ASSERT_NE(game::FeatureUnlockManager::Instance(), nullptr);
  EXPECT_TRUE(game::FeatureUnlockManager::Instance()->IsFeatureUnlocked(game::Buildings::FeatureIdFor("Tavern")));
  EXPECT_TRUE(game::FeatureUnlockManager::Instance()->IsFeatureUnlocked(game::Buildings::FeatureIdFor("Barracks")));
  game::NPCQuestGiver* tavern = game::QuestContent::FindGiver(*world, game::QuestContent::TavernKeeperID);
  game::NPCQuestGiver* barracks = game::QuestContent::FindGiver(*world, game::QuestContent::BarracksKeeperID);
  ASSERT_NE(tavern, nullptr);
  ASSERT_NE(barracks, nullptr);
  // An empty selection is drawn again at the next start: the grant is read at the scene's start.
  tavern->GrantInitialSideQuests();
  barracks->GrantInitialSideQuests();
  Teleport({6.5f, 12.0f});
  testsupport::Pixels keepers = screen->Capture("quest_keepers.png", 20);
  EXPECT_TRUE(Colourful(keepers));
  ASSERT_NE(tavern->CurrentIcon(), nullptr);
  // The keeper offers three quests at a time out of the five in its pool. The scrolling test below
  // builds its longer list from the whole pool.
  EXPECT_EQ(tavern->GetCurrentActiveQuests().size(), 3u);
  for (game::NPCQuestGiver* giver : {tavern, barracks}) {
    auto* body = giver->gameObject().GetComponent<game::NPCController>();
    ASSERT_NE(body, nullptr) << giver->npcID << " stands in the hub with its body";
    EXPECT_FLOAT_EQ(body->hp, 50);
    EXPECT_FALSE(body->healthBar) << giver->npcID;
  }

  game::NPCDialogManager* dialog = game::NPCDialogManager::Instance();
  ASSERT_NE(dialog, nullptr);
  std::vector<game::QuestPtr> offers = tavern->GetCurrentActiveQuests();
  // The offers are shared pointers, so clearing the text changes the quests themselves and not
  // just this local list.
  for (auto& q : offers) q->questOfferDialog.clear();  // the keeper's own line: "У меня есть задание для вас!"
  dialog->StartQuestOfferDialog(tavern, offers);
  testsupport::Pixels offer = screen->Capture("quest_dialog_offer.png", 90);
  EXPECT_TRUE(Colourful(offer));
  EXPECT_EQ(dialog->dialogText->text, "У меня есть задание для вас!");
  dialog->acceptButton->onClick.Invoke();
  testsupport::Pixels toast = screen->Capture("quest_toast.png", 40);
  EXPECT_TRUE(Colourful(toast));

  // Reports go by type and target, not by quest, and each gives the full required amount at once.
  // Every objective of the accepted offers is therefore filled without knowing which quests were
  // drawn.
  for (const auto& q : offers)
    for (const auto& o : q->objectives) quests->UpdateObjectiveProgress(o.objectiveType, o.targetID, o.requiredAmount);
  testsupport::Pixels rewards = screen->Capture("quest_reward_panel.png", 40);
  EXPECT_TRUE(Colourful(rewards));
  // The same call that a player's approach would make now has to lead to the hand-in, because the
  // keeper's quests are finished.
  tavern->StartInteraction();
  ASSERT_EQ(dialog->CurrentDialogType(), game::NPCDialogManager::DialogType::QuestComplete);
  while (dialog->continueButton->gameObject().activeSelf()) dialog->OnContinueClicked();
  // The loop pages on until the continue button hides. This further click is sent to the handler
  // directly, since there is no shown button left to press.
  dialog->OnContinueClicked();
  testsupport::Pixels handIn = screen->Capture("quest_dialog_hand_in.png", 5);
  EXPECT_TRUE(Colourful(handIn));
}

// Lists longer than their window scroll: the wheel and a drag move them, a drag over an entry is
// no tap on it, and each list shown anew starts at its top.
TEST_F(QuestScreenshotTest, LongQuestListsScrollInTheLogAndTheDialog) {
  // A player past the tutorial, so no tutorial window covers the lists.
  ASSERT_NE(game::TutorialManager::Instance(), nullptr);
  game::TutorialManager::Instance()->CompleteTutorial(true);
  game::TutorialManager::Instance()->CleanupUI();
  // Ten quests, enough to make the list longer than its window. The checks below rely on that
  // overflow.
  for (const char* id : {"QUEST_START_EXPEDITION", "TUT_RETURN_HOME", "TUT_ARENA_WAVE3", "TUT_ARENA_WAVE8",
                         "MAIN_THIN_THE_HORDE", "MAIN_CHAMPION_HUNT", "MAIN_GUARDIAN_BANE", "MAIN_DEEPER_3",
                         "MAIN_DEEPER_4", "MAIN_RIFT_WALKER"})
    quests->AddQuest(id, true);
  ui->OpenQuestLog();
  // The quests just added are expected in the main list. Under another filter the counts below
  // would measure the wrong entries.
  ASSERT_EQ(ui->currentFilterType, game::QuestUIManager::QuestFilterType::Main);
  Step(2);
  engine::GameObject& log = *ui->questLogContentArea;
  auto* logScroll = log.GetComponentInParent<engine::ScrollRect>(true);
  ASSERT_NE(logScroll, nullptr);
  engine::RectTransform& logView = *logScroll->viewport;
  const int entries = static_cast<int>(log.transform().children().size());
  ASSERT_GE(entries, 5);
  const int fit = WhollyShown(log);
  // At least two entries must fit, so a window squeezed to almost nothing does not pass as a list
  // that merely scrolls.
  EXPECT_GE(fit, 2);
  EXPECT_LT(fit, entries) << "the list is longer than its window";
  EXPECT_FALSE(Inside(Last(log), logView));
  testsupport::Pixels top = screen->Capture("quest_log_long_top.png", 3);
  EXPECT_TRUE(Colourful(top));

  Wheel(logView.ScreenRect().Center(), -40);  // far past the end: held at the last entry
  Step(2);
  EXPECT_TRUE(Inside(Last(log), logView)) << "the wheel brings the last entry into the window";
  // The normalized position is 0 at the bottom of the list and 1 at its top.
  EXPECT_NEAR(logScroll->verticalNormalizedPosition(), 0, 1e-3f);
  testsupport::Pixels end = screen->Capture("quest_log_long_end.png", 3);
  EXPECT_TRUE(Colourful(end));

  // A report rebuilds the open list where the player is; reopening starts at the top again.
  quests->UpdateObjectiveProgress(game::ObjectiveType::KillEnemies, "100kills", 1);
  Step(2);
  // Progress was reported while the list stood at its end. A rebuild that jumped to the top would
  // push the last entry out of view.
  EXPECT_TRUE(Inside(Last(log), logView));
  ui->CloseQuestLog();
  ui->OpenQuestLog();
  Step(2);
  EXPECT_NEAR(logScroll->verticalNormalizedPosition(), 1, 1e-3f);
  EXPECT_FALSE(Inside(Last(log), logView));

  // The dialog: every offer of the Tavern's pool, more than its window holds.
  ui->CloseQuestLog();
  game::NPCQuestGiver* tavern = game::QuestContent::FindGiver(*world, game::QuestContent::TavernKeeperID);
  game::NPCDialogManager* dialog = game::NPCDialogManager::Instance();
  ASSERT_NE(tavern, nullptr);
  ASSERT_NE(dialog, nullptr);
  std::vector<game::QuestPtr> offers;
  // Each offer is a fresh copy of the authored quest, so the list does not depend on the keeper's
  // current selection of three.
  for (const game::QuestAsset& q : tavern->availableQuests) offers.push_back(std::make_shared<game::QuestData>(*q));
  ASSERT_EQ(offers.size(), 5u);
  dialog->StartQuestOfferDialog(tavern, offers);
  Step(2);
  engine::GameObject& list = *dialog->questListContent;
  auto* listScroll = list.GetComponentInParent<engine::ScrollRect>(true);
  ASSERT_NE(listScroll, nullptr);
  EXPECT_FALSE(Inside(Last(list), *listScroll->viewport));
  // Measured before the drag, because the entry moves along with the list.
  const engine::Rect first = engine::RectTransform::Of(list.transform().children().front()->gameObject()).ScreenRect();
  // The press starts in the middle of the first offer, where a tap would count as choosing it. The
  // 400 pixels must be enough to bring the last offer into view.
  DragUp(first.Center(), 400);
  Step(2);
  EXPECT_TRUE(dialog->dialogPanel->activeSelf()) << "a drag over an offer accepts nothing";
  for (const auto& q : offers) EXPECT_FALSE(quests->IsQuestActive(q->questID)) << q->questID;
  EXPECT_TRUE(Inside(Last(list), *listScroll->viewport)) << "the drag shows the last offer";
  testsupport::Pixels dialogEnd = screen->Capture("quest_dialog_long_scrolled.png", 3);
  EXPECT_TRUE(Colourful(dialogEnd));
  // A new dialog starts at the top of its list.
  dialog->StartQuestOfferDialog(tavern, offers);
  Step(2);
  EXPECT_NEAR(listScroll->verticalNormalizedPosition(), 1, 1e-3f);
}

}  // namespace
