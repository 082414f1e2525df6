/*
 * Drives the talent window at run time: it wires the buttons, switches category and weapon panels,
 * and fills the info pane from the talent manager's answers. Start subscribes to the manager's
 * events and registers two hooks with it, so data flows one way: a click asks the manager for a
 * change, and the resulting event or hook redraws the window. The selected talent's id is the
 * shared state; changing category or branch, closing the window and a talent reset all clear it
 * and hide the info pane. The widget references must be set before Start runs, because Start binds
 * listeners and collects the branch panels just once.
 */
#include "game/characters/TalentSystem/UI/TalentUIManager.hpp"

#include <functional>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/characters/TalentSystem/UI/TalentButtonUI.hpp"
#include "game/characters/TalentSystem/UI/TalentIcons.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Vault.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

namespace {

// Accepts null, so an unset scene reference needs no check at the call. It compares the object's
// own flag and skips the call when nothing would change.
void SetActive(engine::GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

void SetText(engine::Text* text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

// Both numbers are wrapped in colour tags, so level 2 of 5 reads "2/5" with each number in its own
// colour. The target text has to interpret such tags.
std::string TalentUIManager::LevelText(int level, int levels) {
  return "<color=#FF0AD3>" + std::to_string(level) + "</color>/<color=#7CFF0A>" + std::to_string(levels) + "</color>";
}

std::optional<std::string> TalentUIManager::CurrentlySelectedTalentID() const { return selectedTalentId_; }

// Only the component that wins the claim sets isInstance_. Start and OnDestroy test that flag, so
// a second window never binds listeners or releases the winner's claim.
void TalentUIManager::Awake() {
  if (!instance_.Claim(*this, InstanceLife::Scene)) return;
  isInstance_ = true;
}

void TalentUIManager::Start() {
  if (!isInstance_) return;
  _talentManager = TalentManager::Instance();
  if (!_talentManager) {
    // Returning here leaves subscribed_ false, so Unsubscribe has nothing to undo later. The
    // disabled state is also what makes TalentWindow::Open answer false.
    engine::Log::Warning("TalentUIManager: no talent manager in the scene; the talent window stays off");
    SetEnabled(false);
    return;
  }

  // The listeners capture a Ref and look the window up when they run, instead of holding a raw
  // this pointer that could outlive the window.
  engine::Ref<TalentUIManager> self(this);
  // An unset button is skipped, so a window built with fewer buttons still starts. The action
  // receives the window as a parameter because the lambdas passed in capture nothing.
  auto bind = [&](engine::Button* button, std::function<void(TalentUIManager&)> action) {
    if (!button) return;
    button->onClick.AddListener([self, action] {
      if (TalentUIManager* window = self.Get()) action(*window);
    });
  };
  bind(combatCategoryButton.Get(), [](TalentUIManager& w) { w.SelectCategory(TalentCategoryType::Combat); });
  bind(alliesCategoryButton.Get(), [](TalentUIManager& w) { w.SelectCategory(TalentCategoryType::Allies); });
  bind(swordSubCategoryButton.Get(),
       [](TalentUIManager& w) { w.SelectSubCategory(w.swordTalentsPanel.Get(), TalentWeaponFilterType::Sword); });
  bind(bowSubCategoryButton.Get(),
       [](TalentUIManager& w) { w.SelectSubCategory(w.bowTalentsPanel.Get(), TalentWeaponFilterType::Bow); });
  bind(wandSubCategoryButton.Get(),
       [](TalentUIManager& w) { w.SelectSubCategory(w.wandTalentsPanel.Get(), TalentWeaponFilterType::Wand); });
  bind(talentInfoUpgradeButton.Get(), [](TalentUIManager& w) { w.OnUpgradeSelectedTalentClicked(); });
  bind(buttonClose.Get(), [](TalentUIManager& w) { w.OnCloseButtonClicked(); });

  // Just the panels that are set go in the list. SelectSubCategory and SelectCategory hide
  // everything in it before showing one branch, so a new branch panel has to be added here or it
  // would stay visible beside the others.
  _allTalentBranchPanels.clear();
  for (engine::GameObject* panel :
       {swordTalentsPanel.Get(), bowTalentsPanel.Get(), wandTalentsPanel.Get(), alliesGeneralTalentsPanel.Get()})
    if (panel) _allTalentBranchPanels.emplace_back(panel);
  SetCategoryLook(combatCategoryButton.Get(), false);
  SetCategoryLook(alliesCategoryButton.Get(), false);
  for (engine::Button* tab : {swordSubCategoryButton.Get(), bowSubCategoryButton.Get(), wandSubCategoryButton.Get()})
    SetWeaponTabLook(tab, false);

  TalentManager& manager = *_talentManager;
  // A change in points can change what the manager allows for the selected talent, so the info
  // pane is filled again along with the counter.
  pointsToken_ = manager.OnTalentPointsChanged.Add([self](int) {
    TalentUIManager* w = self.Get();
    if (!w) return;
    w->UpdateTalentPointsDisplay();
    if (const TalentData* selected = w->SelectedTalent()) w->DisplayTalentInfo(selected);
  });
  // The pane is redrawn only when the upgraded talent is the one on show. The reset button is
  // updated too, since a first unlock gives it something to reset.
  upgradedToken_ = manager.OnTalentUpgraded.Add([self](const std::string& id, int) {
    TalentUIManager* w = self.Get();
    if (!w) return;
    w->UpdateTalentPointsDisplay();
    if (w->selectedTalentId_ && *w->selectedTalentId_ == id) w->DisplayTalentInfo(w->SelectedTalent());
    w->UpdateOpenResetPanelButtonState();
  });
  // Covers a catalogue that becomes ready after this Start. When talents are already there, the
  // TalentCount check further down calls ShowInitialState directly.
  initializedToken_ = manager.OnTalentsInitialized.Add([self] {
    if (TalentUIManager* w = self.Get()) w->ShowInitialState();
  });
  resetToken_ = manager.OnTalentsReset.Add([self] {
    TalentUIManager* w = self.Get();
    if (!w) return;
    if (w->panelReset && w->panelReset->activeSelf()) w->panelReset->SetActive(false);
    w->UpdateOpenResetPanelButtonState();
  });
  // Unlike the events, these hooks let the manager call into the window: one asks a yes or no
  // question, the other orders a redraw. If the window is gone, the condition counts as not met.
  TalentManager::TalentWindowHooks hooks;
  hooks.checkExternalCondition = [self](const std::string& id) {
    TalentUIManager* w = self.Get();
    return w && w->CheckExternalCondition(id);
  };
  hooks.refreshOnReset = [self] {
    if (TalentUIManager* w = self.Get()) w->RefreshUIOnTalentReset();
  };
  manager.RegisterTalentWindow(this, std::move(hooks));
  // Set once the manager's tokens are stored and the window is registered, since Unsubscribe takes
  // this flag to mean that they can be handed back.
  subscribed_ = true;
  // An ally class unlocked in the Barracks opens its talents: the shown talent is told again.
  if (AllyProgressionManager* allies = AllyProgressionManager::Instance()) {
    // Kept so that Unsubscribe removes the token from the same object that issued it, without
    // asking for the current instance again.
    allyProgression_ = allies;
    allyUnlockedToken_ = allies->OnAllyUnlockedFirstTime.Add([self](const std::string&) {
      TalentUIManager* w = self.Get();
      if (!w) return;
      if (const TalentData* selected = w->SelectedTalent()) w->DisplayTalentInfo(selected);
    });
  }

  // Everything starts hidden, then the initial state opens a branch if there are talents, and
  // ShowPanel(false) comes last so the window ends up closed with no selection. The first
  // ShowPanel(true) therefore picks the category afresh.
  HideInfoPanel();
  SetActive(combatSubCategoryContainer.Get(), false);
  for (auto& panel : _allTalentBranchPanels) SetActive(panel.Get(), false);
  if (manager.TalentCount() > 0) ShowInitialState();
  ShowPanel(false);
}

void TalentUIManager::OnDestroy() {
  Unsubscribe();
  if (isInstance_) instance_.Release(*this);
}

// The flag is cleared first, so a second call does nothing. Both managers are reached through Refs
// and checked, because either may be destroyed before the window.
void TalentUIManager::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (TalentManager* manager = _talentManager.Get()) {
    manager->OnTalentPointsChanged.Remove(pointsToken_);
    manager->OnTalentUpgraded.Remove(upgradedToken_);
    manager->OnTalentsInitialized.Remove(initializedToken_);
    manager->OnTalentsReset.Remove(resetToken_);
    manager->UnregisterTalentWindow(this);
  }
  if (AllyProgressionManager* allies = allyProgression_.Get()) allies->OnAllyUnlockedFirstTime.Remove(allyUnlockedToken_);
}

void TalentUIManager::ShowInitialState() {
  UpdateTalentPointsDisplay();
  SelectCategory(TalentCategoryType::Combat);
  UpdateOpenResetPanelButtonState();
}

void TalentUIManager::PlayClick() const {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayClickSound();
}

// Looks the id up again on each call and returns null when nothing is selected or the manager is
// gone. Callers should not store the pointer.
const TalentData* TalentUIManager::SelectedTalent() const {
  if (!selectedTalentId_ || !_talentManager) return nullptr;
  return _talentManager->GetTalentData(*selectedTalentId_);
}

// Listeners are told even when nothing was selected before, so they must accept repeated empty
// notices.
void TalentUIManager::ClearSelection() {
  selectedTalentId_.reset();
  OnSelectedTalentChanged.Invoke(std::nullopt);
}

void TalentUIManager::HideInfoPanel() { SetActive(talentInfoPanel.Get(), false); }

void TalentUIManager::ShowPanel(bool show) {
  // The window is activated before SelectCategory runs below. SelectSubCategory refreshes the
  // talent buttons only if their panel is active in the hierarchy, so the other order would leave
  // them stale.
  SetActive(talentPanel.Get(), show);
  if (show) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIOpenSound();
    // A reset confirmation left open when the window closed must not reappear with an old cost.
    SetActive(panelReset.Get(), false);
    UpdateTalentPointsDisplay();
    // Closing clears the selection, so a reopened window starts on the branch of the weapon in
    // hand. Calling ShowPanel(true) while a talent is selected keeps the current view.
    if (!selectedTalentId_ && _talentManager && _talentManager->TalentCount() > 0)
      SelectCategory(TalentCategoryType::Combat);
    if (TutorialManager* tutorial = TutorialManager::Instance())
      tutorial->HandleGameEvent(TutorialConditionType::PanelOpened, TALENT_PANEL_OPENED_ID);
  } else {
    HideInfoPanel();
    ClearSelection();
  }
}

// The tutorial hears of a close only by this route; ShowPanel(false) called from elsewhere sends
// no such event.
void TalentUIManager::OnCloseButtonClicked() {
  ShowPanel(false);
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::ButtonPressed, TALENT_PANEL_CLOSED_BY_BUTTON_ID);
}

