// The daily reminder reschedules on the daily refreshes of each scene's new quest manager.
#include <gtest/gtest.h>

#include "engine/platform/Notifications.hpp"
#include "game/core/Managers/MobileNotificationManager.hpp"
#include "game/core/Managers/NotificationInitializer.hpp"
#include "tests/game/quests/QuestFixture.hpp"

namespace questtest {
namespace {

// Stands in for the platform's notifications. Permission is granted so that nothing holds
// scheduling back, and each call returns a new id that is also the running count.
class CountingNotifications : public engine::Notifications {
 public:
  int scheduled = 0;
  void RegisterChannel(const std::string&, const std::string&, const std::string&, int) override {}
  bool HasPermission(const std::string&) const override { return true; }
  void RequestPermission(const std::string&) override {}
  int Schedule(const engine::LocalNotification&) override { return ++scheduled; }
  void Cancel(int) override {}
  void RemoveDisplayed(int) override {}
};

class ReminderFollowsTest : public QuestTest {};

TEST_F(ReminderFollowsTest, TheReminderFollowsEachNewQuestManager) {
  auto n = std::make_unique<CountingNotifications>();
  // Ownership passes to the engine on the next line, so this plain pointer is kept for reading the
  // count.
  CountingNotifications* platform = n.get();
  engine::Notifications::SetInstance(std::move(n));
  engine::Clock::SetFixed(Utc(2026, 3, 4, 9, 0));
  game::NotificationInitializer::InitializeMobileNotificationManager(*world);
  QuestManager* first = Manager();
  Step();
  world->Destroy(&first->gameObject());
  Step();
  QuestManager* second = Manager();
  Step();
  // Starting up may schedule reminders too, so only the change is checked. The first manager is
  // gone by now; a listener left on it alone would add nothing.
  const int before = platform->scheduled;
  second->OnDailyQuestsRefreshed();
  EXPECT_EQ(platform->scheduled, before + 1) << "the second scene's refreshes reach the reminder";
}

}  // namespace
}  // namespace questtest
