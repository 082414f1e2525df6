/*
 * Checks what the tracker, the quest log, the new-quest toast and the reward panel show for quests
 * that each test defines. Build makes the scene's quest objects through the game's content code
 * and then replaces their quests with the test's own, so the test has to fill its assets first.
 * Changes go in through the manager and are read back from the texts, buttons and panels. Frames
 * drive the fades and the countdown, while the fixed clock makes the remaining time exact.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/QuestContent.hpp"
#include "game/quests/QuestTutorialSystem/UI/QuestLogEntryController.hpp"
#include "game/quests/QuestTutorialSystem/UI/QuestNotificationUI.hpp"
#include "game/quests/QuestTutorialSystem/UI/QuestRewardPanel.hpp"
#include "game/quests/QuestTutorialSystem/UI/QuestUIManager.hpp"
#include "tests/game/quests/QuestFixture.hpp"

namespace questtest {
namespace {

using game::QuestManager;
using game::QuestUIManager;
using T = ObjectiveType;

class QuestWindowsTest : public QuestTest {
 protected:
  void SetUp() override {
    QuestTest::SetUp();
    StartLocal();
    engine::Clock::SetFixed(Utc(2026, 3, 4, 8, 54, 51));  // 1 h 5 min 9 s before the reset
  }
  // The order matters: templates are registered before the scene's quests are built, and the
  // test's quests replace the real ones before the first frame runs. The manager therefore starts
  // from the test's list.
  QuestManager* Build() {
    game::QuestContent::RegisterTemplates();
    manager = game::QuestContent::BuildSceneQuests(*world);
    manager->allQuests = assets;
    // The daily pool is a separate list. It is emptied and refilled from the test's dailies, or
    // the real ones would be drawn as well.
    manager->allAvailableDailyQuestPool.clear();
    for (const auto& q : assets)
      if (q->questType == QuestType::DailyQuest) manager->allAvailableDailyQuestPool.push_back(q);
    ui = QuestUIManager::Instance();
    Step();
    return manager;
  }
  std::string Title() { return ui->questTrackerTitleText->text; }
  std::string Line() { return ui->questTrackerObjectivesText->text; }
  // Collects the live log entries in display order. Destroyed children and those without an entry
  // controller are skipped, so a list rebuilt in this frame is not counted twice.
  std::vector<game::QuestLogEntryController*> Entries() {
    std::vector<game::QuestLogEntryController*> out;
    for (engine::Transform* child : ui->questLogContentArea->transform().children())
      if (!child->gameObject().IsDestroyed())
        if (auto* e = child->gameObject().GetComponent<game::QuestLogEntryController>()) out.push_back(e);
    return out;
  }
  QuestManager* manager = nullptr;
  QuestUIManager* ui = nullptr;
};

TEST_F(QuestWindowsTest, TrackerLines) {
  // The three objectives show where a line's text comes from: a description, an override when the
  // description is empty, or the name of the objective's type. A counter is added for a required
  // amount of 10 but not for 1.
  game::QuestObjectiveData withOverride = Objective("o", T::KillEnemies, "kill_bosses", 1);
  withOverride.description = "";
  withOverride.descriptionOverride = "Beat a boss";
  game::QuestObjectiveData bare = Objective("b", T::KillEnemies, "kill_elites", 1);
  game::QuestObjectiveData counted = Objective("k", T::KillEnemies, "100kills", 10);
  counted.description = "Defeat monsters";
  struct Case {
    std::vector<game::QuestObjectiveData> objectives;
    std::string expected;
  };
  const Case cases[] = {
      {{counted}, "- Defeat monsters (4/10)"},
      {{withOverride}, "- Beat a boss"},
      {{bare}, "- KillEnemies"},
      {{}, "All objectives completed!"},
  };
  for (const Case& c : cases) {
    auto q = Quest("Q", QuestType::MainStory, c.objectives);
    // Quests are handed out as const, so the cast lets the test set progress without a manager.
    // Only the objective that needs 10 gets 4; the others stay at 0.
    for (auto& o : const_cast<QuestData&>(*q).objectives) o.currentProgress = o.requiredAmount == 10 ? 4 : 0;
    EXPECT_EQ(QuestUIManager::TrackerLine(*q), c.expected);
  }
  assets = {Quest("M", QuestType::MainStory, {counted})};
  Build();
  EXPECT_TRUE(ui->questTrackerPanel->activeSelf());
  EXPECT_EQ(Title(), "No active quests");
  EXPECT_EQ(ui->activeQuestsCountText->text, "0");
  manager->AddQuest("M", true);
  manager->UpdateObjectiveProgress(T::KillEnemies, "100kills", 4);
  EXPECT_EQ(Title(), "M name");
  EXPECT_EQ(Line(), "- Defeat monsters (4/10)");
  EXPECT_EQ(ui->activeQuestsCountText->text, "1");
  // 4 and 6 make the required 10, so M completes. The tracker falls back to its empty title and
  // hides the objectives line.
  manager->UpdateObjectiveProgress(T::KillEnemies, "100kills", 6);
  EXPECT_EQ(Title(), "No active quests");
  EXPECT_FALSE(ui->questTrackerObjectivesText->gameObject().activeSelf());
}

TEST_F(QuestWindowsTest, TheLogWithOnlyDailiesOpensOnDailyAndCountsDown) {
  // D1 is finished by one kill. D2 has no objectives and still does not count as completed, which
  // is why the total below is 1/3 and not 2/3. D3 carries a reward that has no matching resource.
  assets = {Quest("D1", QuestType::DailyQuest, {Objective("o", T::KillEnemies, "100kills", 1)}),
            Quest("D2", QuestType::DailyQuest, {}),
            Quest("D3", QuestType::DailyQuest, {Objective("o", T::KillEnemies, "kill_elites", 2)},
                  {Reward(RewardType::Gold, 1500), Reward(RewardType::Resource, 2, "nothing")})};
  Build();
  manager->GrantInitialDailyQuests();
  manager->UpdateObjectiveProgress(T::KillEnemies, "100kills", 1);
  ui->OpenQuestLog();
  EXPECT_TRUE(ui->IsLogShown());
  // With no main quest active the log opens on the daily list, and the main button is disabled so
  // that no empty list can be chosen.
  EXPECT_EQ(ui->currentFilterType, QuestUIManager::QuestFilterType::Daily);
  EXPECT_FALSE(ui->mainQuestsButton->interactable);
  EXPECT_TRUE(ui->dailyQuestsButton->interactable);
  EXPECT_TRUE(ui->dailyQuestsExclusiveObject->activeSelf());
  Step();
  std::vector<game::QuestLogEntryController*> entries = Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries.back()->questTitleText->text, "D1 name") << "completed quests come last";
  for (auto* e : entries) {
    // A finished daily stays in the list with its check mark, but its button no longer reacts.
    bool done = e->questTitleText->text == "D1 name";
    EXPECT_EQ(e->checkMark->activeSelf(), done);
    EXPECT_EQ(e->button->interactable, !done);
    if (e->questTitleText->text == "D2 name") {
      EXPECT_EQ(e->questObjectivesText->text, "- Нет конкретных целей.");
    }
    if (e->questTitleText->text == "D3 name") {
      EXPECT_EQ(e->questObjectivesText->text, "- KillEnemies (0/2)");
      std::vector<engine::Transform*> rewards;
      for (engine::Transform* r : e->rewardsContainer->transform().children()) rewards.push_back(r);
      ASSERT_EQ(rewards.size(), 2u);
      auto* gold = rewards[0]->gameObject().GetComponent<game::RewardDisplayItemController>();
      auto* unknown = rewards[1]->gameObject().GetComponent<game::RewardDisplayItemController>();
      EXPECT_EQ(gold->amountText->text, "1500");
      EXPECT_TRUE(gold->iconImage->gameObject().activeSelf());
      EXPECT_EQ(unknown->amountText->text, "2");
      EXPECT_FALSE(unknown->iconImage->gameObject().activeSelf()) << "a resource no kind has: amount only";
    }
  }
  EXPECT_EQ(ui->dailyQuestsCompletedCountText->text, "Completed: 1/3");
  // From 08:54:51 to the reset at 10:00:00 is 1 h 5 min 9 s. One frame after the clock moves to
  // 09:59:59 the text must show the last second.
  EXPECT_EQ(ui->dailyQuestsTimeRemainingText->text, "Daily quests will be updated in: 01:05:09");
  engine::Clock::SetFixed(Utc(2026, 3, 4, 9, 59, 59));
  Step();
  EXPECT_EQ(ui->dailyQuestsTimeRemainingText->text, "Daily quests will be updated in: 00:00:01");
  ui->CloseQuestLog();
  EXPECT_FALSE(ui->IsLogShown());
}

TEST_F(QuestWindowsTest, TheTrackerListensAgainAfterBeingSwitchedOff) {
  assets = {Quest("M", QuestType::MainStory, {Objective("k", T::KillEnemies, "100kills", 5)})};
  Build();
  // Switched off and on before any quest exists, so the title below can only change if the window
  // subscribed to the manager again.
  ui->gameObject().SetActive(false);
  ui->gameObject().SetActive(true);
  manager->AddQuest("M", true);
  EXPECT_EQ(Title(), "M name");
  ui->openQuestLogButton->onClick.Invoke();
  EXPECT_TRUE(ui->IsLogShown()) << "the buttons are bound again";
  ui->gameObject().SetActive(false);
  manager->UpdateObjectiveProgress(T::KillEnemies, "100kills", 2);
  // The manager now stands at 2, but the text keeps what was last drawn, 0/5.
  EXPECT_EQ(Line(), "- KillEnemies (0/5)") << "switched off: not listening";
}

TEST_F(QuestWindowsTest, ASecondToastReplacesTheFirst) {
  assets = {Quest("A", QuestType::SideQuest, {}), Quest("B", QuestType::SideQuest, {})};
  Build();
  game::QuestNotificationUI* toast = manager->questNotificationUI.Get();
  ASSERT_TRUE(toast);
  EXPECT_FALSE(toast->gameObject().activeSelf());
  manager->AddQuest("A", false);
  // Lets the first toast run for half a second, so that the second arrives while it is still up.
  Step(30);
  manager->AddQuest("B", false);
  auto* text = toast->notificationText.Get();
  EXPECT_EQ(text->text, "New Quest Added! \nB name");
  Step(30);  // the new fade-in
  EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 1.0f);
  // The three seconds are 180 frames, and 175 of them pass here, so the toast must still be up.
  // The next 40 frames cover the last 5 and leave 35 for the fade-out.
  Step(60 * 3 - 5);
  EXPECT_TRUE(toast->gameObject().activeSelf()) << "shown 3 s after its new fade-in";
  Step(40);
  EXPECT_FALSE(toast->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(toast->canvasGroup->alpha, 0.0f);
}

TEST_F(QuestWindowsTest, TheRewardPanelShowsPlainAmountsAndFades) {
  // TalentPoints and ArenaTickets share a reward type, yet the first has an icon of its own while
  // the second takes the one mapped to the type.
  assets = {Quest("Q", QuestType::MainStory, {Objective("k", T::KillEnemies, "100kills", 1)},
                  {Reward(RewardType::Gold, 1500), Reward(RewardType::CurrencyToken, 1, "TalentPoints"),
                   Reward(RewardType::CurrencyToken, 1, "ArenaTickets")})};
  Build();
  game::QuestRewardPanel* panel = manager->rewardPanel.Get();
  ASSERT_TRUE(panel);
  manager->AddQuest("Q", true);
  manager->UpdateObjectiveProgress(T::KillEnemies, "100kills", 1);
  ASSERT_TRUE(panel->gameObject().activeSelf());
  std::vector<game::RewardDisplayItemController*> rows;
  for (engine::Transform* r : panel->rewardsContainer->transform().children())
    rows.push_back(r->gameObject().GetComponent<game::RewardDisplayItemController>());
  ASSERT_EQ(rows.size(), 3u);
  // The amount is written in full, with no shortening to thousands.
  EXPECT_EQ(rows[0]->amountText->text, "1500");
  EXPECT_EQ(rows[1]->iconImage->sprite, panel->talentPointsIcon);
  EXPECT_EQ(rows[2]->iconImage->sprite, game::RewardIcons::Mapped(RewardType::CurrencyToken, panel->rewardSpriteMappings));
  // Fifteen frames are a quarter of a second, half of the fade-in, so alpha should be near 0.5.
  // The wide bounds allow for a frame either way.
  Step(15);
  EXPECT_GT(panel->canvasGroup->alpha, 0.3f);
  EXPECT_LT(panel->canvasGroup->alpha, 0.7f);
  // A whole cycle is 30 frames in, 180 shown and 30 out. With the 15 already run this makes 260
  // frames against 240.
  Step(30 + 60 * 3 + 30 + 5);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  panel->ShowRewards({});
  // After 180 frames a cycle of 240 is still going, so the panel must be shown even with no rows
  // in it.
  Step(60 * 3);
  EXPECT_TRUE(panel->gameObject().activeSelf()) << "an empty panel runs the full cycle";
  EXPECT_TRUE(panel->IsCycleRunning());
}

}  // namespace
}  // namespace questtest
