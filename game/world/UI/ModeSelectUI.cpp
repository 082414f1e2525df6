/*
 * Runs the window where the player picks an expedition level, an arena start wave or a key.
 * Opening the expedition or arena panel rebuilds the list of open entries, and the page display
 * then binds a fixed set of buttons to the current page; the selection is kept as a level index or
 * wave number, so it survives paging. StartSelectedLevel acts on whichever of those panels is
 * still showing a frame later. Keys take their own path, from PopulateKeyList through SelectKey to
 * ActivateSelectedKey. Feature unlock events refresh the mode buttons while the component is
 * enabled.
 */
#include "game/world/UI/ModeSelectUI.hpp"

#include <algorithm>
#include <string>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Managers/LeaderboardManager.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/Items/KeyAffixDatabase.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/world/ArenaManager.hpp"
#include "game/world/LevelManager.hpp"
#include "game/world/PortalModeSelect.hpp"
#include "game/world/UI/KeyListItemUI.hpp"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
  if (engine::Button* b = button.Get()) b->interactable = interactable;
}

// Switches only the Image component, so the object itself and its children stay active.
void SetImageEnabled(const engine::Ref<engine::GameObject>& object, bool enabled) {
  if (engine::GameObject* go = object.Get())
    if (auto* image = go->GetComponent<engine::Image>()) image->SetEnabled(enabled);
}

void ButtonEvent(const char* id) {
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::ButtonPressed, id);
}

bool Contains(const std::vector<int>& values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// The image of the child "Highlight" under a row's button (rows without a KeyListItemUI).
void DisablePlainRowHighlight(engine::GameObject& row) {
  auto* button = row.GetComponentInChildren<engine::Button>(true);
  if (!button) return;
  if (engine::Transform* marker = button->transform().Find("Highlight"))
    if (auto* image = marker->gameObject().GetComponent<engine::Image>()) image->SetEnabled(false);
}

}  // namespace

void ModeSelectUI::Awake() {
  instance_ = this;
  // OnEnable subscribes through this field, so it has to be filled first.
  featureUnlockManager = FeatureUnlockManager::Instance();
}

void ModeSelectUI::OnEnable() {
  FeatureUnlockManager* registry = featureUnlockManager.Get();
  if (!registry) return;
  engine::Ref<ModeSelectUI> self(this);
  lockToken_ = registry->OnFeatureLockStateChanged.Add([self](const std::string& id, bool unlocked) {
    if (ModeSelectUI* ui = self.Get()) ui->HandleFeatureLockStateChanged(id, unlocked);
  });
  // Remembers the registry that issued the token, so OnDisable unsubscribes from that same one
  // whatever featureUnlockManager holds by then.
  listenedRegistry_ = registry;
}

void ModeSelectUI::OnDisable() {
  // If the registry is already gone there is nothing to remove from, and only the local state is
  // cleared.
  if (FeatureUnlockManager* registry = listenedRegistry_.Get()) registry->OnFeatureLockStateChanged.Remove(lockToken_);
  listenedRegistry_.Reset();
  lockToken_ = 0;
}

// Connects a button to a member function, skipping a button that isn't assigned. It adds without
// clearing earlier listeners, so wiring the same button twice would run the action twice per
// press; Start does it once for each.
void ModeSelectUI::Wire(const engine::Ref<engine::Button>& button, void (ModeSelectUI::*action)()) {
  engine::Button* b = button.Get();
  if (!b) return;
  engine::Ref<ModeSelectUI> self(this);
  b->onClick.AddListener([self, action] {
    if (ModeSelectUI* ui = self.Get()) (ui->*action)();
  });
}

