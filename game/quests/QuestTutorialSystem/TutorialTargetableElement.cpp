/*
 * Keeps an element's registration with the TutorialManager in step with its id and its enabled
 * state. Enabling registers it and disabling unregisters it, while Tag can change the id at run
 * time and registers the element again under the new one. Without a TutorialManager instance the
 * registration steps are skipped.
 */
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"

#include "engine/ui/RectTransform.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

TutorialTargetableElement* TutorialTargetableElement::Tag(engine::GameObject& object, const std::string& id) {
  auto* element = object.GetComponent<TutorialTargetableElement>();
  if (!element) {
    element = object.AddComponent<TutorialTargetableElement>();
  } else if (TutorialManager* tutorial = TutorialManager::Instance(); tutorial && element->isActiveAndEnabled()) {
    // Has to run before the id changes, while the element still carries the id it was registered
    // under.
    tutorial->UnregisterElement(element);
  }
  element->tutorialID = id;
  // A newly added element starts with an empty id, for which OnEnable skips registration, so it is
  // done here. A disabled element only stores the id and registers when it is next enabled.
  if (TutorialManager* tutorial = TutorialManager::Instance(); tutorial && element->isActiveAndEnabled())
    tutorial->RegisterElement(element);
  return element;
}

void TutorialTargetableElement::SetHighlight(bool isActive) {
  if (engine::GameObject* graphic = highlightGraphic.Get()) graphic->SetActive(isActive);
}

engine::RectTransform* TutorialTargetableElement::Rect() const {
  return gameObject().GetComponent<engine::RectTransform>();
}

void TutorialTargetableElement::OnEnable() {
  if (isClone || tutorialID.empty()) return;
  if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->RegisterElement(this);
}

// Uses the same conditions as OnEnable, so an element skipped there is skipped here too.
void TutorialTargetableElement::OnDisable() {
  if (isClone || tutorialID.empty()) return;
  if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->UnregisterElement(this);
}

}  // namespace game