void TalentUIManager::SetCategoryLook(engine::Button* button, bool selected) {
  if (!button) return;
  engine::Image* image = button->image();
  // With no sprite for the wanted state the image keeps its present one.
  const engine::SpritePtr& sprite = selected ? categoryButtonSelectedSprite : categoryButtonNormalSprite;
  if (image && sprite) image->sprite = sprite;
}

void TalentUIManager::SetWeaponTabLook(engine::Button* button, bool selected) {
  if (!button) return;
  engine::Image* image = button->image();
  if (!image) return;
  const engine::SpritePtr& sprite = selected ? subCategoryButtonSelectedSprite : subCategoryButtonNormalSprite;
  if (sprite) image->sprite = sprite;
  // Applied even when the sprite is missing, so the tint alone can still mark the selected tab.
  image->color = selected ? subCategorySelectedColor : subCategoryNormalColor;
}

void TalentUIManager::SelectCategory(TalentCategoryType category) {
  HideInfoPanel();
  ClearSelection();
  PlayClick();
  for (engine::Button* tab : {swordSubCategoryButton.Get(), bowSubCategoryButton.Get(), wandSubCategoryButton.Get()})
    SetWeaponTabLook(tab, false);

  if (category == TalentCategoryType::Allies) {
    SetCategoryLook(alliesCategoryButton.Get(), true);
    SetCategoryLook(combatCategoryButton.Get(), false);
    // Hidden before SelectSubCategory is called, which reads the container's visibility to decide
    // how to treat the weapon tabs.
    SetActive(combatSubCategoryContainer.Get(), false);
    SelectSubCategory(alliesGeneralTalentsPanel.Get(), std::nullopt);
    return;
  }
  SetCategoryLook(combatCategoryButton.Get(), true);
  SetCategoryLook(alliesCategoryButton.Get(), false);
  SetActive(combatSubCategoryContainer.Get(), true);
  // Cleared here as well as in SelectSubCategory, because the code below may never reach it: with
  // no hero, or a weapon type outside the three cases, no branch opens until the player clicks a
  // weapon tab.
  for (auto& panel : _allTalentBranchPanels) SetActive(panel.Get(), false);

  CharacterControls* hero = world().FindFirst<CharacterControls>();
  if (!hero) return;
  switch (hero->currentWeaponType) {
    case WeaponType::Sword:
      if (swordTalentsPanel) SelectSubCategory(swordTalentsPanel.Get(), TalentWeaponFilterType::Sword);
      break;
    case WeaponType::Bow:
      if (bowTalentsPanel) SelectSubCategory(bowTalentsPanel.Get(), TalentWeaponFilterType::Bow);
      break;
    case WeaponType::Wand:
      if (wandTalentsPanel) SelectSubCategory(wandTalentsPanel.Get(), TalentWeaponFilterType::Wand);
      break;
  }
}

