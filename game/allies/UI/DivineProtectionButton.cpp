/*
 * Runs a two-state button, ready or cooling down, with isOnCooldown as the switch.
 * SetCooldownActive is the one place that changes state and its visuals together, while Update
 * counts the time down and returns to ready at zero.
 */
#include "game/allies/UI/DivineProtectionButton.hpp"

#include <cmath>
#include <string>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameManager.hpp"

namespace game {

// Only references left unset are looked up, so those assigned in the scene win. The button then
// starts ready.
void DivineProtectionButton::Awake() {
  if (!gameManager) gameManager = world().FindFirst<GameManager>();
  if (!button) button = GetComponent<engine::Button>();
  if (!cooldownOverlay)
    if (engine::Transform* t = transform().Find(OverlayChild)) cooldownOverlay = t->gameObject().GetComponent<engine::Image>();
  if (!cooldownText)
    if (engine::Transform* t = transform().Find(TextChild)) cooldownText = t->gameObject().GetComponent<engine::Text>();
  SetCooldownActive(false);
}

void DivineProtectionButton::OnButtonClick() {
  GameManager* manager = gameManager.Get();
  if (isOnCooldown || !manager) return;
  // A refused activation leaves the button ready, so a failed press costs no cooldown.
  if (!manager->ActivateDivineProtection()) return;
  // Must be set before SetCooldownActive, which draws the fill and seconds from it at once.
  remainingCooldown = cooldownTime;
  SetCooldownActive(true);
}

void DivineProtectionButton::SetCooldownActive(bool active) {
  isOnCooldown = active;
  if (engine::Image* overlay = cooldownOverlay.Get()) overlay->gameObject().SetActive(active);
  if (engine::Text* text = cooldownText.Get()) text->gameObject().SetActive(active);
  if (engine::Button* b = button.Get()) {
    b->interactable = !active;
    if (engine::Image* image = b->GetComponent<engine::Image>()) image->color = active ? disabledColor : enabledColor;
  }
  if (active) UpdateCooldownVisual();
}

void DivineProtectionButton::Update() {
  if (!isOnCooldown) return;
  remainingCooldown -= engine::Time::deltaTime();
  if (remainingCooldown <= 0) {
    SetCooldownActive(false);
    return;
  }
  UpdateCooldownVisual();
}

// The fill grows as the wait shrinks: with 90 seconds in total and 60 left it is 1 - 60/90, about
// 0.33. Seconds are rounded up, so 0.4 still reads 1.
void DivineProtectionButton::UpdateCooldownVisual() {
  // A cooldown time of 0 or less counts as fully filled.
  if (engine::Image* overlay = cooldownOverlay.Get())
    overlay->fillAmount = cooldownTime > 0 ? 1 - remainingCooldown / cooldownTime : 1.0f;
  if (engine::Text* text = cooldownText.Get())
    text->text = std::to_string(static_cast<int>(std::ceil(std::max(remainingCooldown, 0.0f))));
}

// Starts the full wait without firing the ability; called during a cooldown, it restarts it.
void DivineProtectionButton::StartCooldown() {
  remainingCooldown = cooldownTime;
  SetCooldownActive(true);
}

void DivineProtectionButton::ResetCooldown() {
  SetCooldownActive(false);
  remainingCooldown = 0;
}

}  // namespace game
