/*
 * Drives one talent button: it looks its talent up by id, draws the icon, level text and overlays,
 * and hands clicks to the talent window. Start subscribes to the manager's and the window's
 * events. The manager's handlers lead to RefreshVisuals, which derives the whole look again from
 * current levels and selection, so it can run at any time; a selection change only switches the
 * highlight.
 */
#include "game/characters/TalentSystem/UI/TalentButtonUI.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/characters/TalentSystem/UI/TalentIcons.hpp"
#include "game/characters/TalentSystem/UI/TalentUIManager.hpp"

namespace game {

namespace {

// Accepts null, so overlays left unset can be passed straight from their Ref, and skips the call
// when the state already matches.
void SetActive(engine::GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

}  // namespace

void TalentButtonUI::Awake() { _button = gameObject().GetComponent<engine::Button>(); }

void TalentButtonUI::Start() {
  if (!_button) _button = gameObject().GetComponent<engine::Button>();
  // The handlers hold this Ref instead of a raw pointer, so an event arriving after the button is
  // gone finds null and does nothing.
  engine::Ref<TalentButtonUI> self(this);
  if (engine::Button* button = _button.Get())
    clickToken_ = button->onClick.AddListener([self] {
      if (TalentButtonUI* b = self.Get()) b->OnButtonClicked();
    });
  _talentManager = TalentManager::Instance();
  _talentUIManager = TalentUIManager::Instance();
  if (!_talentManager) {
    if (_button) _button->interactable = false;
    return;
  }
  if (talentID.empty() || !GetTalentData()) {
    if (_button) _button->interactable = false;
    if (talentIconImage) SetActive(&talentIconImage->gameObject(), false);
    if (talentLevelText) talentLevelText->text.clear();
    return;
  }

  TalentManager& manager = *_talentManager;
  upgradedToken_ = manager.OnTalentUpgraded.Add([self](const std::string& id, int) {
    TalentButtonUI* b = self.Get();
    if (!b) return;
    const TalentData* talent = b->GetTalentData();
    // A level gained here can open the talents that name it as main prerequisite, so their buttons
    // redraw too. An empty id redraws every subscribed button.
    if (id.empty() || id == b->talentID || (talent && id == talent->prerequisiteMainTalentID)) b->RefreshVisuals();
  });
  pointsToken_ = manager.OnTalentPointsChanged.Add([self](int) {
    if (TalentButtonUI* b = self.Get()) b->RefreshVisuals();
  });
  initializedToken_ = manager.OnTalentsInitialized.Add([self] {
    TalentButtonUI* b = self.Get();
    if (!b) return;
    if (b->GetTalentData())
      b->RefreshVisuals();
    else if (b->_button)
      b->_button->interactable = false;
  });
  if (TalentUIManager* window = _talentUIManager.Get())
    selectionToken_ = window->OnSelectedTalentChanged.Add([self](const std::optional<std::string>& id) {
      TalentButtonUI* b = self.Get();
      // An empty selection turns the highlight off.
      if (b && b->highlightOverlay) SetActive(b->highlightOverlay.Get(), id && *id == b->talentID);
    });
  subscribed_ = true;
  if (manager.TalentCount() > 0) RefreshVisuals();
}

void TalentButtonUI::OnDestroy() {
  Unsubscribe();
  // Removed outside Unsubscribe because Start adds the click listener before its early returns,
  // where subscribed_ is still false.
  if (engine::Button* button = _button.Get()) button->onClick.RemoveListener(clickToken_);
}

void TalentButtonUI::Unsubscribe() {
  // Set only once Start has taken its event tokens, so an early return there leaves nothing to
  // remove, and a repeated call does nothing.
  if (!subscribed_) return;
  subscribed_ = false;
  if (TalentManager* manager = _talentManager.Get()) {
    manager->OnTalentUpgraded.Remove(upgradedToken_);
    manager->OnTalentPointsChanged.Remove(pointsToken_);
    manager->OnTalentsInitialized.Remove(initializedToken_);
  }
  if (TalentUIManager* window = _talentUIManager.Get()) window->OnSelectedTalentChanged.Remove(selectionToken_);
}

const TalentData* TalentButtonUI::GetTalentData() {
  if (!_talentManager) _talentManager = TalentManager::Instance();
  if (!_talentManager || talentID.empty()) return nullptr;
  const TalentData* talent = _talentManager->GetTalentData(talentID);
  return talent;
}

void TalentButtonUI::ClearVisuals() {
  SetActive(highlightOverlay.Get(), false);
  if (_button) _button->interactable = false;
  if (talentIconImage) SetActive(&talentIconImage->gameObject(), false);
  if (talentLevelText) talentLevelText->text.clear();
  SetActive(lockedOverlay.Get(), true);
  SetActive(maxLevelOverlay.Get(), false);
}

// A held talent is available whatever its prerequisites say. Otherwise both prerequisites must be
// held, an empty id counting as held, and then any external condition must pass; without a window
// it fails. Talent points play no part.
bool TalentButtonUI::IsAvailable(const TalentData& talent, int level) const {
  if (level >= 1) return true;
  TalentManager* manager = _talentManager.Get();
  auto held = [manager](const std::string& id) { return id.empty() || (manager && manager->IsTalentUnlocked(id)); };
  if (!held(talent.prerequisiteMainTalentID) || !held(talent.secondPrerequisiteTalentID)) return false;
  if (talent.externalUnlockConditionID.empty()) return true;
  TalentUIManager* window = _talentUIManager ? _talentUIManager.Get() : TalentUIManager::Instance();
  return window && window->CheckExternalCondition(talent.externalUnlockConditionID);
}

void TalentButtonUI::RefreshVisuals() {
  if (!_button) _button = gameObject().GetComponent<engine::Button>();
  if (!_talentUIManager) _talentUIManager = TalentUIManager::Instance();
  const TalentData* talent = GetTalentData();
  TalentManager* manager = _talentManager.Get();
  if (!talent || !manager) {
    ClearVisuals();
    return;
  }
  if (engine::Image* icon = talentIconImage.Get()) {
    engine::SpritePtr sprite = TalentIcons::Load(talent->icon);
    icon->sprite = sprite;
    // Without a usable sprite the icon object is hidden.
    SetActive(&icon->gameObject(), sprite != nullptr);
  }
  const int level = manager->GetTalentCurrentLevel(talentID);
  const int levels = talent->MaxLevel();
  const bool held = level >= 1;
  if (engine::Text* text = talentLevelText.Get()) {
    // At level 2 of 5 this passes 2 and 5; an unheld talent passes 0 and 5. A talent without
    // levels shows its name once held.
    if (levels > 0)
      text->text = TalentUIManager::LevelText(held ? level : 0, levels);
    else
      text->text = held ? talent->talentName : std::string();
  }
  // Locked talents stay clickable, so they can still be selected in the window.
  if (_button) _button->interactable = true;
  const bool available = IsAvailable(*talent, level);
  SetActive(lockedOverlay.Get(), !available);
  if (engine::Text* text = talentLevelText.Get()) text->SetEnabled(available);
  SetActive(levelPlate.Get(), available);
  // Level 3 of 3 shows the overlay, 2 of 3 does not, and a talent without levels never does.
  SetActive(maxLevelOverlay.Get(), held && levels > 0 && level >= levels);
  TalentUIManager* window = _talentUIManager.Get();
  const auto selected = window ? window->CurrentlySelectedTalentID() : std::nullopt;
  SetActive(highlightOverlay.Get(), selected && *selected == talentID);
}

void TalentButtonUI::OnButtonClicked() {
  const TalentData* talent = GetTalentData();
  TalentUIManager* window = _talentUIManager ? _talentUIManager.Get() : TalentUIManager::Instance();
  // Repeats the interactable test because this method is public and can be called without a click.
  if (!talent || !window || !_button || !_button->IsInteractable()) return;
  window->OnTalentButtonSelected(talent);
}

}  // namespace game
