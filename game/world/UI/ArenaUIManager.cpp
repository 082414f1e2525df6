/*
 * Drives the battle HUD through two routines, one that holds and fades the status line and one
 * that pulses the exit control. Their handles let a new message or a new activation stop the
 * earlier run, so two routines don't write the same colour or scale. Start records the resting
 * colour and scale that both routines work from. Ending and retreat screens read the arena's wave
 * to decide whether the exit appears at once or after the message.
 */
#include "game/world/UI/ArenaUIManager.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameManager.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/world/ArenaManager.hpp"

namespace game {

void ArenaUIManager::Awake() {
  if (!instance_.Claim(*this, InstanceLife::Scene)) return;
}

// The colour and scale must be read here, before a fade or pulse changes them, because later
// resets return to these values.
void ArenaUIManager::Start() {
  SetShown(arenaUIPanel, false);
  if (engine::Text* status = statusText.Get()) {
    initialStatusColor = status->color;
    status->gameObject().SetActive(false);
  }
  if (engine::GameObject* exit = exitButton.Get()) {
    exitButtonInitialScale = exit->transform().localScale();
    exit->SetActive(false);
  }
  SetShown(retreatButton, true);
}

void ArenaUIManager::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void ArenaUIManager::ShowUI() {
  SetShown(arenaUIPanel, true);
  SetShown(retreatButton, true);
  DeactivateExitButton();
}

void ArenaUIManager::HideUI() {
  SetShown(arenaUIPanel, false);
  DeactivateExitButton();
  SetShown(retreatButton, false);
}

void ArenaUIManager::UpdateWaveDisplay(int currentWave, int totalWaves) {
  engine::Text* text = waveText.Get();
  if (!text) return;
  // A total of 0 or less means no known end: wave 3 reads "Wave: 3", but with a total of 10 it
  // reads "Wave: 3 / 10".
  text->text = totalWaves <= 0 ? "Wave: " + std::to_string(currentWave)
                               : "Wave: " + std::to_string(currentWave) + " / " + std::to_string(totalWaves);
}

void ArenaUIManager::UpdateEnemiesRemaining(int remaining) {
  if (engine::Text* text = enemiesText.Get()) text->text = "Enemies \nremaining: " + std::to_string(remaining);
}

void ArenaUIManager::ShowStatusMessage(const std::string& message, float duration) {
  engine::Text* text = statusText.Get();
  if (!text) return;
  // The running message is stopped first; otherwise its fade would go on lowering the new
  // message's alpha and then hide it.
  if (statusRoutine) StopRoutine(statusRoutine);
  statusRoutine = {};
  engine::Color hidden = initialStatusColor;
  hidden.a = 0;
  text->color = hidden;
  if (duration <= 0) duration = defaultStatusMessageDuration;
  statusRoutine = StartRoutine(StatusRoutine(message, duration));
}

// The message is taken by value because the routine outlives the call that started it.
engine::Routine ArenaUIManager::StatusRoutine(std::string message, float duration) {
  if (engine::Text* text = statusText.Get()) {
    text->text = message;
    text->color = initialStatusColor;
    text->gameObject().SetActive(true);
  }
  // The fade is part of the duration: 2 s with a 0.5 s fade holds for 1.5 s. A duration shorter
  // than the fade skips the hold but still fades in full.
  co_await engine::WaitSeconds{std::max(0.0f, duration - fadeDuration)};
  const float startAlpha = statusText ? statusText->color.a : 0.0f;
  float timer = 0;
  while (timer < fadeDuration) {
    timer += engine::Time::deltaTime();
    if (engine::Text* text = statusText.Get())
      text->color.a = engine::math::Lerp(startAlpha, 0.0f, fadeDuration > 0 ? timer / fadeDuration : 1.0f);
    if (timer >= fadeDuration) break;
    co_await engine::NextFrame{};
  }
  if (engine::Text* text = statusText.Get()) {
    text->color.a = 0;
    text->gameObject().SetActive(false);
  }
  statusRoutine = {};
}

void ArenaUIManager::ShowWaveClear() { ShowStatusMessage("Wave cleared!", defaultStatusMessageDuration); }

void ArenaUIManager::ActivateExitButton() {
  engine::GameObject* exit = exitButton.Get();
  if (!exit) return;
  exit->SetActive(true);
  // Restarting the pulse begins again from the resting scale.
  if (pulseRoutine) StopRoutine(pulseRoutine);
  pulseRoutine = StartRoutine(PulseRoutine());
}

void ArenaUIManager::DeactivateExitButton() {
  // The running state is read before the handle is cleared, since it decides whether the scale
  // needs restoring. An exit that wasn't pulsing keeps its scale.
  const bool wasRunning = pulseRoutine.IsRunning();
  if (wasRunning) StopRoutine(pulseRoutine);
  pulseRoutine = {};
  engine::GameObject* exit = exitButton.Get();
  if (!exit) return;
  if (wasRunning) exit->transform().SetLocalScale(exitButtonInitialScale);
  exit->SetActive(false);
}

// Swings between the resting scale and that scale times pulseMagnitude until stopped. With 1.1 and
// 0.7 s, a scale of 1 grows to 1.1 and returns in about 1.4 s.
engine::Routine ArenaUIManager::PulseRoutine() {
  const engine::Vector3 rest = exitButtonInitialScale;
  const engine::Vector3 top = rest * pulseMagnitude;
  auto scaleTo = [this](engine::Vector3 scale) {
    if (engine::GameObject* exit = exitButton.Get()) exit->transform().SetLocalScale(scale);
  };
  auto lerp = [](engine::Vector3 a, engine::Vector3 b, float t) { return a + (b - a) * engine::math::Clamp01(t); };
  for (;;) {
    for (float timer = 0; timer < pulseDuration; timer += engine::Time::deltaTime()) {
      scaleTo(lerp(rest, top, pulseDuration > 0 ? timer / pulseDuration : 1.0f));
      co_await engine::NextFrame{};
    }
    scaleTo(top);
    for (float timer = 0; timer < pulseDuration; timer += engine::Time::deltaTime()) {
      scaleTo(lerp(top, rest, pulseDuration > 0 ? timer / pulseDuration : 1.0f));
      co_await engine::NextFrame{};
    }
    scaleTo(rest);
    // With a zero duration both loops above are skipped, so this wait is what hands control back;
    // without it the endless loop would never yield.
    if (pulseDuration <= 0) co_await engine::NextFrame{};
  }
}

engine::Routine ArenaUIManager::DelayedExitButton(float delay) {
  co_await engine::WaitSeconds{delay};
  ActivateExitButton();
}

// Gives 0 when the scene has no arena, which callers treat like an arena whose first wave hasn't
// begun.
int ArenaUIManager::ArenaWave() const {
  ArenaManager* arena = world().FindFirst<ArenaManager>();
  return arena ? arena->currentWave : 0;
}

void ArenaUIManager::ShowEnding(const char* message) {
  const int wave = ArenaWave();
  // HideUI also deactivates the exit, so it has to come before the exit is activated below.
  HideUI();
  if (wave <= 0) {
    ShowStatusMessage(message, 3);
    ActivateExitButton();
  } else {
    ShowStatusMessage(message, 5);
    // The exit appears half a second after the 5 s message has ended.
    StartRoutine(DelayedExitButton(5.5f));
  }
  SetShown(retreatButton, false);
}

void ArenaUIManager::ShowGameOver() { ShowEnding("Defeat!"); }

void ArenaUIManager::ShowArenaComplete() { ShowEnding("Arena finished!"); }

// Unlike ShowEnding, this leaves the arena panel as it is. After at least one wave the exit waits
// 4.5 s, just past the 4 s message.
void ArenaUIManager::HandleRetreatUI() {
  const int wave = ArenaWave();
  SetShown(retreatButton, false);
  if (wave <= 0) {
    ActivateExitButton();
    ShowStatusMessage("Battle ended.", 2);
  } else {
    ShowStatusMessage("<color=#B4FF00>Battle ended. Collect your rewards!</color>", 4);
    StartRoutine(DelayedExitButton(4.5f));
  }
}

void ArenaUIManager::ExitArena() {
  // Quest progress is reported before the hub load is requested, and a missing quest manager
  // doesn't block the return.
  if (QuestManager* quests = QuestManager::Instance())
    quests->UpdateObjectiveProgress(ObjectiveType::StartExpedition, "button_return", 1);
  if (GameManager* manager = GameManager::instance()) manager->LoadHubScene();
}

void ArenaUIManager::RetreatButtonPressed() {
  if (ArenaManager* arena = world().FindFirst<ArenaManager>()) arena->InitiateRetreat();
}

}  // namespace game
