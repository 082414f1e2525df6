/*
 * Runs the shared press and cooldown cycle of the ultimate buttons, while subclasses supply how to
 * fire, when to refuse and which way the fill moves. Press starts the cooldown after a successful
 * Fire, Update counts it down and enables the button again at 0, and both redraw through
 * UpdateCooldownVisuals. Two subclasses search the world for their mobs; the other two go through
 * the game manager.
 */
#include "game/allies/UI/AllyUltimateButton.hpp"

#include <cmath>
#include <string>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/ArcherCalledMob.hpp"
#include "game/allies/MageCalledMob.hpp"
#include "game/core/GameManager.hpp"

namespace game {

void AllyUltimateButton::Start() {
  if (!button) button = GetComponent<engine::Button>();
  engine::Ref<AllyUltimateButton> self = this;
  if (engine::Button* b = button.Get()) b->onClick.AddListener([self] {
      if (self) self->Press();
    });
  currentCooldown = 0;
  UpdateCooldownVisuals();
  gameManager = GameManager::instance();
}

void AllyUltimateButton::Update() {
  if (currentCooldown <= 0) return;
  currentCooldown -= engine::Time::deltaTime();
  if (currentCooldown <= 0) {
    // Drops the overshoot: 0.01 s left and a frame of 0.016 s would otherwise put a negative value
    // into the fill.
    currentCooldown = 0;
    EnableButton();
  }
  UpdateCooldownVisuals();
}

void AllyUltimateButton::Press() {
  // Refuses has to come first, since the tank and rogue versions of Fire use gameManager
  // unchecked. A Fire that returns false costs no cooldown.
  if (Refuses() || !Fire()) return;
  currentCooldown = cooldownTime;
  // A cooldown of 0 leaves the button ready (nothing would enable it again).
  if (currentCooldown > 0) DisableButton();
  else currentCooldown = 0;
  UpdateCooldownVisuals();
}

float AllyUltimateButton::FillAmount() const {
  // A cooldown time of 0 or less has no running share: the ready look.
  const float running = cooldownTime > 0 ? currentCooldown / cooldownTime : 0.0f;
  // With 30 of 90 seconds left the running share is 1/3, so a shrinking fill shows 0.33 and a
  // growing one 0.67.
  return FillShrinks() ? running : 1 - running;
}

void AllyUltimateButton::UpdateCooldownVisuals() {
  if (engine::Text* text = cooldownText.Get()) {
    const bool running = currentCooldown > 0;
    // Rounded up, so 0.2 s left still reads 1 and a running cooldown never reads 0.
    if (running) text->text = std::to_string(static_cast<int>(std::ceil(currentCooldown)));
    if (text->gameObject().activeSelf() != running) text->gameObject().SetActive(running);
  }
  if (engine::Image* fill = cooldownFill.Get()) fill->fillAmount = FillAmount();
}

void AllyUltimateButton::EnableButton() {
  if (engine::Button* b = button.Get()) b->interactable = true;
}

void AllyUltimateButton::DisableButton() {
  if (engine::Button* b = button.Get()) b->interactable = false;
}

void AllyUltimateButton::ResetCooldown() {
  currentCooldown = 0;
  EnableButton();
  UpdateCooldownVisuals();
}

bool ArcherBarrageButton::Fire() {
  bool fired = false;
  // Goes on after a success so that each active archer is started; one success is enough for the
  // cooldown.
  for (ArcherCalledMob* archer : world().FindAll<ArcherCalledMob>()) {
    if (!archer->gameObject().activeInHierarchy()) continue;
    archer->ResetToxicBarrageFlag();
    if (archer->StartToxicBarrage()) fired = true;
  }
  return fired;
}

bool IceStormButton::Fire() {
  bool fired = false;
  for (MageCalledMob* mage : world().FindAll<MageCalledMob>()) {
    if (!mage->gameObject().activeInHierarchy() || mage->hp <= 0) continue;
    if (mage->ActivateIceStorm()) fired = true;
  }
  return fired;
}

bool TitanChainsButton::Refuses() const { return !gameManager || currentCooldown > 0; }
bool TitanChainsButton::Fire() { return gameManager->ActivateTitanChains(); }

void RogueFlurryButton::Start() {
  AllyUltimateButton::Start();
  // Update will not switch it back on, as it returns early at a cooldown of 0.
  if (!gameManager) DisableButton();
}
bool RogueFlurryButton::Refuses() const { return !gameManager || currentCooldown > 0; }
bool RogueFlurryButton::Fire() { return gameManager->ActivateBladeFlurry(); }

}  // namespace game