void ModeSelectUI::Start() {
  ShowPanel(modeSelectPanel, false);
  ShowPanel(expeditionModePanel, false);
  ShowPanel(arenaModePanel, false);
  ShowPanel(keyModePanel, false);
  UpdateModeButtonsAndLocksState();
  Wire(prevPageButton, &ModeSelectUI::GoToPrevPage);
  Wire(nextPageButton, &ModeSelectUI::GoToNextPage);
  Wire(arenaPrevPageButton, &ModeSelectUI::GoToPrevArenaPage);
  Wire(arenaNextPageButton, &ModeSelectUI::GoToNextArenaPage);
  Wire(activateKeyButton, &ModeSelectUI::ActivateSelectedKey);
  // Stays off until SelectKey has a key to activate.
  SetInteractable(activateKeyButton, false);
  Wire(keyModeBackButton, &ModeSelectUI::HideKeyModePanel);
  Wire(expeditionLeaderboardButton, &ModeSelectUI::ShowExpeditionLeaderboard);
  Wire(arenaLeaderboardButton, &ModeSelectUI::ShowArenaLeaderboard);
  Wire(keyModeLeaderboardButton, &ModeSelectUI::ShowKeyModeLeaderboard);
}

void ModeSelectUI::ShowPanel(const engine::Ref<engine::GameObject>& panel, bool shown) {
  // The panel is switched before the open state is worked out, because IsShown reads the panels'
  // active flags.
  SetShown(panel, shown);
  // The mode window covers the hub while its mode, expedition or arena panel shows.
  OpenWindows::SetOpen(*this, IsShown(modeSelectPanel) || IsShown(expeditionModePanel) || IsShown(arenaModePanel));
}

bool ModeSelectUI::IsShown(const engine::Ref<engine::GameObject>& panel) const {
  engine::GameObject* go = panel.Get();
  return go && go->activeSelf();
}

void ModeSelectUI::ShowOnly(const engine::Ref<engine::GameObject>& panel) {
  // Panels are matched by address, so the caller must pass the member itself; a copy of the Ref
  // would hide all four. The open state is reported at each step: going from the mode panel to the
  // arena panel it reads closed once the first is hidden, then open when the second shows.
  for (const auto* p : {&modeSelectPanel, &expeditionModePanel, &arenaModePanel, &keyModePanel})
    ShowPanel(*p, p == &panel);
}

// ---- the mode panel

void ModeSelectUI::ShowModeSelectPanel() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIOpenSound();
  // The records are read on each opening, so progress made since the last one appears.
  if (engine::Text* text = maxLevelNormalModeText.Get())
    text->text = "Levels Completed: " + std::to_string(GameManager::maxLevelNormalMode);
  if (engine::Text* text = maxArenaModeText.Get())
    text->text = "Max Wave: " + std::to_string(ArenaManager::highestWaveRecord);
  ShowOnly(modeSelectPanel);
  if (PortalModeSelect* portal = PortalModeSelect::instance()) portal->HideButton();
}

void ModeSelectUI::HideModeSelectPanel() {
  ShowPanel(modeSelectPanel, false);
  ShowPanel(expeditionModePanel, false);
  ShowPanel(arenaModePanel, false);
  ShowPanel(keyModePanel, false);
  UpdateHighlights();
}

void ModeSelectUI::HideExpeditionModePanel() {
  ShowPanel(expeditionModePanel, false);
  ShowPanel(keyModePanel, false);
  ShowModeSelectPanel();
}

// Switches the mode panel back on directly, so unlike the other two ways back it plays no open
// sound and leaves the record texts as they were.
void ModeSelectUI::HideArenaModePanel() {
  ShowPanel(arenaModePanel, false);
  ShowPanel(keyModePanel, false);
  ShowPanel(modeSelectPanel, true);
}

void ModeSelectUI::HideKeyModePanel() {
  ShowPanel(keyModePanel, false);
  ShowModeSelectPanel();
}

// ---- gates

void ModeSelectUI::UpdateModeButtonsAndLocksState() {
  FeatureUnlockManager* registry = featureUnlockManager.Get();
  // Without a registry nothing can be confirmed as unlocked, so both gated modes stay locked.
  if (!registry) {
    SetInteractable(buttonArena, false);
    SetInteractable(buttonRift, false);
    SetShown(lockArena, true);
    SetShown(lockRift, true);
    return;
  }
  // Button and lock picture are handled as a pair; if either is unassigned, both are left as they
  // are.
  if (buttonArena && lockArena) {
    const bool open = registry->IsFeatureUnlocked(ArenaModeFeatureID);
    buttonArena->interactable = open;
    lockArena->SetActive(!open);
  }
  if (buttonRift && lockRift) {
    const bool open = registry->IsFeatureUnlocked(RiftModeFeatureID);
    buttonRift->interactable = open;
    lockRift->SetActive(!open);
  }
  // These two controls have no lock picture, so only their response to presses changes.
  SetInteractable(buttonCloseSelectMode, registry->IsFeatureUnlocked(CloseModeSelectButtonFeatureID));
  SetInteractable(buttonBackExpedition, registry->IsFeatureUnlocked(ExpeditionPanelBackButtonFeatureID));
}

