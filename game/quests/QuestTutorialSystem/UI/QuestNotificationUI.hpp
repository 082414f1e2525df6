#pragma once
// The new-quest toast: "New Quest Added! " and the quest's name on the next line, faded in, shown
// and faded out in game time. A new quest restarts it with the new name.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class QuestNotificationUI : public engine::Component {
 public:
  engine::Ref<engine::Text> notificationText;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  float fadeInDuration = 0.5f;
  float displayDuration = 3.0f;
  float fadeOutDuration = 0.5f;

  void ShowNotification(const std::string& message);
  bool IsShowing() const { return static_cast<bool>(notificationCoroutine_); }

 protected:
  void Awake() override;

 private:
  engine::Routine ToastRoutine(std::string message);
  engine::RoutineHandle notificationCoroutine_;
};

}  // namespace game
