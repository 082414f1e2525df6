/*
 * Shows a message on a panel and hides it again through a delayed routine, whose single handle
 * lets a newer message replace the older one's timer.
 */
#include "game/core/Managers/NotificationManager.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"

namespace game {

void NotificationManager::Awake() {
  if (!instance_.Claim(*this, InstanceLife::Scene)) return;
  if (notificationPanel) notificationPanel->SetActive(false);
}

void NotificationManager::OnDestroy() { instance_.Release(*this); }

void NotificationManager::ShowNotification(const std::string& message, float duration) {
  if (!notificationPanel || !notificationText) return;
  // The old timer would otherwise hide the new message early: a 2.5 s toast replaced after 2 s
  // would vanish 0.5 s later.
  StopRoutine(hideRoutine_);
  hideRoutine_ = {};
  notificationText->text = message;
  notificationPanel->SetActive(true);
  hideRoutine_ = StartRoutine(HideAfter(duration));
}

bool NotificationManager::IsShowing() const { return notificationPanel && notificationPanel->activeSelf(); }

engine::Routine NotificationManager::HideAfter(float seconds) {
  // Real time: a toast goes away even while the game is paused.
  co_await engine::WaitRealSeconds{seconds};
  if (notificationPanel) notificationPanel->SetActive(false);
  hideRoutine_ = {};
}

}  // namespace game