void ModeSelectUI::HandleFeatureLockStateChanged(const std::string& featureId, bool /*isUnlocked*/) {
  // The event's own flag is ignored: any of the four ids makes the states be read again from the
  // registry.
  if (featureId == ArenaModeFeatureID || featureId == RiftModeFeatureID || featureId == CloseModeSelectButtonFeatureID ||
      featureId == ExpeditionPanelBackButtonFeatureID)
    UpdateModeButtonsAndLocksState();
}

// ---- expedition panel

void ModeSelectUI::ShowExpeditionModePanel() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayClickSound();
  ButtonEvent("EXPEDITION_BUTTON_PRESSED");
  ShowOnly(expeditionModePanel);
  // With m levels completed, indexes 0 to m are open, which is the completed levels plus the next
  // one. A negative stored value counts as 0, so the first level stays open.
  const int m = std::max(0, GameManager::maxLevelNormalMode);
  availableLevels.clear();
  for (int i = 0; i <= m; ++i) availableLevels.push_back(i);
  // Rounds up the page count for m + 1 entries. If a page held 10, m = 10 would give 11 entries,
  // (10 + 1 + 10 - 1) / 10 = 2 pages, and the current page would be 10 / 10 = 1, the last.
  totalPages = std::max(1, (m + 1 + LevelsPerPage - 1) / LevelsPerPage);
  currentPage = std::clamp(m / LevelsPerPage, 0, totalPages - 1);
  // Has to follow the filling of availableLevels, because SelectLevel ignores an index that isn't
  // in it.
  SelectLevel(m);
  UpdatePageDisplay();
}

void ModeSelectUI::SelectLevel(int levelIndex) {
  if (!Contains(availableLevels, levelIndex)) return;
  selectedLevelIndex = levelIndex;
  UpdateHighlights();
  // Indexes count from 0 and location levels from 1, so index 4 becomes level 5.
  if (LevelManager* levels = levelManager.Get()) levels->currentLocationLevel = levelIndex + 1;
}

void ModeSelectUI::UpdatePageDisplay() {
  for (size_t k = 0; k < levelButtons.size(); ++k) {
    const LevelButtonElements& entry = levelButtons[k];
    // The entry's place in the whole list: the entries on earlier pages plus the button's place on
    // this one.
    const int index = currentPage * LevelsPerPage + static_cast<int>(k);
    const bool open = Contains(availableLevels, index);
    if (engine::Text* text = entry.levelText.Get()) {
      text->text = std::to_string(index + 1);
      text->gameObject().SetActive(open);
    }
    // A locked level keeps its button with the lock over it and loses its number, while the arena
    // page hides buttons that have no entry.
    SetShown(entry.lockImage, !open);
    if (engine::Button* button = entry.button.Get()) {
      button->interactable = open;
      // The same buttons serve each page, so the listener from the previous page must go;
      // otherwise a press would select that page's level too.
      button->onClick.RemoveAllListeners();
      engine::Ref<ModeSelectUI> self(this);
      button->onClick.AddListener([self, index] {
        if (ModeSelectUI* ui = self.Get()) ui->SelectLevel(index);
      });
    }
  }
  SetInteractable(prevPageButton, currentPage > 0);
  SetInteractable(nextPageButton, currentPage < totalPages - 1);
  UpdateHighlights();
}

void ModeSelectUI::UpdateHighlights() {
  for (size_t k = 0; k < levelButtons.size(); ++k)
    SetImageEnabled(levelButtons[k].highlightImage,
                    currentPage * LevelsPerPage + static_cast<int>(k) == selectedLevelIndex);
}