// Shows one branch and hides the rest. A null panel leaves all of them hidden, yet the selection
// is still cleared and the tabs are still handled.
void TalentUIManager::SelectSubCategory(engine::GameObject* panel, std::optional<TalentWeaponFilterType> filter) {
  for (auto& branch : _allTalentBranchPanels) SetActive(branch.Get(), false);
  if (panel) {
    PlayClick();
    SetActive(panel, true);
    // A closed window skips this work; ShowPanel(true) leads back here once the window is active.
    if (panel->activeInHierarchy()) RefreshButtonsUnder(*panel);
  }
  HideInfoPanel();
  ClearSelection();

  engine::GameObject* container = combatSubCategoryContainer.Get();
  const struct {
    engine::Button* tab;
    TalentWeaponFilterType weapon;
  } tabs[] = {{swordSubCategoryButton.Get(), TalentWeaponFilterType::Sword},
              {bowSubCategoryButton.Get(), TalentWeaponFilterType::Bow},
              {wandSubCategoryButton.Get(), TalentWeaponFilterType::Wand}};
  // With the container visible, the tab that matches the filter is lit and the others are unlit;
  // no filter unlights all three. With the container hidden, the tabs are unlit for an empty
  // filter and left alone for a weapon filter.
  if (container && container->activeInHierarchy()) {
    for (const auto& t : tabs) SetWeaponTabLook(t.tab, filter && *filter == t.weapon);
  } else if (!filter) {
    for (const auto& t : tabs) SetWeaponTabLook(t.tab, false);
  }
}

