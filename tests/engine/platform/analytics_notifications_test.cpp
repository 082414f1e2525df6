/*
 * Checks the event log and the notification store that live in files, along with the JSON writer
 * and the clock they depend on. Each test gets its own temp folder and a fixed clock, so written
 * timestamps can be compared exactly. Persistence is tested by opening a second instance on the
 * same file. The clock is shared by the whole process, so teardown resets it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/DesktopNotifications.hpp"
#include "engine/platform/FileAnalyticsReporter.hpp"
#include "engine/platform/Json.hpp"
#include "tests/support/TestPaths.hpp"

using namespace engine;
namespace fs = std::filesystem;

class PlatformRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::MakeTempDir("records");
    // 09:59 UTC with a 3 hour offset is 12:59 local, one minute before the hour, so adding 60
    // seconds changes the local hour.
    Clock::SetFixed(Clock::ToUnixSeconds(2025, 1, 31, 9, 59, 0), 3 * 3600);
  }
  void TearDown() override {
    Clock::Reset();
    fs::remove_all(dir);
  }
  // A file that cannot be opened yields an empty list, which the size check in the caller then
  // reports.
  static std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string dir;
};

TEST_F(PlatformRecordTest, ParameterWriterKeepsOrderAndNulls) {
  std::optional<std::string> missingName;
  auto params = JsonText::ObjectWriter()
                    .Set("quest_id", "q1")
                    .Set("quest_name", missingName)
                    .Set("level", 3)
                    .Set("level_type", "арена")
                    .ToString();
  // An empty optional is written as null and not left out, members keep the order of the Set
  // calls, and Cyrillic text stays unescaped.
  EXPECT_EQ(params, "{\"quest_id\":\"q1\",\"quest_name\":null,\"level\":3,\"level_type\":\"арена\"}");
  EXPECT_FALSE(JsonText::Parse("{\"a\":"));
  EXPECT_FALSE(JsonText::Parse("{\"a\":").Error().empty());
}

TEST_F(PlatformRecordTest, AnalyticsAppendsOneLinePerEventWithoutTheKey) {
  fs::path file = fs::path(dir) / FileAnalyticsReporter::kFileName;
  const std::string apiKey = "0f8fad5b-d9cb-469f-a165-70867728950e";
  LogCapture log;
  {
    FileAnalyticsReporter reporter(file);
    reporter.Activate(apiKey, 10, true, true);
    reporter.ReportEvent("level_start", "{\"level\":3,\"level_hero\":5,\"level_type\":\"arena\"}");
    reporter.PauseSession();
    reporter.ResumeSession();
  }
  // A second reporter on the same file must append and not truncate. Parameters that don't parse
  // as JSON are kept as a quoted string.
  FileAnalyticsReporter(file).ReportEvent("odd", "not json");
  auto lines = Lines(file);
  // Pausing and resuming add no lines. This is an ASSERT because the lines are indexed below.
  ASSERT_EQ(lines.size(), 2u);
  // The clock stands still, so the time read now equals the one stored with both events.
  int64_t t = Clock::UtcNowUnixSeconds();
  EXPECT_EQ(lines[0], "{\"event\":\"level_start\",\"params\":{\"level\":3,\"level_hero\":5,\"level_type\":\"arena\"},"
                      "\"time\":" + std::to_string(t) + "}");
  EXPECT_EQ(lines[1], "{\"event\":\"odd\",\"params\":\"not json\",\"time\":" + std::to_string(t) + "}");
  for (auto& e : log.Entries()) EXPECT_EQ(e.message.find(apiKey), std::string::npos) << e.message;
  for (auto& l : lines) EXPECT_EQ(l.find(apiKey), std::string::npos);
}

TEST_F(PlatformRecordTest, NotificationsScheduleCancelAndSurviveRestart) {
  fs::path file = fs::path(dir) / DesktopNotifications::kFileName;
  LocalNotification reminder{"daily_quests_channel", "New quests are waiting!",
                             "Daily quests have been updated. Come and get your new rewards!",
                             "icon_0", "icon_1", Clock::LocalNowPlus(60), true, true};
  int first = 0, second = 0;
  {
    DesktopNotifications notes(file);
    notes.RegisterChannel("daily_quests_channel", "daily quests", "Notifications about new daily quests");
    EXPECT_TRUE(notes.HasPermission("android.permission.POST_NOTIFICATIONS"));
    LogCapture log;
    first = notes.Schedule(reminder);
    // Scheduling the same content twice gives two separate entries, so cancelling the first leaves
    // the second pending.
    second = notes.Schedule(reminder);
    EXPECT_TRUE(log.Contains("2025-01-31T13:00:00+03:00", LogLevel::Info));
    notes.Cancel(first);
    notes.RemoveDisplayed(second);  // not shown yet: still pending
  }
  DesktopNotifications reloaded(file);
  ASSERT_EQ(reloaded.Channels().size(), 1u);
  // RegisterChannel was given no importance, so 3 is what the store fills in.
  EXPECT_EQ(reloaded.Channels()[0].importance, 3);
  ASSERT_EQ(reloaded.Pending().size(), 1u);
  const auto& kept = reloaded.Pending()[0];
  EXPECT_EQ(kept.id, second);
  EXPECT_EQ(kept.notification.title, "New quests are waiting!");
  EXPECT_EQ(kept.notification.fireTimeLocal.hour, 13);
  EXPECT_TRUE(kept.notification.bigTextStyle && kept.notification.autoCancel);
  EXPECT_GT(reloaded.Schedule(reminder), second) << "ids are not reused after a restart";

  // Both pending reminders were due after 60 seconds. Now that 120 have passed, the second one can
  // be removed as displayed, and only the newly scheduled one is left.
  Clock::Advance(120);
  reloaded.RemoveDisplayed(second);
  EXPECT_EQ(reloaded.Pending().size(), 1u);
}

TEST_F(PlatformRecordTest, ClockIsInjectable) {
  EXPECT_EQ(Clock::UtcHour(), 9);
  DateTime local = Clock::LocalNow();
  EXPECT_EQ(local.hour, 12);
  EXPECT_EQ(local.dayOfWeek, 5);  // a Friday
  // 09:59 plus 15 hours is 00:59 on the next day, which also carries January 31 into February.
  Clock::Advance(3600 * 15);
  DateTime utc = Clock::UtcNow();
  EXPECT_EQ(utc.day, 1);
  EXPECT_EQ(utc.month, 2);
  EXPECT_EQ(utc.ToIsoString(), "2025-02-01T00:59:00Z");
  EXPECT_EQ(Clock::ToUnixSeconds(1970, 1, 1), 0);
  // The day after February 29, 2000: 11017 days of 86400 seconds, which comes out right only if
  // the leap day is counted.
  EXPECT_EQ(Clock::ToUnixSeconds(2000, 3, 1), 951868800);
}
