/*
 * Checks the daily quest reminder against a recording notification platform. SetUp() installs the
 * recorder as the shared Notifications instance, Make() runs the start-up hook, and pause and
 * focus events then schedule or cancel the reminder. The id returned by Schedule() is kept in the
 * preferences under ScheduledIdKey, which is how a later cancel finds it, even in a new run.
 * Several tests compare the exact order of platform calls and clear the list after start-up.
 */
#include <gtest/gtest.h>

#include "engine/platform/Clock.hpp"
#include "engine/platform/Notifications.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/core/Managers/MobileNotificationManager.hpp"
#include "game/core/Managers/NotificationInitializer.hpp"
#include "tests/game/core/CoreFakes.hpp"
#include "tests/game/core/SaveFixture.hpp"

using game::MobileNotificationManager;

namespace {

// Remembers what the reminder asked of the platform; ids are not 1001 so a mix-up shows.
class RecordingNotifications : public engine::Notifications {
 public:
  std::vector<std::string> channels;
  std::vector<std::string> calls;
  std::vector<engine::LocalNotification> scheduled;
  // Permission starts out refused, so the manager has a reason to ask for it.
  bool granted = false;
  int nextId = 41;

  void RegisterChannel(const std::string& id, const std::string& name, const std::string& description,
                       int importance) override {
    channels.push_back(id + "|" + name + "|" + description + "|" + std::to_string(importance));
  }
  bool HasPermission(const std::string&) const override { return granted; }
  void RequestPermission(const std::string& permission) override { calls.push_back("Request " + permission); }
  // Logs the id it is about to return and then moves on, so the first reminder is 41 and the
  // second 42.
  int Schedule(const engine::LocalNotification& n) override {
    scheduled.push_back(n);
    calls.push_back("Schedule " + std::to_string(nextId));
    return nextId++;
  }
  void Cancel(int id) override { calls.push_back("Cancel " + std::to_string(id)); }
  void RemoveDisplayed(int id) override { calls.push_back("Remove " + std::to_string(id)); }
};

class ReminderTest : public SaveFixture {
 protected:
  RecordingNotifications* platform = nullptr;
  void SetUp() override {
    SaveFixture::SetUp();
    auto n = std::make_unique<RecordingNotifications>();
    // The pointer is taken before the move, which leaves n empty. The Notifications instance owns
    // the recorder from then on.
    platform = n.get();
    engine::Notifications::SetInstance(std::move(n));
  }
  MobileNotificationManager* Make() {
    game::NotificationInitializer::InitializeMobileNotificationManager(*world);
    return MobileNotificationManager::Instance();
  }
  // UTC 2025-03-04 at hh:mm, local time three hours ahead.
  static void At(int hour, int minute) {
    // The offset keeps UTC and local hours apart: At(9, 59) is 12:59 local time.
    engine::Clock::SetFixed(engine::Clock::ToUnixSeconds(2025, 3, 4, hour, minute), 3 * 3600);
  }
  // -1 stands for no stored id; the recorder's ids begin at 41.
  int StoredId() { return engine::PreferencesStore::GetInt(MobileNotificationManager::ScheduledIdKey, -1); }
};

TEST_F(ReminderTest, StartRegistersTheChannelAndAsksForPermissionOnce) {
  MobileNotificationManager* reminder = Make();
  ASSERT_NE(reminder, nullptr);
  EXPECT_EQ(reminder->gameObject().name, "MobileNotificationManager");
  EXPECT_EQ(platform->channels,
            std::vector<std::string>{"daily_quests_channel|daily quests|Notifications about new daily quests|3"});
  // The channel is registered before this step, while the permission request is looked for after
  // it.
  Step();
  EXPECT_EQ(platform->calls, std::vector<std::string>{"Request android.permission.POST_NOTIFICATIONS"});
  EXPECT_TRUE(reminder->gameObject().persistent());
  Make();  // the start-up hook again: nothing new
  EXPECT_EQ(world->FindAll<MobileNotificationManager>().size(), 1u);
}

TEST_F(ReminderTest, PauseSchedulesForTheNextResetUnderTheReturnedId) {
  // Scheduling needs a quest manager in the world; without one a pause schedules nothing.
  world->CreateObject("Quests")->AddComponent<fakes::Quests>();
  At(9, 59);
  Make();
  Step();
  platform->calls.clear();
  world->RaiseApplicationPause(true);
  ASSERT_EQ(platform->scheduled.size(), 1u);
  const engine::LocalNotification& n = platform->scheduled[0];
  // The reset is at 10:00 UTC, so at 9:59 the reminder is 60 seconds away, which is 13:00 local
  // time.
  EXPECT_EQ(n.fireTimeLocal.unixSeconds, engine::Clock::UtcNowUnixSeconds() + 60);
  EXPECT_EQ(n.fireTimeLocal.hour, 13);  // local time
  EXPECT_EQ(n.channelId, "daily_quests_channel");
  EXPECT_EQ(n.title, "New quests are waiting!");
  EXPECT_EQ(n.text, "Daily quests have been updated. Come and get your new rewards!");
  EXPECT_EQ(n.smallIcon, "icon_0");
  EXPECT_EQ(n.largeIcon, "icon_1");
  EXPECT_TRUE(n.bigTextStyle);
  EXPECT_TRUE(n.autoCancel);
  EXPECT_EQ(StoredId(), 41);

  // Back in the game: that same id is cancelled and taken off the tray, and forgotten.
  platform->calls.clear();
  world->RaiseApplicationPause(false);
  EXPECT_EQ(platform->calls, (std::vector<std::string>{"Cancel 41", "Remove 41"}));
  EXPECT_FALSE(engine::PreferencesStore::HasKey(MobileNotificationManager::ScheduledIdKey));
}

TEST_F(ReminderTest, PauseExactlyAtTheResetHourSchedulesADayAhead) {
  world->CreateObject("Quests")->AddComponent<fakes::Quests>();
  // At 10:00 sharp today's reset counts as past, so the reminder goes to tomorrow instead of
  // firing at once.
  At(10, 0);
  Make();
  world->RaiseApplicationPause(true);
  ASSERT_EQ(platform->scheduled.size(), 1u);
  EXPECT_EQ(platform->scheduled[0].fireTimeLocal.unixSeconds, engine::Clock::UtcNowUnixSeconds() + 24 * 3600);
}

TEST_F(ReminderTest, EveryScheduleReplacesThePendingOneAndFocusCancels) {
  auto* quests = world->CreateObject("Quests")->AddComponent<fakes::Quests>();
  At(12, 0);
  Make();
  Step();
  platform->calls.clear();
  quests->OnDailyQuestsRefreshed();
  quests->OnDailyQuestsRefreshed();
  // The second refresh cancels and removes 41 before it schedules 42, so two reminders are never
  // pending together.
  EXPECT_EQ(platform->calls, (std::vector<std::string>{"Schedule 41", "Cancel 41", "Remove 41", "Schedule 42"}));
  platform->calls.clear();
  // Losing focus must not touch the reminder; only the return of focus cancels it.
  world->RaiseApplicationFocus(false);
  EXPECT_TRUE(platform->calls.empty());
  world->RaiseApplicationFocus(true);
  EXPECT_EQ(platform->calls, (std::vector<std::string>{"Cancel 42", "Remove 42"}));
}

TEST_F(ReminderTest, WithoutQuestManagerNothingIsScheduled) {
  Make();
  world->RaiseApplicationPause(true);
  EXPECT_TRUE(platform->scheduled.empty());
  EXPECT_EQ(StoredId(), -1);
}

TEST_F(ReminderTest, StartCancelsAReminderLeftFromTheLastRun) {
  // The recorder never hands out 77 here, so a cancel of 77 can only come from the stored id.
  engine::PreferencesStore::SetInt(MobileNotificationManager::ScheduledIdKey, 77);
  Make();
  Step();
  EXPECT_EQ(platform->calls[0], "Cancel 77");
  EXPECT_EQ(StoredId(), -1);
}

TEST_F(ReminderTest, SecondManagerFromASceneDestroysItselfAndRegistersNothing) {
  Make();
  // Forgets the first manager's channel, so a registration by the copy would show.
  platform->channels.clear();
  engine::GameObject* copy = world->CreateObject("Copy");
  copy->AddComponent<MobileNotificationManager>();
  engine::Ref<engine::GameObject> ref = copy;
  Step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(platform->channels.empty());
}

}  // namespace
