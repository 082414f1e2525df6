#pragma once
// The in-game toast: one line of text shown for a few seconds (refusals and confirmations). It
// belongs to the scene that holds it. Callers skip their message when there is no instance.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace engine {
class Text;
}

namespace game {

class NotificationManager : public engine::Component {
 public:
  static NotificationManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<engine::GameObject> notificationPanel;
  engine::Ref<engine::Text> notificationText;
  float defaultDisplayDuration = 2.5f;

  void ShowNotification(const std::string& message, float duration);
  void ShowNotification(const std::string& message) { ShowNotification(message, defaultDisplayDuration); }
  bool IsShowing() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine HideAfter(float seconds);

  static inline FirstInstance<NotificationManager> instance_;
  engine::RoutineHandle hideRoutine_;
};

}  // namespace game