void ModeSelectUI::GoToNextPage() {
  if (currentPage >= totalPages - 1) return;
  ++currentPage;
  UpdatePageDisplay();
}

void ModeSelectUI::GoToPrevPage() {
  if (currentPage <= 0) return;
  --currentPage;
  UpdatePageDisplay();
}

// ---- arena panel

void ModeSelectUI::ShowArenaModePanel() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayClickSound();
  ShowOnly(arenaModePanel);
  const int record = ArenaManager::highestWaveRecord;
  availableArenaLevels = {1};
  // Start waves are 1 and then one past each fifth wave of the record: a record of 12 gives 1, 6
  // and 11, and a record of 4 gives only 1.
  for (int wave = 5; wave <= record; wave += 5) availableArenaLevels.push_back(wave + 1);
  const int count = static_cast<int>(availableArenaLevels.size());
  arenaTotalPages = std::max(1, (count + LevelsPerPage - 1) / LevelsPerPage);
  // Opens on the last page, where the highest start wave is.
  arenaCurrentPage = arenaTotalPages - 1;
  // Needs a ticket, and stays off once a start has been pressed, so reopening the panel doesn't
  // bring the button back.
  SetInteractable(startArenaButton, Vault::arenaTickets > 0 && !arenaStartPressed_);
  UpdateArenaPageDisplay();
  selectedArenaLevelNumber = availableArenaLevels.empty() ? 1 : availableArenaLevels.back();
  // The page display above marked the buttons by the previous selection, so the marks are redone
  // for the new one.
  UpdateArenaHighlights();
}

void ModeSelectUI::SelectArenaLevel(int arenaLevelNumber) {
  selectedArenaLevelNumber = arenaLevelNumber;
  UpdateArenaHighlights();
}

void ModeSelectUI::UpdateArenaPageDisplay() {
  for (size_t k = 0; k < arenaLevelButtons.size(); ++k) {
    const LevelButtonElements& entry = arenaLevelButtons[k];
    const size_t slot = static_cast<size_t>(arenaCurrentPage * LevelsPerPage) + k;
    engine::Button* button = entry.button.Get();
    // A partly filled last page hides its spare buttons; the skip also keeps the list access below
    // in range.
    if (slot >= availableArenaLevels.size()) {
      if (button) button->gameObject().SetActive(false);
      continue;
    }
    const int wave = availableArenaLevels[slot];
    if (button) {
      button->gameObject().SetActive(true);
      button->interactable = true;
      button->onClick.RemoveAllListeners();
      engine::Ref<ModeSelectUI> self(this);
      button->onClick.AddListener([self, wave] {
        if (ModeSelectUI* ui = self.Get()) ui->SelectArenaLevel(wave);
      });
    }
    if (engine::Text* text = entry.levelText.Get()) text->text = std::to_string(wave);
    SetShown(entry.lockImage, false);
  }
  SetInteractable(arenaPrevPageButton, arenaCurrentPage > 0);
  SetInteractable(arenaNextPageButton, arenaCurrentPage < arenaTotalPages - 1);
  UpdateArenaHighlights();
}

void ModeSelectUI::UpdateArenaHighlights() {
  for (size_t k = 0; k < arenaLevelButtons.size(); ++k) {
    const LevelButtonElements& entry = arenaLevelButtons[k];
    engine::Button* button = entry.button.Get();
    // Buttons hidden by the page display are passed over, as are entries without a highlight.
    if (!button || !button->gameObject().activeSelf() || !entry.highlightImage) continue;
    const size_t slot = static_cast<size_t>(arenaCurrentPage * LevelsPerPage) + k;
    const bool selected = slot < availableArenaLevels.size() && availableArenaLevels[slot] == selectedArenaLevelNumber;
    SetImageEnabled(entry.highlightImage, selected);
  }
}

void ModeSelectUI::GoToNextArenaPage() {
  if (arenaCurrentPage >= arenaTotalPages - 1) return;
  ++arenaCurrentPage;
  UpdateArenaPageDisplay();
}

void ModeSelectUI::GoToPrevArenaPage() {
  if (arenaCurrentPage <= 0) return;
  --arenaCurrentPage;
  UpdateArenaPageDisplay();
}

