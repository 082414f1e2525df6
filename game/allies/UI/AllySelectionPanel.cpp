/*
 * Keeps the class slots in step with ally levels and feature gates, and hands a slot press over to
 * the details window. Start copies the five slot fields into a list, wires the buttons and derives
 * a gate id per slot; after that a gate change repaints the slot it belongs to, while ShowPanel
 * and OnEnable repaint them all. Showing and closing switch selectionPanelRoot and not the
 * component, whose gate subscription lasts until it is disabled or destroyed.
 */
#include "game/allies/UI/AllySelectionPanel.hpp"

#include <cctype>

#include "engine/core/Format.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/UI/AllyDetailsPanel.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

// For example "tank" gives FEATURE_ALLY_SELECT_TANK. The step through unsigned char is needed
// because toupper is undefined for negative char values.
std::string AllySelectionPanel::FeatureIdFor(const std::string& allyId) {
  std::string id = allyId;
  for (char& c : id) c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return SelectFeaturePrefix + id;
}

void AllySelectionPanel::Awake() {
  featureUnlockManager = FeatureUnlockManager::Instance();
  progressionManager = AllyProgressionManager::Instance();
  allyUiMap.clear();
  allyFeatureIds.clear();
}

void AllySelectionPanel::Start() {
  if (!featureUnlockManager) featureUnlockManager = FeatureUnlockManager::Instance();
  if (!progressionManager) progressionManager = AllyProgressionManager::Instance();
  allAllyUI = {tankUI, healerUI, archerUI, rogueUI, mageUI};
  engine::Ref<AllySelectionPanel> self = this;
  for (const AllyUIElements& ui : allAllyUI) {
    if (engine::Button* button = ui.selectButton.Get()) {
      const std::string id = ui.allyId;
      // The listener copies the id and holds a Ref to the panel, so it depends neither on the loop
      // variable nor on the panel outliving the button.
      button->onClick.AddListener([self, id] {
        if (self) self->SelectAlly(id);
      });
    }
    allyUiMap[ui.allyId] = ui;
    allyFeatureIds[ui.allyId] = FeatureIdFor(ui.allyId);
  }
  // The gate ids must be complete by now: without an id UpdateAllyVisuals leaves a slot pressable.
  // Until this flag is set, gate changes are ignored.
  slotsReady_ = true;
  for (const AllyUIElements& ui : allAllyUI) UpdateAllyVisuals(ui);
  if (engine::Button* close = closeButton.Get()) {
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([self] {
      if (self) self->ClosePanel();
    });
  }
  if (AllyDetailsPanel* details = detailsPanel.Get()) details->HidePanel();
  // Catches a manager that was not there yet when OnEnable ran.
  Subscribe();
  RefreshAllVisuals();
  UpdateCloseButtonState();
}

void AllySelectionPanel::OnEnable() {
  if (!featureUnlockManager) featureUnlockManager = FeatureUnlockManager::Instance();
  RefreshAllVisuals();
  UpdateCloseButtonState();
  Subscribe();
}

void AllySelectionPanel::OnDisable() { Unsubscribe(); }
void AllySelectionPanel::OnDestroy() {
  Unsubscribe();
  // Marks the window as closed even when it is destroyed while shown and ClosePanel never ran.
  OpenWindows::SetOpen(*this, false);
}

// Removed first, so the handler is there once however often the window is enabled.
void AllySelectionPanel::Subscribe() {
  Unsubscribe();
  FeatureUnlockManager* registry = featureUnlockManager.Get();
  if (!registry) return;
  engine::Ref<AllySelectionPanel> self = this;
  lockToken_ = registry->OnFeatureLockStateChanged.Add([self](const std::string& id, bool unlocked) {
    if (self) self->HandleFeatureLockStateChanged(id, unlocked);
  });
  subscribedTo_ = registry;
}

// Takes the token back from the manager that issued it, since the public featureUnlockManager may
// point elsewhere by then. A second call finds no source and removes nothing.
void AllySelectionPanel::Unsubscribe() {
  if (FeatureUnlockManager* registry = subscribedTo_.Get()) registry->OnFeatureLockStateChanged.Remove(lockToken_);
  subscribedTo_ = nullptr;
  lockToken_ = 0;
}

