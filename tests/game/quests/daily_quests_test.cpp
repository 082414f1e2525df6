/*
 * Checks how the quest manager draws, renews, stores and restores the daily set, with the clock
 * fixed by hand so that time moves when a test says so. The usual path is to grant a set at a
 * chosen time, advance clock and frames together past one of the periodic checks, and then read
 * the set, the gold, the analytics events or the stored text. Restart tests raise the quit event
 * before relaunching, then fix the clock and fetch a new manager, which reads back what was
 * stored. The last test covers the date texts that the stored times are written in.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.hpp"
#include "engine/platform/DateText.hpp"
#include "game/core/Vault.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "tests/game/quests/QuestFixture.hpp"

namespace questtest {
namespace {

using game::QuestManager;
using game::Vault;
using game::VoziDAZ;
using T = ObjectiveType;

// Supplies more daily quests than a set holds, so a draw has a choice to make. The helpers wrap
// the order the tests depend on: clock first, then the store, then the manager, then the grant.
class DailyQuestTest : public QuestTest {
 protected:
  void SetUp() override {
    QuestTest::SetUp();
    // The draw is shuffled, so a fixed seed gives the same sets on each run.
    engine::ShuffleRandom::Seed(11);
    // D0 wants "100kills" and D1 to D4 want "kill_elites", one of each. Reporting both targets
    // once therefore completes a whole set, whichever three quests were drawn.
    for (int i = 0; i < 5; ++i)
      assets.push_back(Quest("D" + std::to_string(i), QuestType::DailyQuest,
                             {Objective("o", T::KillEnemies, i == 0 ? "100kills" : "kill_elites", 1)},
                             {Reward(RewardType::Gold, 10)}));
    // The main story quest must stay out of the daily set. Its target and amount differ, so the
    // reports that finish the daily quests leave it alone.
    assets.push_back(Quest("M", QuestType::MainStory, {Objective("o", T::KillEnemies, "kill_bosses", 9)}));
  }
  // A player whose first set was granted at `grantedAt` (Unix seconds).
  QuestManager* Granted(int64_t grantedAt) {
    // The grant itself comes two seconds after `grantedAt`, because the Advance below moves the
    // clock too: a start at 09:58:00 grants at 09:58:02.
    engine::Clock::SetFixed(grantedAt);
    StartLocal();
    QuestManager* m = Manager();
    Advance(2);  // the first check runs before the tutorial grants the set
    m->GrantInitialDailyQuests();
    return m;
  }
  std::vector<std::string> Ids(const QuestManager* m) const {
    std::vector<std::string> out;
    for (const auto& q : m->CurrentDailyQuests()) out.push_back(q->questID);
    return out;
  }
  // Moves in quarter seconds, a step that binary floats hold exactly, so the loop count does not
  // drift: 2 s is 8 frames. A length that is not a multiple of 0.25 is rounded up to the next
  // frame. The clock moves before the frame, so code run in the frame sees the new time.
  void Advance(float seconds) {
    // The clock and the game's frames move together.
    for (float t = 0; t < seconds; t += 0.25f) {
      engine::Clock::Advance(0.25);
      Step(1, 0.25f);
    }
  }
  void RelaunchGame() {
    Relaunch();
    UseAnalytics();
  }
};

TEST_F(DailyQuestTest, TimeUntilTheNextReset) {
  struct Case {
    int hour, minute, second;
    double expected;
  };
  // The reset falls at 10:00 UTC. One minute before it 60 s remain, at exactly 10:00:00 a full day
  // remains rather than zero, and 23:00 counts across midnight: 1 h + 10 h = 11 h.
  const Case cases[] = {{9, 59, 0, 60}, {10, 0, 0, 24 * 3600.0}, {0, 0, 0, 10 * 3600.0}, {23, 0, 0, 11 * 3600.0}};
  StartLocal();
  QuestManager* m = Manager();
  for (const Case& c : cases) {
    engine::Clock::SetFixed(Utc(2026, 3, 4, c.hour, c.minute, c.second));
    EXPECT_DOUBLE_EQ(m->GetTimeUntilNextReset(), c.expected) << c.hour << ":" << c.minute;
  }
}

TEST_F(DailyQuestTest, ASetOfThreeDistinctQuestsIsDrawnOnce) {
  QuestManager* m = Granted(Utc(2026, 3, 4, 9, 58));
  std::vector<std::string> ids = Ids(m);
  ASSERT_EQ(ids.size(), 3u);
  // std::unique drops equal neighbours and nothing else, so the ids are sorted first to bring a
  // repeated one together.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "no quest twice in a set";
  // A second grant must change nothing. The event count shows it as well as the set size, since a
  // redraw would have three quests again but more than three starts.
  m->GrantInitialDailyQuests();
  EXPECT_EQ(m->CurrentDailyQuests().size(), 3u);
  EXPECT_EQ(Events("quest_started").size(), 3u);
}

TEST_F(DailyQuestTest, TheSetIsRenewedAtTheFirstCheckAfterTheResetHour) {
  QuestManager* m = Granted(Utc(2026, 3, 4, 9, 58, 0));
  int resets = 0;
  m->OnDailyBonusStatusChanged.Add([&] { ++resets; });
  Advance(50);  // the check at 1 s (09:58:01) ran before the grant; no later one yet
  EXPECT_EQ(resets, 0);
  Advance(60);  // the check at 09:59:01, still before the hour
  EXPECT_EQ(resets, 0);
  Advance(60);  // the check at 10:00:01, the first after the hour, renews the set
  EXPECT_EQ(resets, 1);
  // The clock stands at 10:00:52 here: 2 s of setup and 170 s of advances after 09:58:00. The
  // reset ran at 10:00:01, 51 s ago, so a direct call falls inside the 55 s guard.
  m->ScheduledDailyQuestCheck();  // right after the reset: less than 55 s since it
  EXPECT_EQ(resets, 1);
  // Ten more scheduled checks run here, from 10:01:01 to 10:10:01, well outside the guard. They
  // must still find today's reset done.
  Advance(600);
  EXPECT_EQ(resets, 1) << "one reset a day";
  EXPECT_EQ(m->CurrentDailyQuests().size(), 3u);
}

TEST_F(DailyQuestTest, AGameClosedOverTheHourResetsOneSecondAfterStart) {
  struct Case {
    int64_t reopenedAt;
    bool resets;
  };
  // What counts is whether a 10:00 lies between the grant on 4 March at 09:00 and the reopening.
  // Reopening at 08:00 the next day resets although that day's hour has not come, because the hour
  // of 4 March was missed. Reopening at 09:30 the same day does not.
  const Case cases[] = {{Utc(2026, 3, 5, 8, 0), true}, {Utc(2026, 3, 4, 9, 30), false}, {Utc(2026, 3, 4, 10, 0, 5), true}};
  for (const Case& c : cases) {
    RelaunchGame();
    std::filesystem::remove(prefsFile);  // each case is a new player
    engine::PreferencesStore::Open(prefsFile);
    QuestManager* m = Granted(Utc(2026, 3, 4, 9, 0));
    // Quitting comes before the relaunch so that the drawn set is in the store for the next
    // manager to read.
    world->RaiseApplicationQuit();
    const std::vector<std::string> before = Ids(m);
    RelaunchGame();
    engine::Clock::SetFixed(c.reopenedAt);
    StartLocal();
    QuestManager* again = Manager();
    ASSERT_EQ(Ids(again), before) << "the stored set comes back";
    int resets = 0;
    // The listener is added before any time passes, otherwise the reset of the first check could
    // go unseen.
    again->OnDailyBonusStatusChanged.Add([&] { ++resets; });
    Advance(0.5f);
    EXPECT_EQ(resets, 0) << "nothing before the first check";
    // Together with the half second above this makes 1.5 s, just past the first check at 1 s.
    Advance(1.0f);
    EXPECT_EQ(resets, c.resets ? 1 : 0) << c.reopenedAt;
  }
}

TEST_F(DailyQuestTest, TheBonusIsPaidOnceAcrossARestartAndClearedByTheReset) {
  QuestManager* m = Granted(Utc(2026, 3, 4, 11, 0));
  Vault::gold = 0;
  // If D0 was not drawn this report matches nothing, and the next one completes all three quests.
  // Otherwise it completes one and the next completes two.
  m->UpdateObjectiveProgress(T::KillEnemies, "100kills", 1);
  m->UpdateObjectiveProgress(T::KillEnemies, "kill_elites", 1);
  EXPECT_EQ(m->GetCompletedDailyQuestsCount(), 3);
  EXPECT_TRUE(m->DailyBonusAwardedThisCycle());
  // Three quests pay 10 each, and the bonus of 100 follows once the third is complete.
  EXPECT_EQ(Vault::gold, 30 + 100);
  ASSERT_EQ(Events("daily_bonus_rewarded").size(), 1u);
  EXPECT_EQ(Events("daily_bonus_rewarded")[0], R"({"gold_reward":100,"experience_reward":50})");
  world->RaiseApplicationQuit();
  RelaunchGame();
  engine::Clock::SetFixed(Utc(2026, 3, 4, 12, 0));
  StartLocal();
  // Gold is zeroed after the restart, so any amount found later must have been paid by the new
  // session.
  Vault::gold = 0;
  QuestManager* again = Manager();
  Advance(5);
  EXPECT_EQ(Vault::gold, 0) << "not paid again after the restart";
  EXPECT_TRUE(again->DailyBonusAwardedThisCycle());
  // The clock jumps past the next reset hour without running frames. Advancing 61 s afterwards is
  // longer than the 60 s between checks, so one of them sees the new day.
  engine::Clock::SetFixed(Utc(2026, 3, 5, 10, 1));
  Advance(61);
  EXPECT_FALSE(again->DailyBonusAwardedThisCycle());
  EXPECT_EQ(again->GetCompletedDailyQuestsCount(), 0);
}

TEST_F(DailyQuestTest, RestartsLeaveNoStaleDailyCopies) {
  QuestManager* m = Granted(Utc(2026, 3, 4, 11, 0));
  world->RaiseApplicationQuit();
  int64_t day = Utc(2026, 3, 5, 11, 0);
  for (int restart = 0; restart < 4; ++restart) {
    RelaunchGame();
    // The four restarts fall at 11:00 on 5, 6, 7 and 8 March, each one past a new reset hour, so
    // each replaces the set stored by the session before.
    engine::Clock::SetFixed(day + restart * 24 * 3600);
    StartLocal();
    m = Manager();
    Advance(2);  // the reset of the new day
    world->RaiseApplicationQuit();
  }
  int dailies = 0;
  // `m` is the manager of the last session. It can still be read because no relaunch follows the
  // final quit.
  for (const auto& q : m->ActiveQuests()) dailies += q->questType == QuestType::DailyQuest;
  EXPECT_EQ(dailies, 3) << "only today's set is open";
  engine::Json stored = engine::Json::parse(Stored());
  EXPECT_EQ(stored["activeQuests"].size(), 3u);
}

TEST_F(DailyQuestTest, AfterARestartEachDailyQuestIsOneObjectEverywhere) {
  // With exactly three daily assets the set is the same whatever the draw. D0 stays part done, D1
  // gets completed and D2 is never touched, so all three states pass through the store.
  assets = {Quest("D0", QuestType::DailyQuest, {Objective("o", T::KillEnemies, "100kills", 30)}),
            Quest("D1", QuestType::DailyQuest, {Objective("o", T::KillEnemies, "kill_elites", 1)}),
            Quest("D2", QuestType::DailyQuest, {Objective("o", T::KillEnemies, "kill_bosses", 5)})};
  QuestManager* m = Granted(Utc(2026, 3, 4, 11, 0));
  m->UpdateObjectiveProgress(T::KillEnemies, "100kills", 4);
  m->UpdateObjectiveProgress(T::KillEnemies, "kill_elites", 1);
  for (int restart = 0; restart < 2; ++restart) {
    world->RaiseApplicationQuit();
    RelaunchGame();
    engine::Clock::SetFixed(Utc(2026, 3, 4, 12 + restart, 0));  // the same day: no new set
    StartLocal();
    m = Manager();
    Advance(2);
    m->UpdateObjectiveProgress(T::KillEnemies, "100kills", 10);
    for (const auto& daily : m->CurrentDailyQuests()) {
      // Gathers the quest's objects from both log lists. Exactly one must exist, and it must be
      // the very object in the daily set, or a report could advance one copy while the log shows
      // another.
      std::vector<const game::QuestData*> held;
      for (const auto* list : {&m->ActiveQuests(), &m->CompletedQuests()})
        for (const auto& q : *list)
          if (q->questID == daily->questID) held.push_back(q.get());
      ASSERT_EQ(held.size(), 1u) << daily->questID << " after restart " << restart;
      EXPECT_EQ(held[0], daily.get()) << daily->questID;
      EXPECT_EQ(m->IsQuestActive(daily->questID), !daily->isCompleted) << daily->questID;
    }
    ASSERT_NE(m->CurrentTrackedQuest(), nullptr);
    EXPECT_EQ(m->CurrentTrackedQuest()->questID, "D0");
    // D0 is stored at 4 and gains 10 in each session: 14, then 24. Both stay under 30, so it
    // remains open and tracked.
    EXPECT_EQ(m->CurrentTrackedQuest()->objectives[0].currentProgress, 14 + 10 * restart);
    EXPECT_EQ(m->GetQuest("D0")->objectives[0].currentProgress, 14 + 10 * restart) << "what the log lists";
    EXPECT_TRUE(m->IsQuestCompleted("D1"));
  }
  m->SaveQuestProgress();
  std::vector<std::string> open;
  engine::Json stored = engine::Json::parse(Stored());
  for (const auto& q : stored["activeQuests"]) open.push_back(q["questID"]);
  EXPECT_EQ(open, (std::vector<std::string>{"D0", "D2"}));
}

// Replaces the base Awake with nothing but registering the instance, so a test can set
// `isTutorialActive` itself without the tutorial's own start-up.
class RunningTutorial : public game::TutorialManager {
 protected:
  void Awake() override { instance_ = this; }
};

TEST_F(DailyQuestTest, NoResetWhileTheTutorialRunsBeforeTheGrant) {
  world->CreateObject("Tutorial")->AddComponent<RunningTutorial>()->isTutorialActive = true;
  // At 11:00 the reset hour has passed, so the time of day is not what holds the reset back.
  engine::Clock::SetFixed(Utc(2026, 3, 4, 11, 0));
  StartLocal();
  VoziDAZ::SetString("activeDailyQuestIDs_v2", "D1,D2");
  QuestManager* m = Manager();
  EXPECT_TRUE(m->CurrentDailyQuests().empty()) << "daily state before the grant is dropped";
  Advance(3);
  EXPECT_TRUE(m->CurrentDailyQuests().empty());
  EXPECT_FALSE(m->CheckAndPerformDailyQuestReset(true));
  EXPECT_TRUE(m->ActiveQuests().empty());
}

TEST_F(DailyQuestTest, StoredDailyKeysAndDateFallbacks) {
  engine::Clock::SetFixed(Utc(2026, 3, 4, 11, 0, 0));
  StartLocal();
  // With the grant marked as done the stored daily state is kept, where the test above without
  // this flag sees it dropped.
  VoziDAZ::SetBool("QuestManager_InitialDailyQuestsGranted", true);
  VoziDAZ::SetString("activeDailyQuestIDs_v2", "D1,,M,nothing,D2");
  VoziDAZ::SetInt("DQ_D1_Obj_o_Progress", 7);  // above the amount
  VoziDAZ::SetBool("DQ_D1_Obj_o_Completed", true);
  VoziDAZ::SetString("lastActualDailyQuestResetTime_v1", "garbage");
  // The first date key cannot be parsed, so the time is taken from this one. It lies after today's
  // 10:00, so no reset is due at 11:00 and the stored set stays.
  VoziDAZ::SetString("lastDailyQuestRefreshTime_v2", "2026-03-04T10:30:00.0000000Z");
  QuestManager* m = Manager();
  ASSERT_EQ(Ids(m), (std::vector<std::string>{"D1", "D2"})) << "unknown and non-daily ids are skipped";
  // The stored progress of 7 is cut to the objective's amount of 1.
  EXPECT_EQ(m->CurrentDailyQuests()[0]->objectives[0].currentProgress, 1);
  EXPECT_TRUE(m->CurrentDailyQuests()[0]->isCompleted) << "all objectives done: completed and stored so";
  EXPECT_TRUE(VoziDAZ::GetBool("DQ_D1_Completed", false));
  EXPECT_EQ(m->GetLastResetTime(), Utc(2026, 3, 4, 10, 30) * 1000000);
  m->SaveDailyQuestState();
  EXPECT_EQ(VoziDAZ::GetString("lastActualDailyQuestResetTime_v1", ""), "2026-03-04T10:30:00.0000000Z");
  EXPECT_EQ(VoziDAZ::GetString("activeDailyQuestIDs_v2", ""), "D1,D2");
}

TEST(DateTextTest, RoundTripAndLocalBinary) {
  EXPECT_EQ(engine::DateText::RoundTrip(Utc(2025, 1, 31, 10, 0, 12) * 1000000 + 345678),
            "2025-01-31T10:00:12.3456780Z");
  EXPECT_EQ(engine::DateText::RoundTrip(engine::DateText::kMinUnixMicros), "0001-01-01T00:00:00.0000000");
  struct Case {
    const char* text;
    std::optional<int64_t> micros;
  };
  const Case cases[] = {
      {"2025-01-31T10:00:12.3456789Z", Utc(2025, 1, 31, 10, 0, 12) * 1000000 + 345678},
      {"2025-01-31T13:00:00+03:00", Utc(2025, 1, 31, 10, 0, 0) * 1000000},
      {"0001-01-01T00:00:00.0000000", engine::DateText::kMinUnixMicros},
      {"2025-02-30T10:00:00Z", std::nullopt},
      {"2025-01-31 10:00:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::DateText::ParseRoundTrip(c.text), c.micros) << c.text;
  int64_t at = Utc(2026, 3, 4, 9, 0) * 1000000;
  int64_t binary = engine::DateText::ToLocalBinary(at);
  EXPECT_LT(binary, 0) << "the local flag is the top bit";
  EXPECT_EQ(engine::DateText::ParseBinaryText(std::to_string(binary)), at);
  EXPECT_EQ(engine::DateText::ParseBinaryText("12x"), std::nullopt);
}

}  // namespace
}  // namespace questtest