void ModeSelectUI::StartSelectedArenaLevel() {
  // Only closes the window, and only when a wave is chosen (-1 means none); the fight itself is
  // started in StartSelectedLevelRoutine.
  if (selectedArenaLevelNumber != -1) HideModeSelectPanel();
}

// ---- key panel

void ModeSelectUI::ShowKeyModePanel() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayClickSound();
  ShowOnly(keyModePanel);
  PopulateKeyList();
}

void ModeSelectUI::PopulateKeyList() {
  // The old selection points at an item owned by the inventory, which may have dropped it since,
  // so it is cleared before the texts are redrawn.
  selectedKeyInstance = nullptr;
  UpdateKeyInfoDisplay();
  SetInteractable(activateKeyButton, false);
  engine::GameObject* container = keyListContentTransform.Get();
  if (container)
    for (engine::Transform* child : container->transform().children()) world().Destroy(&child->gameObject());
  // Emptied before the early return below, so pointers from an earlier opening don't linger when
  // the list can't be built.
  availableKeys.clear();
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory || keyListItemPrefab.empty() || !container) return;
  // The collected pointers are borrowed from the inventory and hold only as long as it keeps the
  // items.
  for (const auto& item : inventory->inventoryItems)
    if (item && item->itemTypeData && item->itemTypeData->itemType == ItemType::Key) availableKeys.push_back(item.get());
  std::vector<engine::GameObject*> rows;
  for (InventoryItemInstance* key : availableKeys) {
    engine::GameObject* row = world().Instantiate(keyListItemPrefab, {}, 0, &container->transform());
    if (!row) continue;
    rows.push_back(row);
    // Rows with a KeyListItemUI look after their own text and press; other prefabs get both filled
    // in below.
    if (auto* listItem = row->GetComponent<KeyListItemUI>()) {
      listItem->Setup(key, this);
      continue;
    }
    if (auto* text = row->GetComponentInChildren<engine::Text>(true))
      text->text = key->itemTypeData->itemName + " [Lv. " + std::to_string(key->level) + "]";
    if (auto* button = row->GetComponentInChildren<engine::Button>(true)) {
      engine::Ref<ModeSelectUI> self(this);
      // The listener keeps the key's id instead of its pointer and looks it up among availableKeys
      // when pressed, so a key that is no longer listed selects nothing.
      const std::string id = key->uniqueId;
      button->onClick.AddListener([self, id] {
        ModeSelectUI* ui = self.Get();
        if (!ui) return;
        for (InventoryItemInstance* owned : ui->availableKeys)
          if (owned && owned->uniqueId == id) {
            ui->SelectKey(owned);
            return;
          }
      });
    }
  }
  // Nothing is selected yet, so all the new rows start unmarked. It walks the rows just made, not
  // the container's children, which may still include the old ones.
  for (engine::GameObject* row : rows) {
    if (auto* listItem = row->GetComponent<KeyListItemUI>()) listItem->SetHighlight(false);
    else DisablePlainRowHighlight(*row);
  }
}

void ModeSelectUI::SelectKey(InventoryItemInstance* keyInstance) {
  if (!keyInstance) return;
  // Set first, because both the info texts and the highlights below read it.
  selectedKeyInstance = keyInstance;
  UpdateKeyInfoDisplay();
  SetInteractable(activateKeyButton, true);
  UpdateKeyHighlights();
}

void ModeSelectUI::UpdateKeyHighlights() {
  engine::GameObject* container = keyListContentTransform.Get();
  if (!container) return;
  for (engine::Transform* child : container->transform().children()) {
    engine::GameObject& row = child->gameObject();
    // Rows from an earlier list can still be among the children after PopulateKeyList destroyed
    // them.
    if (row.IsDestroyed()) continue;
    if (auto* listItem = row.GetComponent<KeyListItemUI>()) listItem->SetHighlight(listItem->IsForKey(selectedKeyInstance));
    else DisablePlainRowHighlight(row);
  }
}

