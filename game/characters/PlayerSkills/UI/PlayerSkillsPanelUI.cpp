/*
 * Drives the skills window: opening it, switching weapon tabs, rebuilding the list and showing the
 * details of the pressed entry. ShowPanel and the tab buttons both end in SelectWeaponType, which
 * discards the old entries, asks PlayerSkillsManager for fresh rows and creates one frame per row.
 * A pressed frame calls back into OnAbilityFrameSelected, which moves the highlight and swaps the
 * prompt for the details. Separately, the open button follows the feature registry while the
 * component is enabled.
 */
#include "game/characters/PlayerSkills/UI/PlayerSkillsPanelUI.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/PlayerSkills/PlayerSkillsManager.hpp"
#include "game/characters/PlayerSkills/UI/AbilityFrameUI.hpp"
#include "game/characters/TalentSystem/UI/TalentIcons.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/Managers/AudioManager.hpp"

namespace game {

namespace {

void SetActive(engine::GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

}  // namespace

std::vector<AbilityFrameUI*> PlayerSkillsPanelUI::currentAbilityFrames() const {
  std::vector<AbilityFrameUI*> frames;
  // References whose frame is gone are skipped, so callers get no null pointers.
  for (const auto& frame : _currentAbilityFrames)
    if (frame) frames.push_back(frame.Get());
  return frames;
}

CharacterControls* PlayerSkillsPanelUI::FindPlayer() {
  if (!playerCharacterControls) playerCharacterControls = world().FindFirst<CharacterControls>();
  return playerCharacterControls.Get();
}

void PlayerSkillsPanelUI::Start() {
  UpdateOpenButtonState();
  CharacterControls* hero = FindPlayer();
  _currentSelectedWeaponType = hero ? hero->currentWeaponType : WeaponType::Sword;
  // The listeners hold a Ref and not a bare this, so a click that arrives after the panel is gone
  // does nothing.
  engine::Ref<PlayerSkillsPanelUI> self(this);
  auto bind = [&](engine::Button* tab, WeaponType type) {
    if (!tab) return;
    tab->onClick.AddListener([self, type] {
      if (PlayerSkillsPanelUI* panel = self.Get()) panel->SelectWeaponType(type);
    });
  };
  bind(swordSkillsButton.Get(), WeaponType::Sword);
  bind(bowSkillsButton.Get(), WeaponType::Bow);
  // The staff tab stands for WeaponType::Wand; SelectWeaponType's tab table must keep the same
  // pairing or the wrong tab lights up.
  bind(staffSkillsButton.Get(), WeaponType::Wand);
  SetActive(visualPanelRoot.Get(), false);
  SetActive(selectedAbilityDetailsPanel.Get(), false);
  SetActive(selectAbilityPromptPanel.Get(), true);
}

void PlayerSkillsPanelUI::OnEnable() {
  if (FeatureUnlockManager* registry = FeatureUnlockManager::Instance()) {
    engine::Ref<PlayerSkillsPanelUI> self(this);
    featureToken_ = registry->OnFeatureLockStateChanged.Add([self](const std::string& id, bool) {
      if (PlayerSkillsPanelUI* panel = self.Get(); panel && id == OpenSkillsPanelFeatureID)
        panel->UpdateOpenButtonState();
    });
    // Set only when a registry was there to subscribe to, so OnDisable knows whether featureToken_
    // holds a subscription to remove.
    listening_ = true;
  }
  // The lock may have changed while nothing was listening, so the button is brought up to date
  // here.
  UpdateOpenButtonState();
}

void PlayerSkillsPanelUI::OnDisable() {
  if (!listening_) return;
  listening_ = false;
  if (FeatureUnlockManager* registry = FeatureUnlockManager::Instance())
    registry->OnFeatureLockStateChanged.Remove(featureToken_);
}

void PlayerSkillsPanelUI::UpdateOpenButtonState() {
  if (!buttonOpenPanel) return;
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  // Without a registry the button stays usable.
  buttonOpenPanel->interactable = !registry || registry->IsFeatureUnlocked(OpenSkillsPanelFeatureID);
}

void PlayerSkillsPanelUI::ShowPanel() {
  if (!visualPanelRoot) return;
  SetActive(visualPanelRoot.Get(), true);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIOpenSound();
  // The hero of the current scene: the one found earlier may have gone with its scene.
  playerCharacterControls.Reset();
  // With no hero in the scene, the tab chosen last is opened again.
  if (CharacterControls* hero = FindPlayer()) _currentSelectedWeaponType = hero->currentWeaponType;
  SelectWeaponType(_currentSelectedWeaponType);
}

// Entries and selection stay in place while hidden; the next ShowPanel rebuilds them through
// SelectWeaponType.
void PlayerSkillsPanelUI::HidePanel() { SetActive(visualPanelRoot.Get(), false); }

void PlayerSkillsPanelUI::TogglePanel() {
  if (!visualPanelRoot) return;
  if (visualPanelRoot->activeSelf())
    HidePanel();
  else
    ShowPanel();
}

void PlayerSkillsPanelUI::ShowPrompt() {
  SetActive(selectedAbilityDetailsPanel.Get(), false);
  SetActive(selectAbilityPromptPanel.Get(), true);
}

void PlayerSkillsPanelUI::ClearFrames() {
  for (auto& frame : _currentAbilityFrames)
    if (AbilityFrameUI* f = frame.Get()) {
      // Off at once so the list's layout no longer counts it; the object goes at the frame's end.
      f->gameObject().SetActive(false);
      world().Destroy(&f->gameObject());
    }
  _currentAbilityFrames.clear();
}

void PlayerSkillsPanelUI::SelectWeaponType(WeaponType weaponType) {
  PlayerSkillsManager* skills = PlayerSkillsManager::Instance();
  // Leaving before anything is changed keeps the previous tab, list and details consistent with
  // each other.
  if (!skills) return;
  _currentSelectedWeaponType = weaponType;
  // Both sprites are needed, as each pass sets one tab to pressed and the others to normal.
  if (categoryButtonNormalSprite && categoryButtonPressedSprite) {
    const struct {
      engine::Button* tab;
      WeaponType type;
    } tabs[] = {{swordSkillsButton.Get(), WeaponType::Sword},
                {bowSkillsButton.Get(), WeaponType::Bow},
                {staffSkillsButton.Get(), WeaponType::Wand}};
    for (const auto& t : tabs)
      if (t.tab)
        if (engine::Image* image = t.tab->image())
          image->sprite = t.type == weaponType ? categoryButtonPressedSprite : categoryButtonNormalSprite;
  }

  ClearFrames();
  ShowPrompt();
  if (AbilityFrameUI* selected = _currentlySelectedFrame.Get()) selected->Deselect();
  // The selected frame belonged to the list just cleared, so the reference must not survive into
  // the new one.
  _currentlySelectedFrame.Reset();

  std::vector<DisplayableAbilityData> records = skills->GetAbilitiesForWeapon(weaponType);
  // This puts unlocked rows ahead of locked primary attacks, and being stable it keeps the
  // manager's order inside each group: unlocked primary D, locked primary A, unlocked B, locked C
  // becomes D, B, A, C.
  std::stable_sort(
      records.begin(), records.end(),
      [](const DisplayableAbilityData& a, const DisplayableAbilityData& b) { return a.IsUnlocked && !b.IsUnlocked; });
  engine::GameObject* container = abilityListContainer.Get();
  if (abilityFramePrefab.empty() || !container) return;
  for (const DisplayableAbilityData& record : records) {
    engine::GameObject* entry = world().Instantiate(abilityFramePrefab, {}, 0, &container->transform());
    if (!entry) continue;
    auto* frame = entry->GetComponent<AbilityFrameUI>();
    if (!frame) {
      // Removed at once, so an entry without the component never takes up a cell in the list.
      world().DestroyImmediate(entry);
      continue;
    }
    frame->Setup(record, this);
    _currentAbilityFrames.emplace_back(frame);
  }
}

void PlayerSkillsPanelUI::OnAbilityFrameSelected(AbilityFrameUI* frame, const DisplayableAbilityData* data) {
  AbilityFrameUI* previous = _currentlySelectedFrame.Get();
  // Pressing the selected entry again skips this, so its highlight stays on.
  if (previous && previous != frame) previous->Deselect();
  if (frame) {
    frame->Select();
    _currentlySelectedFrame = frame;
  } else {
    if (previous) previous->Deselect();
    _currentlySelectedFrame.Reset();
  }
  if (!data) {
    ShowPrompt();
    _currentlySelectedFrame.Reset();
    return;
  }
  if (engine::Image* icon = selectedAbilityIcon.Get()) {
    engine::SpritePtr sprite = TalentIcons::Load(data->Icon);
    icon->sprite = sprite;
    SetActive(&icon->gameObject(), sprite != nullptr);
  }
  if (selectedAbilityNameText) selectedAbilityNameText->text = data->DisplayName;
  // The numbers are those read when the list was built; they are not read again on a press.
  if (selectedAbilityDescriptionText) selectedAbilityDescriptionText->text = data->CurrentFormattedDescription;
  SetActive(selectedAbilityDetailsPanel.Get(), true);
  SetActive(selectAbilityPromptPanel.Get(), false);
}

}  // namespace game
