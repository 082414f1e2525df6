/*
 * Fills one list entry from a row and reports a press on it to the panel. Setup must run before
 * the entry can be pressed, since it stores the row and the panel and attaches the click listener.
 */
#include "game/characters/PlayerSkills/UI/AbilityFrameUI.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/PlayerSkills/UI/PlayerSkillsPanelUI.hpp"
#include "game/characters/TalentSystem/UI/TalentIcons.hpp"

namespace game {

namespace {

void SetActive(engine::GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

}  // namespace

void AbilityFrameUI::Setup(const DisplayableAbilityData& data, PlayerSkillsPanelUI* panel) {
  _abilityData = data;
  _panelManager = panel;
  if (engine::Image* icon = abilityIconImage.Get()) {
    engine::SpritePtr sprite = TalentIcons::Load(data.Icon);
    icon->sprite = sprite;
    SetActive(&icon->gameObject(), sprite != nullptr);
  }
  if (abilityNameText) abilityNameText->text = data.DisplayName;
  SetActive(lockOverlay.Get(), !data.IsUnlocked);
  SetActive(highlightOverlay.Get(), false);
  if (engine::Button* button = selectAbilityButton.Get()) {
    // A second Setup would otherwise leave the old listener attached, and one press would be
    // reported twice.
    button->onClick.RemoveAllListeners();
    if (data.IsUnlocked) {
      engine::Ref<AbilityFrameUI> self(this);
      button->onClick.AddListener([self] {
        if (AbilityFrameUI* frame = self.Get()) frame->OnClicked();
      });
    }
    button->interactable = data.IsUnlocked;
  }
}

void AbilityFrameUI::OnClicked() {
  // The pointer leads to the frame's own copy of the row, so it is valid only as long as this
  // frame lives.
  if (PlayerSkillsPanelUI* panel = _panelManager.Get()) panel->OnAbilityFrameSelected(this, &_abilityData);
}

void AbilityFrameUI::Select() { SetActive(highlightOverlay.Get(), true); }

void AbilityFrameUI::Deselect() { SetActive(highlightOverlay.Get(), false); }

}  // namespace game
