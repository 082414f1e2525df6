/*
 * Shows or hides the hub portal's control as colliders enter and leave its trigger. Entry looks up
 * the feature's unlock state again, so an unlock made after Start counts from the next entry. A
 * press opens the mode window and reports to the tutorial.
 */
#include "game/world/PortalModeSelect.hpp"

#include "engine/ui/Button.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/world/UI/ModeSelectUI.hpp"

namespace game {

void PortalModeSelect::Start() {
  instance_ = this;
  HideButton();
  featureUnlockManager = FeatureUnlockManager::Instance();
}

void PortalModeSelect::OnTriggerEnter2D(engine::Collider2D* /*other*/) { UpdateButtonVisibilityState(); }

void PortalModeSelect::OnTriggerExit2D(engine::Collider2D* /*other*/) { HideButton(); }

// Needs both the control and the registry cached in Start. Without a registry the control stays
// hidden, as if the feature were locked.
void PortalModeSelect::UpdateButtonVisibilityState() {
  engine::GameObject* control = buttonPortal.Get();
  FeatureUnlockManager* registry = featureUnlockManager.Get();
  if (control && registry) {
    const bool unlocked = registry->IsFeatureUnlocked(PortalEnterFeatureID);
    control->SetActive(unlocked);
    if (auto* button = control->GetComponent<engine::Button>()) button->interactable = unlocked;
    return;
  }
  if (control) control->SetActive(false);
}

void PortalModeSelect::HideButton() {
  if (engine::GameObject* control = buttonPortal.Get()) control->SetActive(false);
}

void PortalModeSelect::HandlePortalButtonClick() {
  // The two lookups are independent, so the tutorial event goes out even when no mode window
  // exists.
  if (ModeSelectUI* window = ModeSelectUI::instance()) window->ShowModeSelectPanel();
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::ButtonPressed, "PORTAL_BUTTON_PRESSED");
}

}  // namespace game
