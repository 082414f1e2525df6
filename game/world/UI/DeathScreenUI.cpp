/*
 * Shows one panel for two endings, picks its text and button by mode, and fades it in and out.
 * ShowDeathScreen starts FadeIn; the close and hub buttons both go through StartFadeOut, which can
 * run a callback once the panel is hidden. The fades share canvasGroup's alpha, so fadeRoutine
 * keeps the running one and StopFade cancels it before another starts. Awake finds the group and
 * hides the panel before any of this.
 */
#include "game/world/UI/DeathScreenUI.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameManager.hpp"
#include "game/world/ArenaManager.hpp"

namespace game {

void DeathScreenUI::Awake() {
  // A second copy that loses the claim leaves here, before it touches its panel.
  if (!instance_.Claim(*this, InstanceLife::Run)) return;
  if (engine::GameObject* panel = deathPanel.Get()) {
    if (!canvasGroup) {
      canvasGroup = panel->GetComponent<engine::CanvasGroup>();
      if (!canvasGroup) canvasGroup = panel->AddComponent<engine::CanvasGroup>();
    }
    canvasGroup->alpha = 0;
    panel->SetActive(false);
  }
}

void DeathScreenUI::Start() {
  if (engine::Button* button = returnToHubButton.Get()) {
    engine::Ref<DeathScreenUI> self(this);
    button->onClick.AddListener([self] {
      // The hub load is passed as the completion callback, so the scene changes only after the
      // fade-out has finished.
      if (DeathScreenUI* screen = self.Get()) screen->StartFadeOut([] {
          if (GameManager* manager = GameManager::instance()) manager->LoadHubScene();
        });
    });
  }
}

void DeathScreenUI::ShowDeathScreen(bool isArenaMode) {
  if (engine::Button* close = buttonClosePanel.Get()) close->gameObject().SetActive(isArenaMode);
  if (engine::Button* back = returnToHubButton.Get()) back->gameObject().SetActive(!isArenaMode);
  engine::GameObject* panel = deathPanel.Get();
  if (!panel) return;
  StopFade();
  if (engine::Text* text = deathText.Get()) {
    if (isArenaMode) {
      ArenaManager* arena = world().FindFirst<ArenaManager>();
      // The current wave is not counted as survived: dying in wave 7 gives 6. In wave 1, or with
      // no ArenaManager, the result is held at 0.
      const int result = std::max((arena ? arena->currentWave : 0) - 1, 0);
      text->text = "Arena finished! \nYour result: " + std::to_string(result) + " waves \nRecord: " +
                   std::to_string(ArenaManager::highestWaveRecord) + " waves";
    } else {
      text->text =
          "<color=#FF2A00>You Died!</color> \n<color=#FFE08C>You will lose half of the gold you earned on this "
          "expedition.</color> \nReturn to the Hub?";
    }
  }
  panel->SetActive(true);
  fadeRoutine = StartRoutine(FadeIn());
}

void DeathScreenUI::HideDeathScreen() { StartFadeOut(nullptr); }

void DeathScreenUI::StartFadeOut(std::function<void()> onComplete) {
  StopFade();
  fadeRoutine = StartRoutine(FadeOut(std::move(onComplete)));
}

void DeathScreenUI::StopFade() {
  if (fadeRoutine) StopRoutine(fadeRoutine);
  fadeRoutine = {};
}

engine::Routine DeathScreenUI::FadeIn() {
  if (canvasGroup) canvasGroup->alpha = 0;
  float elapsed = 0;
  // A duration of zero skips the loop, and with it the division, and the line after it sets the
  // final alpha. With a duration of 1 and frames of 0.25 s, alpha goes 0.25, 0.5, 0.75, 1.
  while (elapsed < fadeInDuration) {
    elapsed += engine::Time::deltaTime();
    if (canvasGroup) canvasGroup->alpha = engine::math::Clamp01(elapsed / fadeInDuration);
    co_await engine::NextFrame{};
  }
  if (canvasGroup) canvasGroup->alpha = 1;
  fadeRoutine = {};
}

engine::Routine DeathScreenUI::FadeOut(std::function<void()> onComplete) {
  if (canvasGroup) canvasGroup->alpha = 1;
  float elapsed = 0;
  while (elapsed < fadeOutDuration) {
    elapsed += engine::Time::deltaTime();
    if (canvasGroup) canvasGroup->alpha = 1 - engine::math::Clamp01(elapsed / fadeOutDuration);
    co_await engine::NextFrame{};
  }
  if (canvasGroup) canvasGroup->alpha = 0;
  if (engine::GameObject* panel = deathPanel.Get()) panel->SetActive(false);
  // Cleared before the callback, so a callback that starts another fade won't have StopFade stop
  // the routine it is running in.
  fadeRoutine = {};
  if (onComplete) onComplete();
}

}  // namespace game