bool AllySelectionPanel::IsShown() const {
  engine::GameObject* root = selectionPanelRoot.Get();
  return root && root->activeInHierarchy();
}

void AllySelectionPanel::ShowPanel() {
  if (engine::GameObject* root = selectionPanelRoot.Get()) root->SetActive(true);
  OpenWindows::SetOpen(*this, true);
  RefreshAllVisuals();
  if (AllyDetailsPanel* details = detailsPanel.Get()) details->HidePanel();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIOpenSound();
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::PanelOpened, PanelOpenedId);
}

void AllySelectionPanel::RefreshAllVisuals() {
  // OnEnable can come before Start has filled the list, so the five fields stand in for it. Either
  // branch yields a temporary vector, which the const reference keeps alive for the loop.
  const std::vector<AllyUIElements>& slots =
      allAllyUI.empty() ? std::vector<AllyUIElements>{tankUI, healerUI, archerUI, rogueUI, mageUI} : allAllyUI;
  for (const AllyUIElements& ui : slots) UpdateAllyVisuals(ui);
}

// Without a manager the window can be closed.
void AllySelectionPanel::UpdateCloseButtonState() {
  engine::Button* close = closeButton.Get();
  if (!close) return;
  FeatureUnlockManager* registry = featureUnlockManager.Get();
  close->interactable = !registry || registry->IsFeatureUnlocked(AllyPanelCanCloseFeatureID);
}

void AllySelectionPanel::SetTutorialForcedAlly(const std::string& allyId) {
  tutorialForcedAllyId = allyId;
  RefreshAllVisuals();
}

void AllySelectionPanel::ClearTutorialForcedAlly() {
  tutorialForcedAllyId.clear();
  RefreshAllVisuals();
}

// A slot lacking an id, a level text or the progression manager is left as it is, button included.
// Level 0 or less shows NotOpenText; level 3 shows "LEVEL: 3" with the number in green.
void AllySelectionPanel::UpdateAllyVisuals(const AllyUIElements& ui) {
  if (ui.allyId.empty()) return;
  AllyProgressionManager* progression = progressionManager.Get();
  if (!progression) return;
  engine::Text* levelText = ui.levelText.Get();
  if (!levelText) return;
  const int level = progression->GetAllyLevel(ui.allyId);
  levelText->text = level <= 0 ? std::string(NotOpenText) : engine::Format(LevelFormat, level);
  engine::Button* button = ui.selectButton.Get();
  if (!button) return;
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  auto feature = allyFeatureIds.find(ui.allyId);
  // The level never gates a slot: a closed class is unlocked in the details window.
  if (registry && feature != allyFeatureIds.end() && !feature->second.empty())
    button->interactable = registry->IsFeatureUnlocked(feature->second);
  else
    button->interactable = true;
}

void AllySelectionPanel::SelectAlly(const std::string& allyId) {
  // The list gives way only if there is a details window to replace it; the tutorial hears of the
  // press in both cases.
  if (AllyDetailsPanel* details = detailsPanel.Get()) {
    details->ShowAllyDetails(allyId);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayClickSound();
    if (engine::GameObject* root = selectionPanelRoot.Get()) root->SetActive(false);
    OpenWindows::SetOpen(*this, false);
  }
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::ButtonPressed, allyId);
}

// The passed state is ignored because the update methods ask the feature manager again. At most
// one slot is repainted, as the search stops at the first match.
void AllySelectionPanel::HandleFeatureLockStateChanged(const std::string& featureId, bool) {
  if (!slotsReady_) return;
  if (featureId == AllyPanelCanCloseFeatureID) UpdateCloseButtonState();
  for (const AllyUIElements& ui : allAllyUI) {
    auto feature = allyFeatureIds.find(ui.allyId);
    if (feature != allyFeatureIds.end() && feature->second == featureId) {
      UpdateAllyVisuals(ui);
      break;
    }
  }
}

void AllySelectionPanel::ClosePanel() {
  if (engine::GameObject* root = selectionPanelRoot.Get()) root->SetActive(false);
  OpenWindows::SetOpen(*this, false);
}

}  // namespace game
