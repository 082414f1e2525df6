/*
 * Saves, loads and recovers the quest manager's progress record, and checks the stored text
 * against what the manager holds in memory. A test either puts text under the progress key and
 * builds a manager to read it, or changes quests and watches the manager write. Stepping the world
 * supplies the frames in which delayed writes fall due. Storage and the vault's static gold
 * outlive a manager, so a test that builds several of them destroys the old one and runs a frame
 * first, and one that counts gold sets its starting value itself.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/Vault.hpp"
#include "tests/game/quests/QuestFixture.hpp"

namespace questtest {
namespace {

using game::QuestManager;
using game::Vault;
using game::VoziDAZ;
using T = ObjectiveType;

class QuestPersistenceTest : public QuestTest {
 protected:
  void SetUp() override {
    QuestTest::SetUp();
    // A has two objectives so that ten reports on "100kills" fill the first and leave "boss" at 0.
    // The quest then stays active, and its progress can still be read under activeQuests.
    assets = {Quest("A", QuestType::MainStory,
                    {Objective("kills", T::KillEnemies, "100kills", 10), Objective("boss", T::KillEnemies, "kill_bosses", 1)},
                    {Reward(RewardType::Gold, 25)}),
              Quest("B", QuestType::SideQuest, {Objective("elites", T::KillEnemies, "kill_elites", 3)}),
              Quest("C", QuestType::MainStory, {Objective("x", T::KillEnemies, "100kills", 2)})};
    StartLocal();
  }
};

// Every report restarts the ten-second wait. Reports fall on frames 0, 30 and so on to 270, ten in
// all, so the write is due about frame 870. The loop runs to frame 1200, which leaves 330 frames
// in which a second write would show.
TEST_F(QuestPersistenceTest, TenReportsGiveOneWriteTenSecondsAfterTheLast) {
  QuestManager* m = Manager();
  m->AddQuest("A", true);
  // Taken after the quest is added, because a start writes at once and that write must not be
  // counted.
  std::string last = Stored();
  int writes = 0;
  float sinceLastReport = 0;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    if (frame < 60 * 5 && frame % 30 == 0) {
      m->UpdateObjectiveProgress(T::KillEnemies, "100kills", 1);
      // Set back before the frame is run, so the frame that carries the report counts towards the
      // ten seconds. The tolerance of 0.05 s below is three frames.
      sinceLastReport = 0;
    }
    Step();
    sinceLastReport += 1.0f / 60;
    if (Stored() != last) {
      ++writes;
      last = Stored();
      EXPECT_NEAR(sinceLastReport, 10.0f, 0.05f);
    }
  }
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(engine::Json::parse(Stored())["activeQuests"][0]["objectivesProgress"][0]["currentProgress"], 10);
}

TEST_F(QuestPersistenceTest, AStartWritesAtOnceAndCancelsThePendingWrite) {
  QuestManager* m = Manager();
  m->AddQuest("A", true);
  m->UpdateObjectiveProgress(T::KillEnemies, "100kills", 2);
  EXPECT_TRUE(m->HasPendingDelayedSave());
  m->AddQuest("C", true);
  EXPECT_FALSE(m->HasPendingDelayedSave());
  engine::Json stored = engine::Json::parse(Stored());
  EXPECT_EQ(stored["activeQuests"].size(), 2u);
  // The write made for C also carries A's two kills, which is why the pending write can be dropped
  // without losing progress.
  EXPECT_EQ(stored["activeQuests"][0]["objectivesProgress"][0]["currentProgress"], 2);
}

TEST_F(QuestPersistenceTest, PauseAndQuitWriteWhatIsPending) {
  for (bool quit : {false, true}) {
    QuestManager* m = Manager();
    m->AddQuest("A", true);
    m->UpdateObjectiveProgress(T::KillEnemies, "100kills", 1);
    // The report is still waiting at this point, so this text lacks the kill and any flush must
    // change it.
    std::string before = Stored();
    if (quit)
      world->RaiseApplicationQuit();
    else
      world->RaiseApplicationPause(true);
    EXPECT_NE(Stored(), before) << (quit ? "quit" : "pause");
    EXPECT_FALSE(m->HasPendingDelayedSave());
    // The manager is destroyed and a frame run before the record is reset, so the second pass
    // builds its own manager and does not meet the first one's quest.
    world->Destroy(&m->gameObject());
    Step();
    VoziDAZ::SetString(QuestManager::ProgressKey, "");
  }
}

// Both layouts of the record must load alike. The indented one also names an objective, a quest
// and a completed quest that have no asset, and these are dropped without spoiling their
// neighbours.
TEST_F(QuestPersistenceTest, GoldenStoredRecordsLoad) {
  const char* pretty = R"({
    "activeQuests": [
        {
            "questID": "A",
            "objectivesProgress": [
                { "objectiveID": "kills", "currentProgress": 4, "isCompleted": false },
                { "objectiveID": "gone", "currentProgress": 9, "isCompleted": true }
            ],
            "isTracked": true
        },
        { "questID": "Removed", "objectivesProgress": [], "isTracked": false },
        { "questID": "C", "objectivesProgress": [], "isTracked": true }
    ],
    "completedQuestIDs": [ "B", "B", "Unknown" ]
})";
  const char* compact =
      R"({"activeQuests":[{"questID":"A","objectivesProgress":[{"objectiveID":"kills","currentProgress":4,"isCompleted":false}],"isTracked":true},{"questID":"C","objectivesProgress":[],"isTracked":true}],"completedQuestIDs":["B","B"]})";
  for (const char* text : {pretty, compact}) {
    VoziDAZ::SetString(QuestManager::ProgressKey, text);
    QuestManager* m = Manager();
    ASSERT_EQ(m->ActiveQuests().size(), 2u) << "an entry whose asset is gone is dropped";
    EXPECT_EQ(m->ActiveQuests()[0]->objectives[0].currentProgress, 4);
    // In the indented text "gone" stands second with 9, where the asset has "boss". The 0 here
    // shows that progress is matched by objectiveID and not by position.
    EXPECT_EQ(m->ActiveQuests()[0]->objectives[1].currentProgress, 0) << "absent from the record: as authored";
    EXPECT_EQ(m->ActiveQuests()[0]->name, "A_RuntimeInstance_Active");
    // A and C are both stored as tracked, and the last one would win while the record is read. The
    // daily load that follows chooses again, which gives A.
    EXPECT_EQ(m->CurrentTrackedQuest()->questID, "A") << "the main quest first after the daily load";
    // Completed ids are not made unique: "B" twice gives two quests, while "Unknown" gives none.
    ASSERT_EQ(m->CompletedQuests().size(), 2u);
    // The record keeps only the id of a completed quest, so its progress is filled up to the
    // required amount, 3 for B.
    EXPECT_EQ(m->CompletedQuests()[0]->objectives[0].currentProgress, 3);
    EXPECT_TRUE(m->CompletedQuests()[1]->objectives[0].isCompleted);
    EXPECT_TRUE(m->IsQuestCompleted("B"));
    world->Destroy(&m->gameObject());
    Step();
  }
}

TEST_F(QuestPersistenceTest, TheLastTrackedEntryWinsAtLoad) {
  VoziDAZ::SetString(QuestManager::ProgressKey,
                     R"({"activeQuests":[{"questID":"A","isTracked":true},{"questID":"B","isTracked":true}],"completedQuestIDs":[]})");
  // Built without running its first frame, so the listener below is in place before the record is
  // read. Only the first change is checked, as later ones come from choosing the tracked quest
  // again.
  QuestManager* m = Manager(false);
  std::vector<std::string> tracked;
  m->OnTrackedQuestChanged.Add([&](QuestData* q) { tracked.push_back(q ? q->questID : "none"); });
  Step();
  ASSERT_FALSE(tracked.empty());
  EXPECT_EQ(tracked[0], "B");
}

// Stored progress is held between 0 and the required amount: 250 becomes 10 and -4 becomes 0. A is
// listed as active with both objectives met, so loading completes it and pays its 25 gold.
TEST_F(QuestPersistenceTest, LoadedProgressIsClampedAndAFinishedQuestCompletesOnce) {
  VoziDAZ::SetString(QuestManager::ProgressKey, R"({"activeQuests":[
      {"questID":"A","objectivesProgress":[{"objectiveID":"kills","currentProgress":250,"isCompleted":true},
                                           {"objectiveID":"boss","currentProgress":1,"isCompleted":true}]},
      {"questID":"B","objectivesProgress":[{"objectiveID":"elites","currentProgress":-4,"isCompleted":false}]}],
      "completedQuestIDs":[]})");
  Vault::gold = 0;
  QuestManager* m = Manager();
  EXPECT_TRUE(m->IsQuestCompleted("A"));
  EXPECT_EQ(Vault::gold, 25);
  EXPECT_EQ(m->GetQuest("A")->objectives[0].currentProgress, 10);
  EXPECT_EQ(m->GetQuest("B")->objectives[0].currentProgress, 0);
  m->LoadQuestProgress();  // the game manager reads the record again after the loader
  EXPECT_EQ(Vault::gold, 25) << "completed once";
  EXPECT_TRUE(m->IsQuestCompleted("A"));
}

TEST_F(QuestPersistenceTest, AnUnreadableRecordIsKeptAside) {
  // The outer brace is not closed, so this text fails to parse as a whole.
  const std::string bad = R"({"activeQuests": [ {"questID": 7} ])";
  for (const std::string& text : {bad, std::string("not json at all")}) {
    VoziDAZ::SetString(QuestManager::ProgressKey, text);
    QuestManager* m = Manager();
    EXPECT_TRUE(m->ActiveQuests().empty());
    // On the second pass the slot still holds the first text, so this also shows a newer
    // unreadable record taking its place.
    EXPECT_EQ(VoziDAZ::GetString(QuestManager::UnreadableProgressKey, ""), text);
    m->SaveQuestProgress();
    world->RaiseApplicationQuit();
    EXPECT_EQ(Stored(), text) << "never overwritten by an empty record";
    // Starting a quest gives the manager something real to store, and from then on the main record
    // may be replaced.
    m->AddQuest("C", true);
    EXPECT_EQ(engine::Json::parse(Stored())["activeQuests"].size(), 1u);
    EXPECT_EQ(VoziDAZ::GetString(QuestManager::UnreadableProgressKey, ""), text) << "the old text stays kept";
    world->Destroy(&m->gameObject());
    Step();
  }
}

// Two seconds is well inside the ten-second wait, so the kill reaches the second scene only if the
// scene change does not drop the pending write.
TEST_F(QuestPersistenceTest, AKillTwoSecondsBeforeASceneLoadSurvives) {
  std::vector<QuestAsset> quests = assets;
  // The quests are captured by value because the builder is registered and runs later, when each
  // scene is loaded.
  auto build = [quests](engine::World& w) {
    engine::GameObject* go = w.CreateObject("QuestManager");
    // Kept inactive while the component is added, so its quest list is filled before the object is
    // switched on.
    go->SetActive(false);
    go->AddComponent<QuestManager>()->allQuests = quests;
    go->SetActive(true);
  };
  engine::SceneManager::Register("QuestSceneOne", build);
  engine::SceneManager::Register("QuestSceneTwo", build);
  world->scenes().LoadScene("QuestSceneOne");
  Step(2);
  QuestManager::Instance()->AddQuest("A", true);
  QuestManager::Instance()->UpdateObjectiveProgress(T::KillEnemies, "100kills", 3);
  StepSeconds(2);
  world->scenes().LoadScene("QuestSceneTwo");
  Step(2);
  ASSERT_TRUE(QuestManager::Instance());
  QuestData* a = QuestManager::Instance()->GetQuest("A");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->objectives[0].currentProgress, 3);
}

TEST_F(QuestPersistenceTest, TheDailyBonusDuringLoadingIsAddedToTheStoredGold) {
  assets.push_back(Quest("D", QuestType::DailyQuest, {Objective("o", T::KillEnemies, "100kills", 1)}));
  engine::Clock::SetFixed(Utc(2026, 3, 4, 11, 0));
  VoziDAZ::SetInt("gold", 500);
  VoziDAZ::SetBool("QuestManager_InitialDailyQuestsGranted", true);
  VoziDAZ::SetString("activeDailyQuestIDs_v2", "D");
  VoziDAZ::SetBool("DQ_D_Completed", true);
  // The reset falls at 10:00 UTC, so a last reset at 10:30 with the clock at 11:00 keeps D as the
  // current set.
  VoziDAZ::SetString("lastActualDailyQuestResetTime_v1", "2026-03-04T10:30:00.0000000Z");
  auto* vault = world->CreateObject("Vault")->AddComponent<Vault>();
  // Gold in memory is 0 while 500 is stored. Saving the bonus of 100 now would replace 500 with
  // 100.
  Vault::gold = 0;
  game::VoziDAZLoader::isLoadingData = true;  // the loader has not applied the record yet
  QuestManager* m = Manager();
  m->numberOfDailyQuestsToSelect = 1;
  m->LoadDailyQuestState();  // the set of one is complete and its bonus unpaid
  EXPECT_TRUE(m->DailyBonusAwardedThisCycle());
  Step(3);
  EXPECT_EQ(VoziDAZ::GetInt("gold", 0), 500) << "nothing written over the stored gold while loading";
  // The stored gold is applied before the loading flag drops, so the bonus is added to 500 and
  // both values end at 600.
  vault->LoadVaultData();
  game::VoziDAZLoader::isLoadingData = false;
  Step(2);
  EXPECT_EQ(Vault::gold, 600);
  EXPECT_EQ(VoziDAZ::GetInt("gold", 0), 600);
}

}  // namespace
}  // namespace questtest
