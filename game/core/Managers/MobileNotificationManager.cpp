/*
 * Turns pause, focus and quest-refresh events into a scheduled platform notification. Awake claims
 * the shared instance and hooks the world's events; Start withdraws a leftover reminder, then
 * follows the current quest manager and later ones. Scheduling and cancelling meet in an id kept
 * in the preferences store, so a reminder can be withdrawn even after the process that scheduled
 * it has ended.
 */
#include "game/core/Managers/MobileNotificationManager.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/Notifications.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"

namespace game {

void MobileNotificationManager::Awake() {
  // Claim has already destroyed a losing copy's object, so that copy must stop before it adds
  // listeners.
  if (!instance_.Claim(*this, InstanceLife::Run)) return;
  engine::Notifications::Instance().RegisterChannel(channelId, channelName, channelDescription,
                                                    engine::Notifications::kDefaultImportance);
  engine::Ref<MobileNotificationManager> self = this;
  pauseToken_ = world().applicationPause.Add([self](bool paused) {
    if (!self) return;
    if (paused)
      self->ScheduleNextDailyQuestNotification();
    else
      self->CancelDailyQuestNotification();
  });
  focusToken_ = world().applicationFocus.Add([self](bool focused) {
    if (self && focused) self->CancelDailyQuestNotification();
  });
}

void MobileNotificationManager::Start() {
  // A copy that lost the claim must not follow quests or ask for permission.
  if (instance_.Get() != this) return;
  CancelDailyQuestNotification();
  if (QuestManager* quests = QuestManager::Instance()) FollowQuests(quests);
  // Each scene brings its own quest manager; the reminder follows the newest.
  engine::Ref<MobileNotificationManager> self = this;
  registeredToken_ = QuestManager::OnInstanceRegistered.Add([self](QuestManager* quests) {
    if (self) self->FollowQuests(quests);
  });
  if (!HasNotificationPermission()) RequestNotificationPermission();
}

void MobileNotificationManager::OnDestroy() {
  world().applicationPause.Remove(pauseToken_);
  world().applicationFocus.Remove(focusToken_);
  if (QuestManager* quests = subscribedQuests_.Get()) quests->OnDailyQuestsRefreshed.Remove(questsToken_);
  QuestManager::OnInstanceRegistered.Remove(registeredToken_);
  instance_.Release(*this);
}

void MobileNotificationManager::FollowQuests(QuestManager* quests) {
  // Following the same manager twice would add a second listener and overwrite the token needed to
  // remove the first.
  if (!quests || subscribedQuests_.Get() == quests) return;
  // questsToken_ still belongs to the old manager here, so this removal has to come before the new
  // token is stored.
  if (QuestManager* old = subscribedQuests_.Get()) old->OnDailyQuestsRefreshed.Remove(questsToken_);
  engine::Ref<MobileNotificationManager> self = this;
  subscribedQuests_ = quests;
  questsToken_ = quests->OnDailyQuestsRefreshed.Add([self] {
    if (self) self->OnDailyQuestsRefreshed();
  });
}

bool MobileNotificationManager::HasNotificationPermission() const {
  return engine::Notifications::Instance().HasPermission(PostPermission);
}

void MobileNotificationManager::RequestNotificationPermission() {
  engine::Notifications::Instance().RequestPermission(PostPermission);
}

void MobileNotificationManager::CancelDailyQuestNotification() {
  // The id the platform gave the reminder serves both to cancel it and to take it off the tray.
  int id = engine::PreferencesStore::GetInt(ScheduledIdKey, -1);
  if (id == -1) return;
  engine::Notifications& notifications = engine::Notifications::Instance();
  notifications.Cancel(id);
  notifications.RemoveDisplayed(id);
  // With the id forgotten, a second cancel does nothing, as when resume and focus both arrive.
  engine::PreferencesStore::DeleteKey(ScheduledIdKey);
  engine::PreferencesStore::Save();
}

void MobileNotificationManager::ScheduleNextDailyQuestNotification() {
  // The store holds a single id, so the pending reminder goes first; otherwise a refresh would
  // leave two, one of them beyond cancelling.
  CancelDailyQuestNotification();
  QuestManager* quests = QuestManager::Instance();
  if (!quests) return;
  double delay = quests->GetTimeUntilNextReset();
  if (delay <= 0) return;
  engine::LocalNotification n;
  n.channelId = channelId;
  n.title = notificationTitle;
  n.text = notificationText;
  n.smallIcon = smallIcon;
  n.largeIcon = largeIcon;
  n.fireTimeLocal = engine::Clock::LocalNowPlus(delay);
  n.bigTextStyle = true;
  n.autoCancel = true;
  int id = engine::Notifications::Instance().Schedule(n);
  // Saved at once because the app may be ended in the background, and a lost id would leave the
  // reminder impossible to cancel.
  engine::PreferencesStore::SetInt(ScheduledIdKey, id);
  engine::PreferencesStore::Save();
}

}  // namespace game