void TalentUIManager::RefreshButtonsUnder(engine::GameObject& panel) {
  for (TalentButtonUI* button : panel.GetComponentsInChildren<TalentButtonUI>(true)) button->RefreshVisuals();
}

void TalentUIManager::RefreshAllActiveButtons() {
  for (TalentButtonUI* button : world().FindAll<TalentButtonUI>()) button->RefreshVisuals();
}

void TalentUIManager::OnTalentButtonSelected(const TalentData* talentData) {
  if (!talentData) return;
  PlayClick();
  // Stored before the event is raised, so a listener that reads CurrentlySelectedTalentID sees the
  // new id. The id is kept because a redraw after an event looks the talent up again.
  selectedTalentId_ = talentData->talentID;
  OnSelectedTalentChanged.Invoke(selectedTalentId_);
  DisplayTalentInfo(talentData);
}

void TalentUIManager::DisplayTalentInfo(const TalentData* talent) {
  TalentManager* manager = _talentManager.Get();
  // Null is a normal argument here: the redraw after an upgrade passes SelectedTalent() straight
  // in, and a failed lookup hides the pane.
  if (!talent || !talentInfoPanel || !manager) {
    HideInfoPanel();
    return;
  }
  SetActive(talentInfoPanel.Get(), true);

  if (engine::Image* icon = talentInfoIcon.Get()) {
    engine::SpritePtr sprite = TalentIcons::Load(talent->icon);
    icon->sprite = sprite;
    SetActive(&icon->gameObject(), sprite != nullptr);
  }
  SetText(talentInfoNameText.Get(), talent->talentName);

  const int level = manager->GetTalentCurrentLevel(talent->talentID);
  const int levels = talent->MaxLevel();
  // A talent without level data has no "x of y" to show, so it is told as a plain locked or
  // unlocked state.
  if (levels > 0)
    SetText(talentInfoLevelText.Get(), LevelText(level, levels));
  else
    SetText(talentInfoLevelText.Get(), level > 0 ? "Unlocked" : "Locked");

  std::string reason;
  const bool allowed = manager->CanUnlockOrUpgradeTalent(talent->talentID, reason);

  if (level < levels) {
    // The level counts what is already bought, so used as an index it names the next purchase: at
    // level 2 of 5, levelsData[2] is the third level. MaxLevel must not exceed the size of
    // levelsData.
    const TalentLevelData& next = talent->levelsData[static_cast<size_t>(level)];
    SetText(talentInfoDescriptionText.Get(), next.description);
    SetText(talentInfoCostText.Get(), "Cost: " + std::to_string(next.cost));
    SetActive(talentInfoCostIcon.Get(), true);
  } else {
    // At the top level there is no next entry, so the last one is shown. A talent with no levels
    // has an empty list, where back() would be invalid, hence the fixed text.
    SetText(talentInfoDescriptionText.Get(), levels > 0 ? talent->levelsData.back().description : "Talent active.");
    SetText(talentInfoCostText.Get(), "Max Level");
    SetActive(talentInfoCostIcon.Get(), false);
  }

  // The reason appears only for a refusal that came with a text; otherwise the line is emptied and
  // its object hidden.
  const bool showReason = !allowed && !reason.empty();
  if (engine::Text* requirements = talentInfoRequirementsText.Get()) {
    requirements->text = showReason ? reason : std::string();
    SetActive(&requirements->gameObject(), showReason);
  }

  if (engine::Button* upgrade = talentInfoUpgradeButton.Get()) upgrade->interactable = allowed;
  std::string label;
  // Level 0 gives "Unlock", 1 of 3 "Upgrade" and 3 of 3 "Maxed". A talent without levels at level
  // 1 gives "Unlocked", and has to be tested before the comparison, which would call it "Maxed".
  if (level <= 0)
    label = "Unlock";
  else if (levels <= 0)
    label = "Unlocked";
  else if (level < levels)
    label = "Upgrade";
  else
    label = "Maxed";
  SetText(talentInfoUpgradeButtonText.Get(), label);
}