void ModeSelectUI::UpdateKeyInfoDisplay() {
  engine::Text* positive = positiveAffixesText.Get();
  engine::Text* negative = negativeAffixesText.Get();
  // The two texts are updated together or not at all.
  if (!positive || !negative) return;
  const InventoryItemInstance* key = selectedKeyInstance;
  if (!key) {
    positive->text = "Positive:\n<i><color=#A9A9A9>Select a key...</color></i>";
    negative->text = "Negative:\n<i><color=#A9A9A9>Select a key...</color></i>";
    return;
  }
  auto list = [](const std::string& heading, const auto& affixes) {
    std::string text = heading;
    if (affixes.empty()) return text + "<i><color=#A9A9A9>None</color></i>\n";
    for (auto affix : affixes) text += "- " + KeyAffixDatabase::GetAffixInfo(affix).description + "\n";
    // Drops the line break after the last affix: two affixes a and b end up as "- a", a break,
    // then "- b". The empty list has already returned, so there is a break to remove.
    text.pop_back();
    return text;
  };
  positive->text = list("<b>Positive:</b>\n", key->positiveKeyAffixes);
  negative->text = list("<b>Negative:</b>\n", key->negativeKeyAffixes);
}

void ModeSelectUI::ActivateSelectedKey() {
  // Ownership is checked again at the press, since the key may have left the inventory after it
  // was selected.
  const InventoryItemInstance* key = OwnedSelectedKey();
  LevelManager* levels = levelManager.Get();
  if (key && levels) levels->StartKeyMode(key->uniqueId);
}

InventoryItemInstance* ModeSelectUI::OwnedSelectedKey() const {
  if (!selectedKeyInstance) return nullptr;
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) return nullptr;
  for (const auto& item : inventory->inventoryItems)
    if (item.get() == selectedKeyInstance) return item.get();
  return nullptr;
}

// ---- starting

void ModeSelectUI::StartSelectedLevel() {
  // The arena start spends a ticket a frame later: a second press before that must not buy a second run.
  if (IsShown(arenaModePanel) && !IsShown(expeditionModePanel)) {
    // The flag is set before the routine starts, so a second press in the same frame is already
    // turned away. An expedition start doesn't touch it.
    if (arenaStartPressed_) return;
    arenaStartPressed_ = true;
    SetInteractable(startArenaButton, false);
  }
  StartRoutine(StartSelectedLevelRoutine());
}

engine::Routine ModeSelectUI::StartSelectedLevelRoutine() {
  ButtonEvent("START_EXPEDITION_BUTTON_PRESSED");
  // The panels and selections are read after this wait, so if both panels were closed in the
  // meantime, neither branch runs and no ticket is spent.
  co_await engine::NextFrame{};
  if (IsShown(expeditionModePanel) && selectedLevelIndex != -1) {
    // Written again here so the level matches the selection even if something else changed it
    // after SelectLevel. This branch then just closes the window.
    if (LevelManager* levels = levelManager.Get()) levels->currentLocationLevel = selectedLevelIndex + 1;
    HideModeSelectPanel();
  } else if (IsShown(arenaModePanel) && selectedArenaLevelNumber != -1) {
    // The tutorial's arena state, the starting wave and the ticket are all settled before
    // StartFight begins the run.
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->ResetArenaStateForNewSession();
    GameManager::ArenaStartingWave = selectedArenaLevelNumber;
    Vault::MinusArenaTickets(1);
    if (LevelManager* levels = levelManager.Get()) levels->StartFight(true);
  }
}

// ---- leaderboards

void ModeSelectUI::ShowExpeditionLeaderboard() {
  if (LeaderboardManager* boards = LeaderboardManager::Instance())
    boards->ShowLeaderboardUI(LeaderboardManager::LeaderboardExpedition);
}

void ModeSelectUI::ShowArenaLeaderboard() {
  if (LeaderboardManager* boards = LeaderboardManager::Instance())
    boards->ShowLeaderboardUI(LeaderboardManager::LeaderboardArena);
}

void ModeSelectUI::ShowKeyModeLeaderboard() {
  // Key runs are listed on the rift board.
  if (LeaderboardManager* boards = LeaderboardManager::Instance())
    boards->ShowLeaderboardUI(LeaderboardManager::LeaderboardRift);
}

}  // namespace game
