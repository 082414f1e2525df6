#pragma once
// The death and result panel, kept across scene loads. After an expedition or rift death it tells
// the player that half of the run's gold is lost and offers the way back to the hub; after an arena
// death it shows the run's result and the record and can be closed. The hero's death opens it.
#include <functional>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class DeathScreenUI : public engine::Component {
 public:
  static DeathScreenUI* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<engine::GameObject> deathPanel;
  engine::Ref<engine::Text> deathText;
  engine::Ref<engine::Button> returnToHubButton;
  engine::Ref<engine::Button> buttonClosePanel;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  float fadeInDuration = 1.0f;
  float fadeOutDuration = 0.5f;
  engine::RoutineHandle fadeRoutine;

  // Normal mode offers the way back to the hub; arena mode shows the run's result.
  virtual void ShowDeathScreen(bool isArenaMode);
  // Fades the panel out without loading anything (the close control).
  void HideDeathScreen();
  void StartFadeOut(std::function<void()> onComplete);

 protected:
  void Awake() override;
  void Start() override;

  static inline FirstInstance<DeathScreenUI> instance_;

 private:
  engine::Routine FadeIn();
  engine::Routine FadeOut(std::function<void()> onComplete);
  void StopFade();
};

}  // namespace game
