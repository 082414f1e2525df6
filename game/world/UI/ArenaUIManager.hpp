#pragma once
// The battle HUD controller of every Battle scene: the status line in the middle of the screen, the
// pulsing exit control that leads back to the hub, the arena panel with its wave and enemy lines,
// and the arena's retreat control.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace engine {
class Text;
}

namespace game {

class ArenaUIManager : public engine::Component {
 public:
  static ArenaUIManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<engine::Text> waveText;
  engine::Ref<engine::Text> enemiesText;
  engine::Ref<engine::Text> statusText;
  engine::Ref<engine::GameObject> arenaUIPanel;
  engine::Ref<engine::GameObject> exitButton;
  engine::Ref<engine::GameObject> retreatButton;
  float pulseMagnitude = 1.1f;
  float pulseDuration = 0.7f;
  float defaultStatusMessageDuration = 2.0f;
  float fadeDuration = 0.5f;
  engine::RoutineHandle statusRoutine;
  engine::RoutineHandle pulseRoutine;
  engine::Vector3 exitButtonInitialScale{1, 1, 1};
  engine::Color initialStatusColor = engine::Color::White();

  void ShowUI();
  void HideUI();
  void UpdateWaveDisplay(int currentWave, int totalWaves);
  void UpdateEnemiesRemaining(int remaining);
  // A duration of 0 or less uses defaultStatusMessageDuration.
  void ShowStatusMessage(const std::string& message, float duration = 0);
  void ShowWaveClear();
  void ShowGameOver();
  void ShowArenaComplete();
  void HandleRetreatUI();
  void ShowExitButton() { ActivateExitButton(); }
  void ActivateExitButton();
  void DeactivateExitButton();
  // The exit control's action.
  void ExitArena();
  // The retreat control's action.
  void RetreatButtonPressed();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine StatusRoutine(std::string message, float duration);
  engine::Routine PulseRoutine();
  engine::Routine DelayedExitButton(float delay);
  void ShowEnding(const char* message);
  int ArenaWave() const;
  static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);

  static inline FirstInstance<ArenaUIManager> instance_;
};

}  // namespace game
