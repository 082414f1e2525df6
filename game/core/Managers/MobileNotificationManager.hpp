#pragma once
// The daily-quest reminder: while the game is in the background the platform shows one local
// notification at the next daily reset. Scheduled when the app goes to the background or the daily
// quests change, cancelled whenever the app comes back. One per app run; it survives scene loads.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace game {

class QuestManager;

class MobileNotificationManager : public engine::Component {
 public:
  static constexpr int DAILY_QUEST_NOTIFICATION_ID = 1001;
  static constexpr const char* ScheduledIdKey = "ScheduledDailyQuestNotificationId";
  static constexpr const char* PostPermission = "android.permission.POST_NOTIFICATIONS";

  static MobileNotificationManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  std::string channelId = "daily_quests_channel";
  std::string channelName = "daily quests";
  std::string channelDescription = "Notifications about new daily quests";
  std::string notificationTitle = "New quests are waiting!";
  std::string notificationText = "Daily quests have been updated. Come and get your new rewards!";
  std::string smallIcon = "icon_0";
  std::string largeIcon = "icon_1";

  void CancelDailyQuestNotification();
  void ScheduleNextDailyQuestNotification();
  void OnDailyQuestsRefreshed() { ScheduleNextDailyQuestNotification(); }
  bool HasNotificationPermission() const;
  void RequestNotificationPermission();
  // Listens to this quest manager's daily refreshes instead of the one before.
  void FollowQuests(QuestManager* quests);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline FirstInstance<MobileNotificationManager> instance_;
  engine::Ref<QuestManager> subscribedQuests_;
  engine::EventToken questsToken_ = 0, pauseToken_ = 0, focusToken_ = 0, registeredToken_ = 0;
};

}  // namespace game
