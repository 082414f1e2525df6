/*
 * Runs the toast as one coroutine that drives the canvas group's alpha. Awake finds or creates the
 * widgets and hides the object; ShowNotification stops a running toast before starting another, so
 * two routines never fight over the alpha.
 */
#include "game/quests/QuestTutorialSystem/UI/QuestNotificationUI.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"

namespace game {

void QuestNotificationUI::Awake() {
  if (!notificationText) notificationText = GetComponentInChildren<engine::Text>(true);
  if (!canvasGroup) {
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject().AddComponent<engine::CanvasGroup>();
  }
  canvasGroup->alpha = 0;
  gameObject().SetActive(false);
}

void QuestNotificationUI::ShowNotification(const std::string& message) {
  if (!notificationText || !canvasGroup) return;
  if (notificationCoroutine_) StopRoutine(notificationCoroutine_);
  gameObject().SetActive(true);
  notificationCoroutine_ = StartRoutine(ToastRoutine(message));
}

// The message is taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first suspension.
engine::Routine QuestNotificationUI::ToastRoutine(std::string message) {
  gameObject().SetActive(true);
  if (engine::Text* text = notificationText.Get()) text->text = "New Quest Added! \n" + message;
  float elapsed = 0;
  canvasGroup->alpha = 0;
  // A duration of zero skips the loop and with it the division. The clamp covers the last frame's
  // overshoot: 0.52 of 0.5 seconds would give 1.04.
  while (elapsed < fadeInDuration) {
    elapsed += engine::Time::deltaTime();
    canvasGroup->alpha = std::clamp(elapsed / fadeInDuration, 0.0f, 1.0f);
    co_await engine::NextFrame{};
  }
  canvasGroup->alpha = 1;
  co_await engine::WaitSeconds{displayDuration};
  elapsed = 0;
  while (elapsed < fadeOutDuration) {
    elapsed += engine::Time::deltaTime();
    canvasGroup->alpha = std::clamp(1.0f - elapsed / fadeOutDuration, 0.0f, 1.0f);
    co_await engine::NextFrame{};
  }
  canvasGroup->alpha = 0;
  // Clearing the handle makes IsShowing false and leaves the next ShowNotification nothing to
  // stop.
  notificationCoroutine_ = {};
  gameObject().SetActive(false);
}

}  // namespace game
