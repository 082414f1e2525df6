/*
 * Checks the quest manager's bookkeeping and the authored quests it is fed with. Reports of
 * progress go in through one call, and the tests follow their effects outward: objective counts,
 * rewards, events, the active and completed lists, the tracked quest and the pending hub event.
 * Most tests fill the asset list first and create the manager afterwards, then add quests by id.
 * The final two tests use no manager and check that each authored objective is bound to a pair of
 * type and target that the game reports.
 */
#include <gtest/gtest.h>

#include "game/core/GameManager.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/ResourceManager.hpp"
#include "tests/game/quests/QuestFixture.hpp"

namespace questtest {
namespace {

using game::QuestManager;
using game::Vault;
using T = ObjectiveType;

// Starts the local store before the test body runs, so a test has just to set its assets and then
// ask for the manager.
class QuestManagerTest : public QuestTest {
 protected:
  void SetUp() override {
    QuestTest::SetUp();
    StartLocal();
  }
};

TEST_F(QuestManagerTest, ReportsAdvanceMatchingTargetsAndClamp) {
  // An empty target, as on "any", matches each report of its type, while a filled one has to match
  // exactly. The fourth objective has another type, so the kill reports must pass it by.
  assets = {Quest("Q", QuestType::MainStory,
                  {Objective("named", T::KillEnemies, "100kills", 5), Objective("any", T::KillEnemies, "", 5),
                   Objective("bosses", T::KillEnemies, "kill_bosses", 5), Objective("gold", T::UnlockTalent, "", 5)})};
  QuestManager* m = Manager();
  m->AddQuest("Q", true);
  struct Case {
    T type;
    const char* target;
    int amount;
    int named, any, bosses, gold;
  };
  // The rows build on each other, and the four numbers are the counts after the row. For example
  // "any" goes 1, then 1 + 2 = 3, then 4, then 4 - 3 = 1, and finally 1 + 9 stops at 5.
  const Case cases[] = {
      {T::KillEnemies, "100kills", 1, 1, 1, 0, 0},
      {T::KillEnemies, "kill_bosses", 2, 1, 3, 2, 0},
      {T::KillEnemies, "100KILLS", 1, 1, 4, 2, 0},  // ids are compared exactly
      {T::KillEnemies, "100kills", -3, 0, 1, 2, 0},  // never below 0
      {T::UnlockTalent, "daily_gold_quest", 50, 0, 1, 2, 5},  // overshoot stops at the amount
      {T::KillEnemies, "100kills", 9, 5, 5, 2, 5},
      {T::KillEnemies, "100kills", -9, 5, 5, 2, 5},  // a completed objective no longer matches
  };
  // One pointer serves all the rows, since the boss objective stays at 2 of 5 and the quest
  // therefore never completes.
  QuestData* q = m->GetQuest("Q");
  ASSERT_TRUE(q);
  for (const Case& c : cases) {
    m->UpdateObjectiveProgress(c.type, c.target, c.amount);
    EXPECT_EQ(q->objectives[0].currentProgress, c.named) << c.target << " " << c.amount;
    EXPECT_EQ(q->objectives[1].currentProgress, c.any) << c.target << " " << c.amount;
    EXPECT_EQ(q->objectives[2].currentProgress, c.bosses) << c.target << " " << c.amount;
    EXPECT_EQ(q->objectives[3].currentProgress, c.gold) << c.target << " " << c.amount;
  }
  EXPECT_TRUE(q->objectives[0].isCompleted);
  EXPECT_FALSE(q->objectives[2].isCompleted);
}

TEST_F(QuestManagerTest, RewardsArePaidBeforeTheCompletionEvent) {
  assets = {Quest("Q", QuestType::MainStory, {Objective("k", T::KillEnemies, "100kills", 2)},
                  {Reward(RewardType::Gold, 150)})};
  QuestManager* m = Manager();
  m->AddQuest("Q", true);
  Vault::gold = 10;
  // The handlers write into one list, so the order between different events can be compared, along
  // with the state each handler sees.
  std::vector<std::string> order;
  m->OnObjectiveCompleted.Add([&](QuestData*, game::QuestObjectiveData*) { order.push_back("objective"); });
  m->OnQuestCompleted.Add([&](QuestData* q) {
    order.push_back("quest gold=" + std::to_string(Vault::gold) + " done=" + std::to_string(q->isCompleted));
  });
  m->OnObjectiveProgressUpdated.Add([&](QuestData*, game::QuestObjectiveData*) {
    order.push_back("progress completedList=" + std::to_string(m->CompletedQuests().size()));
  });
  m->UpdateObjectiveProgress(T::KillEnemies, "100kills", 1);
  m->UpdateObjectiveProgress(T::KillEnemies, "100kills", 1);
  // The first report gives just the progress entry. The second completes the objective, pays 10 +
  // 150 = 160 and completes the quest, and its progress event comes last. A progress listener can
  // therefore be handed a quest that is already in the completed list.
  const std::vector<std::string> expected = {"progress completedList=0", "objective", "quest gold=160 done=1",
                                             "progress completedList=1"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(Events("quest_completed").size(), 1u);
  EXPECT_FALSE(m->IsQuestActive("Q"));
  EXPECT_TRUE(m->IsQuestCompleted("Q"));
}

TEST_F(QuestManagerTest, RewardKinds) {
  game::ItemDatabase items;
  auto sword = std::make_shared<game::ItemData>();
  sword->itemID = "Sword";
  sword->itemName = "Sword";
  sword->itemType = game::ItemType::Misc;
  const game::ItemData* swordData = items.Add(sword);
  auto* inventory = world->CreateObject("Inventory")->AddComponent<game::InventoryManager>();
  auto* resources = world->CreateObject("Resources")->AddComponent<game::ResourceManager>();
  Step();
  struct Case {
    game::QuestRewardData reward;
    int tickets, talents, ironOre, gold, items;
  };
  // For an item the amount of 3 is not a count: one entry is added, with level 3 and quantity 1.
  game::QuestRewardData item = Reward(RewardType::Item, 3);
  item.itemToGrant = swordData;
  // Token and resource names must match exactly, so "talentpoints" and "Iron Ore" pay nothing.
  // Gold has its own reward kind, and a token named "Gold" pays none. An ally reward changes none
  // of the counted values.
  const Case cases[] = {
      {Reward(RewardType::CurrencyToken, 2, "ArenaTickets"), 2, 0, 0, 0, 0},
      {Reward(RewardType::CurrencyToken, 2, "TalentPoints"), 0, 2, 0, 0, 0},
      {Reward(RewardType::CurrencyToken, 2, "talentpoints"), 0, 0, 0, 0, 0},
      {Reward(RewardType::CurrencyToken, 2, "Gold"), 0, 0, 0, 0, 0},
      {Reward(RewardType::Resource, 4, "iron_ore"), 0, 0, 4, 0, 0},
      {Reward(RewardType::Resource, 4, "Iron Ore"), 0, 0, 0, 0, 0},
      {Reward(RewardType::Gold, 7), 0, 0, 0, 7, 0},
      {Reward(RewardType::Ally, 7), 0, 0, 0, 0, 0},
      {item, 0, 0, 0, 0, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string id = "R" + std::to_string(n++);
    // The quest has no objectives, so the forced completion does nothing but complete it and pay
    // its single reward.
    assets = {Quest(id, QuestType::SideQuest, {}, {c.reward})};
    QuestManager* m = Manager();
    // The vault is cleared for each case. Resources and inventory live on through the loop, so
    // those are compared as differences from before.
    Vault::Reset();
    int oreBefore = resources->GetResource(game::ResourceType::Iron_Ore);
    size_t itemsBefore = inventory->inventoryItems.size();
    m->ForceCompleteQuest(id);
    EXPECT_EQ(Vault::arenaTickets, c.tickets) << id;
    EXPECT_EQ(Vault::talentPoints, c.talents) << id;
    EXPECT_EQ(Vault::gold, c.gold) << id;
    EXPECT_EQ(resources->GetResource(game::ResourceType::Iron_Ore) - oreBefore, c.ironOre) << id;
    EXPECT_EQ(inventory->inventoryItems.size() - itemsBefore, static_cast<size_t>(c.items)) << id;
    // Each case needs a manager built from its own asset list. The frame after Destroy lets the
    // old one go before the next is created.
    world->Destroy(&m->gameObject());
    Step();
  }
  // Stops the test here if no item arrived, because back() on an empty list is undefined.
  ASSERT_FALSE(inventory->inventoryItems.empty());
  EXPECT_EQ(inventory->inventoryItems.back()->level, 3) << "an item reward's amount is its level";
  EXPECT_EQ(inventory->inventoryItems.back()->quantity, 1);
}

TEST_F(QuestManagerTest, ForcedCompletionOfAQuestNeverStarted) {
  assets = {Quest("F", QuestType::TutorialQuest, {Objective("a", T::KillEnemies, "100kills", 3)},
                  {Reward(RewardType::Gold, 40)})};
  QuestManager* m = Manager();
  // Forcing completion skips the start, so no added or started event may appear. The objective
  // still reports its completion and is filled up to its amount of 3.
  int objectiveEvents = 0, added = 0;
  m->OnObjectiveCompleted.Add([&](QuestData*, game::QuestObjectiveData*) { ++objectiveEvents; });
  m->OnQuestAdded.Add([&](QuestData*) { ++added; });
  Vault::gold = 0;
  m->ForceCompleteQuest("F");
  EXPECT_TRUE(m->IsQuestCompleted("F"));
  EXPECT_EQ(Vault::gold, 40);
  EXPECT_EQ(objectiveEvents, 1);
  EXPECT_EQ(added, 0);
  EXPECT_TRUE(Events("quest_started").empty());
  ASSERT_EQ(Events("quest_completed").size(), 1u);
  EXPECT_EQ(Events("quest_completed")[0], R"({"quest_id":"F","quest_name":"F name","quest_type":"TutorialQuest"})");
  EXPECT_EQ(m->GetQuest("F")->objectives[0].currentProgress, 3);
  // The quest is now in the completed list, so forcing it again must neither pay nor complete it a
  // second time.
  m->ForceCompleteQuest("F");
  EXPECT_EQ(Vault::gold, 40) << "a completed quest is not paid twice";
}

TEST_F(QuestManagerTest, StartsRefuseOpenAndCompletedQuests) {
  assets = {Quest("A", QuestType::SideQuest, {Objective("k", T::KillEnemies, "100kills", 1)})};
  QuestManager* m = Manager();
  // Three starts through both entry points leave one open quest and, as checked at the end, one
  // start event.
  m->StartQuest(assets[0].get(), true);
  m->StartQuest(assets[0].get(), true);
  m->AddQuest("A", true);
  EXPECT_EQ(m->ActiveQuests().size(), 1u);
  // Progress is written into the manager's own object. If it shared the asset, a completed quest
  // would leave the asset changed as well.
  EXPECT_NE(m->ActiveQuests()[0].get(), assets[0].get()) << "the manager holds copies";
  m->UpdateObjectiveProgress(T::KillEnemies, "100kills", 1);
  EXPECT_FALSE(assets[0]->objectives[0].isCompleted) << "the asset is never changed";
  // The quest has moved to the completed list, and being completed blocks a start just as being
  // open does. The empty and the unknown id below are ignored without an event.
  m->StartQuest(assets[0].get(), true);
  m->AddQuest("A", true);
  m->AddQuest("", true);
  m->AddQuest("nothing", true);
  EXPECT_TRUE(m->ActiveQuests().empty());
  EXPECT_EQ(Events("quest_started").size(), 1u);
  EXPECT_EQ(Events("quest_started")[0], R"({"quest_id":"A","quest_name":"A name","quest_type":"SideQuest"})");
}

TEST_F(QuestManagerTest, TrackingPrefersMainThenTutorialThenDaily) {
  // Each quest has a different target, so a report finishes exactly one of them and the tracking
  // has to fall to the next in rank.
  assets = {Quest("S", QuestType::SideQuest, {Objective("k", T::KillEnemies, "100kills", 1)}),
            Quest("T", QuestType::TutorialQuest, {Objective("k", T::KillEnemies, "kill_bosses", 1)}),
            Quest("M", QuestType::MainStory, {Objective("k", T::KillEnemies, "kill_elites", 1)}),
            Quest("D", QuestType::DailyQuest, {Objective("k", T::PlayerLevelReached, "daily_lvlup_quest", 1)})};
  QuestManager* m = Manager();
  m->AddQuest("S", true);
  EXPECT_EQ(m->CurrentTrackedQuest(), nullptr) << "side quests are never tracked by the priority";
  m->AddQuest("T", true);
  EXPECT_EQ(m->CurrentTrackedQuest()->questID, "T");
  m->AddQuest("M", true);
  EXPECT_EQ(m->CurrentTrackedQuest()->questID, "M");
  // Granting the daily quest leaves the main story quest tracked. It becomes visible after both
  // the main and the tutorial quest are done.
  m->GrantInitialDailyQuests();
  m->UpdateObjectiveProgress(T::KillEnemies, "kill_elites", 1);
  EXPECT_EQ(m->CurrentTrackedQuest()->questID, "T");
  m->UpdateObjectiveProgress(T::KillEnemies, "kill_bosses", 1);
  EXPECT_EQ(m->CurrentTrackedQuest()->questID, "D");
  m->UpdateObjectiveProgress(T::PlayerLevelReached, "daily_lvlup_quest", 1);
  // The side quest is still open here, since "100kills" was never reported, and yet nothing is
  // tracked.
  EXPECT_EQ(m->CurrentTrackedQuest(), nullptr);
}

TEST_F(QuestManagerTest, ArenaReportsSetThePendingHubEventOnlyWithAnOpenQuest) {
  assets = {Quest("M", QuestType::MainStory, {Objective("k", T::KillEnemies, "100kills", 9)})};
  engine::GameObject* go = world->CreateObject("GameManager");
  go->SetActive(false);
  auto* gm = go->AddComponent<game::GameManager>();
  go->SetActive(true);
  QuestManager* m = Manager();
  // No quest is open yet, so this report must leave the pending event empty.
  m->UpdateObjectiveProgress(T::CompleteExpeditionStage, "comp_3_arena", 1);
  EXPECT_EQ(gm->eventToTriggerOnHubLoad, "");
  m->AddQuest("M", true);
  // The open quest wants kills and does not match this report. That some quest is open is enough
  // for the event to be set.
  m->UpdateObjectiveProgress(T::CompleteExpeditionStage, "comp_3_arena", 1);
  EXPECT_EQ(gm->eventToTriggerOnHubLoad, "HubLoadedAfterWave3");
  // The pending event is a single value, so this later report replaces the one from the third
  // arena.
  m->UpdateObjectiveProgress(T::CompleteExpeditionStage, "8level_arena_tut", 1);
  EXPECT_EQ(gm->eventToTriggerOnHubLoad, "HubLoadedAfterWave8");
}

TEST(QuestAssetsTest, AuthoredQuestsBindOnlyToReportedPairs) {
  // This is a plain test without the fixture, so it resets the static state itself.
  testsupport::ResetStatics();
  const auto& quests = game::QuestAssets::Default();
  int daily = 0, tavern = 0, barracks = 0;
  bool expedition = false;
  for (const auto& q : quests) {
    // An objective bound to a pair that nothing reports could never advance, and its quest could
    // not be finished in play. The message names the quest and objective to correct.
    for (const auto& o : q->objectives)
      EXPECT_TRUE(game::QuestAssets::IsReported(o.objectiveType, o.targetID)) << q->questID << "." << o.objectiveID;
    // The comparison is added as 0 or 1.
    daily += q->questType == QuestType::DailyQuest;
    tavern += q->questGiverNPCID == "NPC_TAVERN";
    barracks += q->questGiverNPCID == "NPC_BARRACKS";
    expedition |= q->questID == "QUEST_START_EXPEDITION";
  }
  EXPECT_GE(daily, 7);
  EXPECT_GE(tavern, 4);
  EXPECT_LE(tavern, 5);
  EXPECT_GE(barracks, 4);
  EXPECT_LE(barracks, 5);
  EXPECT_TRUE(expedition);
  // An exact count, unlike the ranges above: a quest refused while loading would show up as a
  // smaller number. Adding or removing an authored quest means changing this figure.
  EXPECT_EQ(quests.size(), 28u) << "every authored quest loads";
}

TEST(QuestAssetsTest, AQuestBoundToAPairNothingReportsIsRefused) {
  testsupport::ResetStatics();
  struct Case {
    int type;
    const char* target;
    bool loads;
  };
  // The pair is judged as a whole. "daily_gold_quest" loads with type 7 but not with type 13, and
  // an empty target is accepted for type 15 but refused for types 2 and 6.
  const Case cases[] = {
      {15, "100kills", true},       {15, "", true},           {15, "kill_dragons", false},
      {2, "", false},               {6, "", false},           {7, "daily_gold_quest", true},
      {7, "sword_brutality", true}, {13, "daily_gold_quest", false},
  };
  for (const Case& c : cases) {
    engine::OrderedJson json = {{"questID", "X"},
                                {"objectives", {{{"objectiveID", "o"}, {"objectiveType", c.type}, {"targetID", c.target}}}}};
    // A refused quest comes back as a null pointer, so one unreported objective is enough to drop
    // the whole quest.
    EXPECT_EQ(game::QuestAssets::Parse(json, "Quests/Test", nullptr) != nullptr, c.loads) << c.type << " " << c.target;
  }
}

}  // namespace
}  // namespace questtest
