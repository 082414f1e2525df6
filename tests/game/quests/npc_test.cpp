/*
 * Runs quest-giving keepers through their frames and dialogs: what they offer, when they redraw
 * and save, which marker they show, and how a quest goes from offer to hand-in. A test prepares
 * the store, builds a small town, steps frames and then looks at the keeper, the dialog window and
 * the quest manager together. The keeper's selection depends on the store being loaded and on the
 * stored grant flag, so the order of preparing the store and stepping is part of what is tested.
 * Progress is reported to the manager, and the keeper picks it up from there.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/content/QuestContent.hpp"
#include "game/core/Vault.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/CharacterRig.hpp"
#include "game/quests/QuestTutorialSystem/NPCController.hpp"
#include "game/quests/QuestTutorialSystem/NPCDialogManager.hpp"
#include "game/quests/QuestTutorialSystem/NPCQuestGiver.hpp"
#include "game/quests/QuestTutorialSystem/TutorialLinks.hpp"
#include "tests/game/quests/QuestFixture.hpp"

namespace questtest {
namespace {

using game::NPCDialogManager;
using game::NPCQuestGiver;
using game::QuestManager;
using game::VoziDAZ;
using T = ObjectiveType;

// Holds five side quests and a town to offer them in. The object pointers below are null until
// Town has run, and the store flags must be set by the test itself.
class NpcTest : public QuestTest {
 protected:
  void SetUp() override {
    QuestTest::SetUp();
    engine::ShuffleRandom::Seed(5);
    engine::Clock::SetFixed(Utc(2026, 3, 4, 12, 0), 3 * 3600);
    for (int i = 0; i < 5; ++i) {
      // S0 wants "kill_bosses" and the others "kill_elites", so one report of each finishes
      // whichever three were drawn. Two offer lines make a test press continue before it can
      // accept.
      auto q = Quest("S" + std::to_string(i), QuestType::SideQuest,
                     {Objective("o", T::KillEnemies, i == 0 ? "kill_bosses" : "kill_elites", 1)},
                     {Reward(RewardType::Gold, 10)});
      const_cast<QuestData&>(*q).questOfferDialog = {"Offer one of " + q->questID, "Offer two"};
      const_cast<QuestData&>(*q).questCompleteDialog = {"Thanks for " + q->questID};
      assets.push_back(q);
    }
  }
  // Writes the two flags straight into the store, so a keeper finds side quests granted without
  // the tutorial being played.
  void Grant() {
    VoziDAZ::SetBool("SideQuests_InitialGranted", true);
    VoziDAZ::SetBool("TutorialCompleted", true);
  }
  // The hero, the quest manager, the dialog window and one keeper.
  NPCQuestGiver* Town(bool step = true) {
    hero = world->CreateObject("Hero");
    hero->tag = "Player";
    movement = hero->AddComponent<game::CharacterMovement>();
    manager = Manager(false);
    game::QuestContent::RegisterTemplates();
    game::QuestContent::BuildHubNpcs(*world);
    dialog = NPCDialogManager::Instance();
    engine::GameObject* keeper = world->CreateObject("Keeper");
    keeper->transform().SetPosition({5, 5, 0});
    available = world->CreateObject("Available");
    complete = world->CreateObject("Complete");
    auto* giver = keeper->AddComponent<NPCQuestGiver>();
    giver->npcID = "NPC_TEST";
    // This is the whole pool of five. The keeper's current quests are a selection of three from
    // it.
    giver->availableQuests = assets;
    giver->questAvailableIcon = available;
    giver->questCompleteIcon = complete;
    // Both markers start hidden, so one that shows later was switched on by the keeper.
    available->SetActive(false);
    complete->SetActive(false);
    if (step) Step();
    return giver;
  }
  // A set makes comparisons independent of the drawn order. Repeated ids would also collapse in
  // it, so a size of 3 means three different quests.
  std::set<std::string> Offered(NPCQuestGiver* giver) {
    std::set<std::string> out;
    for (const auto& q : giver->GetCurrentActiveQuests()) out.insert(q->questID);
    return out;
  }
  engine::GameObject* hero = nullptr;
  game::CharacterMovement* movement = nullptr;
  QuestManager* manager = nullptr;
  NPCDialogManager* dialog = nullptr;
  engine::GameObject* available = nullptr;
  engine::GameObject* complete = nullptr;
};

TEST_F(NpcTest, BeforeTheGrantTheKeeperHasNothingAndSavesOnlyOnChange) {
  StartLocal();
  int changes = 0;
  std::string last;
  // Taken before the town exists, so a save made in the keeper's first frame is counted too.
  const int savesBefore = VoziDAZ::savesWritten;
  NPCQuestGiver* giver = Town();
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    std::string now = VoziDAZ::GetString("NPCQuests_NPC_TEST", "");
    // `last` starts empty, so the first write of the empty record counts as the one allowed
    // change. Writing an identical text again would slip past this count, which is why the saves
    // are counted as well.
    if (now != last) ++changes;
    last = now;
  }
  EXPECT_LE(changes, 1) << "at most one write in 60 frames";
  EXPECT_LE(VoziDAZ::savesWritten - savesBefore, 1) << "and at most one save";
  EXPECT_EQ(last, R"({"npcID":"NPC_TEST","lastRefreshDate":"","activeQuestIDs":[]})");
  EXPECT_EQ(giver->CurrentIcon(), nullptr);
  giver->StartInteraction();
  EXPECT_EQ(dialog->CurrentDialogType(), NPCDialogManager::DialogType::Simple);
  // The line has 27 characters and typing takes two frames for each, 54 frames in all, so 60 are
  // enough to finish it.
  Step(60);
  EXPECT_EQ(dialog->dialogText->text, "У меня нет заданий для вас.");
}

TEST_F(NpcTest, AFirstFrameKeeperDoesNotWriteOverTheStoredGrant) {
  // The save store is still loading when the hub's first frame runs.
  NPCQuestGiver* giver = Town();
  Step(5);
  EXPECT_FALSE(giver->StateLoaded());
  game::VoziDAZ::Initialize(false, nullptr);
  Grant();
  // The record is dated now, so its selection is not yet due for a redraw. It names two quests of
  // the pool and one id that does not exist.
  VoziDAZ::SetString("NPCQuests_NPC_TEST",
                     R"({"npcID":"NPC_TEST","lastRefreshDate":")" +
                         std::to_string(engine::DateText::ToLocalBinary(engine::Clock::UtcNowUnixMicroseconds())) +
                         R"(","activeQuestIDs":["S3","S1","gone"]})");
  // The mark comes after the values are written. From here on the store counts as loaded, and the
  // next frame lets the keeper read the grant and its selection.
  game::VoziDAZ::MarkLoadedDataApplied();
  Step();
  EXPECT_TRUE(VoziDAZ::GetBool("SideQuests_InitialGranted", false));
  EXPECT_EQ(Offered(giver), (std::set<std::string>{"S1", "S3"})) << "the stored selection, unknown ids dropped";
  EXPECT_EQ(giver->CurrentIcon(), available);
}

TEST_F(NpcTest, ThreeDistinctOffersFromFiveRedrawnAfterThreeLocalDays) {
  StartLocal();
  Grant();
  NPCQuestGiver* giver = Town();
  std::set<std::string> first = Offered(giver);
  EXPECT_EQ(first.size(), 3u);
  EXPECT_EQ(giver->CurrentIcon(), available);
  EXPECT_LT(std::stoll(giver->LastQuestRefreshDate()), 0) << "stored as a local binary date";
  // The clock moves and a single frame follows. One minute short of three days the selection must
  // still be the same.
  engine::Clock::Advance(3 * 86400 - 60);
  Step();
  EXPECT_EQ(Offered(giver), first);
  int redraws = 0;
  std::string date = giver->LastQuestRefreshDate();
  // Now 259201 s have passed since the draw, one second over three days.
  engine::Clock::Advance(61);
  Step();
  // The date is compared and not the offers, because a new draw of three from five can give the
  // same three again.
  redraws += giver->LastQuestRefreshDate() != date;
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(giver->GetCurrentActiveQuests().size(), 3u);
}

TEST_F(NpcTest, OfferAcceptCompleteAndHandIn) {
  StartLocal();
  Grant();
  NPCQuestGiver* giver = Town();
  // In reach, E opens the offer dialog.
  hero->transform().SetPosition({6, 5.5f, 0});
  Step();
  ASSERT_TRUE(giver->IsPlayerInRange());
  giver->StartInteraction();
  ASSERT_TRUE(dialog->IsOpen());
  EXPECT_FALSE(movement->isMovementEnabled);
  EXPECT_EQ(dialog->CurrentDialogType(), NPCDialogManager::DialogType::QuestOffer);
  EXPECT_TRUE(dialog->IsTyping());
  EXPECT_TRUE(dialog->continueButton->gameObject().activeSelf());
  EXPECT_FALSE(dialog->acceptButton->gameObject().activeSelf());
  dialog->OnContinueClicked();  // finishes the typing first
  EXPECT_FALSE(dialog->IsTyping());
  EXPECT_EQ(dialog->CurrentMessageIndex(), 0);
  // The first press ended the typing and stayed on message 0. This one moves on to the last
  // message, where accept and decline are expected at once, with no frame in between.
  dialog->OnContinueClicked();
  EXPECT_EQ(dialog->CurrentMessageIndex(), 1);
  EXPECT_TRUE(dialog->acceptButton->gameObject().activeSelf());
  EXPECT_TRUE(dialog->declineButton->gameObject().activeSelf());
  // Read while the dialog is open, for comparison after accepting has closed it.
  const size_t offered = dialog->CurrentQuests().size();
  dialog->acceptButton->onClick.Invoke();
  EXPECT_FALSE(dialog->IsOpen());
  EXPECT_TRUE(movement->isMovementEnabled) << "movement given back on close";
  // One press accepts all the quests in the dialog: the manager's list goes from empty to the
  // offered count.
  EXPECT_EQ(manager->ActiveQuests().size(), offered);
  EXPECT_EQ(giver->CurrentIcon(), available) << "accepted, unfinished: still the available marker";
  giver->StartInteraction();
  EXPECT_EQ(dialog->CurrentDialogType(), NPCDialogManager::DialogType::Simple) << "nothing left to offer";
  dialog->CloseDialog();

  // If S0 is not among the accepted quests, the first report finishes all of them and the second
  // matches nothing.
  manager->UpdateObjectiveProgress(T::KillEnemies, "kill_elites", 1);
  manager->UpdateObjectiveProgress(T::KillEnemies, "kill_bosses", 1);
  Step();
  giver->StartInteraction();
  EXPECT_EQ(giver->CurrentIcon(), complete);
  ASSERT_EQ(dialog->CurrentDialogType(), NPCDialogManager::DialogType::QuestComplete);
  dialog->OnContinueClicked();
  // The label is looked up once, with inactive children included, and kept, since the same button
  // is used for accepting and for handing in.
  auto* label = dialog->acceptButton->gameObject().GetComponentInChildren<engine::Text>(true);
  EXPECT_TRUE(dialog->acceptButton->gameObject().activeSelf());
  EXPECT_EQ(label->text, "Сдать");
  // The rewards were paid when the reports completed the quests, so the gold is noted here and
  // must not move when they are handed in.
  const int gold = game::Vault::gold;
  dialog->acceptButton->onClick.Invoke();
  EXPECT_EQ(game::Vault::gold, gold) << "handing in pays nothing again";
  EXPECT_TRUE(giver->GetCurrentActiveQuests().empty());
  EXPECT_EQ(giver->CurrentIcon(), nullptr);
  // A later offer dialog gets its own label back.
  dialog->StartQuestOfferDialog(giver, {assets[0]->Copy()});
  dialog->OnContinueClicked();
  dialog->OnContinueClicked();
  EXPECT_EQ(label->text, "Accept");
}

TEST_F(NpcTest, TypingSixtyCharactersTakesTwoSeconds) {
  StartLocal();
  NPCQuestGiver* giver = Town();
  const std::string sixty(60, 'a');
  dialog->StartSimpleDialog(giver, {sixty});
  int frames = 0;
  // The cap of 1000 frames ends the loop if the typing never finishes, so the test fails instead
  // of hanging.
  while (dialog->IsTyping() && frames < 1000) {
    Step();
    ++frames;
  }
  // Sixty characters in 120 frames is one character every two frames.
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(dialog->dialogText->text, sixty);
  dialog->StartSimpleDialog(giver, {"Привет"});
  // Six letters need twelve frames, so after five the line is part typed.
  Step(5);
  const std::string typed = dialog->dialogText->text;
  EXPECT_FALSE(typed.empty());
  EXPECT_LT(typed.size(), std::string("Привет").size());
  // These letters take two bytes each in UTF-8. An odd length would mean that a letter had been
  // cut in half.
  EXPECT_EQ(typed.size() % 2, 0u) << "whole letters of a Cyrillic line: " << typed;
}

}  // namespace
}  // namespace questtest

namespace questtest {
namespace {

TEST_F(NpcTest, TheKeepersBodyHasFiftyHealthNoBarAndStandsIdle) {
  engine::GameObject* go = world->CreateObject("Keeper");
  // The object stays inactive while its rig and controller are attached, so both are in place when
  // it is activated.
  go->SetActive(false);
  game::CharacterRig::Parts parts = game::CharacterRig::Attach(*go);
  auto* body = go->AddComponent<game::NPCController>();
  go->SetActive(true);
  Step(20);
  EXPECT_FLOAT_EQ(body->maxHP, 50);
  EXPECT_FLOAT_EQ(body->hp, 50);
  EXPECT_FALSE(body->healthBar) << "no health bar";
  ASSERT_NE(parts.character, nullptr);
  EXPECT_EQ(parts.character->GetState(), game::AnimationState::Idle);
}

}  // namespace
}  // namespace questtest

namespace questtest {
namespace {

TEST_F(NpcTest, TheTutorialsGrantReachesEveryKeeperAndIsSharedThroughTheSave) {
  StartLocal();
  VoziDAZ::SetBool("TutorialCompleted", true);
  NPCQuestGiver* giver = Town();
  EXPECT_TRUE(giver->GetCurrentActiveQuests().empty());
  // The keeper already exists and no frame runs before the checks, so the grant has to reach it
  // and fill its offers within this call.
  game::TutorialLinks::GrantInitialSideQuests(*world);
  EXPECT_TRUE(giver->AreSideQuestsGranted());
  EXPECT_EQ(giver->GetCurrentActiveQuests().size(), 3u);
  EXPECT_TRUE(VoziDAZ::GetBool("SideQuests_InitialGranted", false));
  EXPECT_EQ(giver->CurrentIcon(), available);
}

}  // namespace
}  // namespace questtest
