// What the player sees of quests in the real hub: the tracker, the log's two lists, the keepers'
// dialogs, the new-quest toast, the reward panel and the keepers with their markers.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.hpp"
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
    StepSeconds(1.5f);
    quests = game::QuestManager::Instance();
    ui = game::QuestUIManager::Instance();
    ASSERT_NE(quests, nullptr);
    ASSERT_NE(ui, nullptr);
  }
  void Teleport(engine::Vector2 to) {
    engine::GameObject* hero = world->FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    if (auto* body = hero->GetComponent<engine::Rigidbody2D>()) body->SetPosition(to);
    else hero->transform().SetPosition({to.x, to.y, 0});
  }
  static bool Colourful(const testsupport::Pixels& p) {
    return !p.IsBlank() && p.CountNear(p.At(0, 0), 4) < p.width * p.height * 9 / 10;
  }
  game::QuestManager* quests = nullptr;
  game::QuestUIManager* ui = nullptr;
};

TEST_F(QuestScreenshotTest, TheTrackerAndBothLogLists) {
  quests->AddQuest("MAIN_THIN_THE_HORDE", true);
  quests->AddQuest("QUEST_START_EXPEDITION", true);
  quests->GrantInitialDailyQuests();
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
  EXPECT_EQ(ui->dailyQuestsCompletedCountText->text.rfind("Completed: ", 0), 0u);
}

TEST_F(QuestScreenshotTest, TheKeepersWithTheirMarkersAndTheirDialogs) {
  // A player whose tutorial is done: the keepers' buildings are open and their quests granted.
  ASSERT_NE(game::TutorialManager::Instance(), nullptr);
  game::TutorialManager::Instance()->CompleteTutorial(true);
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
  for (auto& q : offers) q->questOfferDialog.clear();  // the keeper's own line: "У меня есть задание для вас!"
  dialog->StartQuestOfferDialog(tavern, offers);
  testsupport::Pixels offer = screen->Capture("quest_dialog_offer.png", 90);
  EXPECT_TRUE(Colourful(offer));
  EXPECT_EQ(dialog->dialogText->text, "У меня есть задание для вас!");
  dialog->acceptButton->onClick.Invoke();
  testsupport::Pixels toast = screen->Capture("quest_toast.png", 40);
  EXPECT_TRUE(Colourful(toast));

  for (const auto& q : offers)
    for (const auto& o : q->objectives) quests->UpdateObjectiveProgress(o.objectiveType, o.targetID, o.requiredAmount);
  testsupport::Pixels rewards = screen->Capture("quest_reward_panel.png", 40);
  EXPECT_TRUE(Colourful(rewards));
  tavern->StartInteraction();
  ASSERT_EQ(dialog->CurrentDialogType(), game::NPCDialogManager::DialogType::QuestComplete);
  while (dialog->continueButton->gameObject().activeSelf()) dialog->OnContinueClicked();
  dialog->OnContinueClicked();
  testsupport::Pixels handIn = screen->Capture("quest_dialog_hand_in.png", 5);
  EXPECT_TRUE(Colourful(handIn));
}

}  // namespace