void TalentUIManager::OnUpgradeSelectedTalentClicked() {
  if (!selectedTalentId_ || !_talentManager) return;
  const std::string id = *selectedTalentId_;  // the events below may change the selection
  // The result is not used: a successful purchase comes back through OnTalentUpgraded, which
  // redraws the pane.
  _talentManager->TryUnlockOrUpgradeTalent(id);
}

void TalentUIManager::OpenResetConfirmationPanel() {
  TalentManager* manager = _talentManager.Get();
  if (!panelReset || !textCostReset || !buttonReset || !manager) return;
  // Listeners are replaced at each opening. Without this, opening the panel three times would make
  // one click call ResetAllTalents three times.
  buttonReset->onClick.RemoveAllListeners();
  engine::Ref<TalentManager> managerRef(manager);
  buttonReset->onClick.AddListener([managerRef] {
    if (TalentManager* m = managerRef.Get()) m->ResetAllTalents();
  });
  SetActive(panelReset.Get(), true);
  const int cost = manager->GetCurrentResetCost();
  textCostReset->text = std::to_string(cost);
  // Gold equal to the cost is enough: 100 gold covers a cost of 100. The comparison is made when
  // the panel opens, and no gold is taken here.
  buttonReset->interactable = Vault::GetGold() >= cost;
}

// Reached through the refreshOnReset hook. The confirmation panel is closed separately, by the
// OnTalentsReset listener.
void TalentUIManager::RefreshUIOnTalentReset() {
  RefreshAllActiveButtons();
  HideInfoPanel();
  ClearSelection();
  UpdateTalentPointsDisplay();
}

bool TalentUIManager::CheckExternalCondition(const std::string& conditionID) const {
  if (conditionID.empty()) return true;
  const std::string prefix = TalentData::AllyUnlockedPrefix;
  // The prefix counts only at the very start of the id. The rest is the ally's id, so the prefix
  // followed by "Archer" asks for the level of "Archer", and any level above 0 meets the
  // condition. An empty id is met at once, while an id of another kind is refused.
  if (conditionID.rfind(prefix, 0) != 0) return false;
  // Without the ally progression no ally condition is met.
  const AllyProgressionManager* allies = AllyProgressionManager::Instance();
  return allies && allies->GetAllyLevel(conditionID.substr(prefix.size())) > 0;
}

void TalentUIManager::UpdateTalentPointsDisplay() {
  if (!talentPointsText) return;
  // Without a manager the counter reads zero instead of keeping an old number.
  const int points = _talentManager ? _talentManager->GetPlayerTalentPoints() : 0;
  talentPointsText->text = "Talent Points: " + std::to_string(points);
}

void TalentUIManager::UpdateOpenResetPanelButtonState() {
  if (!openResetConfirmationButton) return;
  openResetConfirmationButton->interactable = _talentManager && _talentManager->HasAnyTalentBeenUnlocked();
}

}  // namespace game
