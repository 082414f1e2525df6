/*
 * Fills and runs the window about one ally, joining its authored class data with its level and
 * computed numbers from the progression manager. ShowAllyDetails picks the ally, and
 * UpdateAllyDetails then reads the level once into currentAllyLevel, which the button, ability
 * slots, list and popup all use, so it has to run before them. Clicks on the main button only ask
 * the progression manager; the window is filled again when that manager announces a level change.
 * List rows and ability buttons both end in the same popup, whose growth is a routine that is
 * stopped before another starts.
 */
#include "game/allies/UI/AllyDetailsPanel.hpp"

#include <algorithm>
#include <set>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/UI/AllySelectionPanel.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/core/Vault.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1};

// An image shows the picture and is on only when there is one.
void ShowPicture(engine::Image* image, const std::string& path) {
  if (!image) return;
  image->sprite = path.empty() ? nullptr : engine::TextureCache::LoadSprite(path);
  image->SetEnabled(image->sprite != nullptr);
}

// Compares the object's own flag, not its visibility, so an object under a hidden parent is still
// switched correctly for when the parent returns. Null is accepted, which lets callers pass
// unassigned references straight in.
void SetShown(engine::GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// The level of the first unlock entry naming the ability; none when no entry does.
const LevelAbilityUnlock* FirstUnlock(const AllyClassData& data, const AllyAbilitySO* ability) {
  // First means first in the authored order, not the lowest level: entries for one ability at 7
  // and then 3 give 7.
  for (const LevelAbilityUnlock& entry : data.abilityUnlocks)
    if (entry.ability == ability) return &entry;
  return nullptr;
}

}  // namespace

std::string AllyDetailsPanel::FormatStat(float value) { return engine::FormatNumber(value, "#.#"); }

// Smooth start and stop: 0.25 gives 0.0625 * 2.5 = about 0.156, 0.5 gives 0.5, and input outside 0
// to 1 is held at the ends.
float AllyDetailsPanel::Ease(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A database assigned to the panel wins over the progression manager's; with neither, the result
// is null and ShowAllyDetails refuses to open.
const AllyDatabase* AllyDetailsPanel::Database() const {
  if (allyDatabase) return allyDatabase;
  if (AllyProgressionManager* progression = progressionManager.Get()) return progression->allyDatabase;
  return nullptr;
}

// OnEnable depends on this reference: while it is null, both gated buttons stay usable and no lock
// changes are listened for.
void AllyDetailsPanel::Awake() { featureUnlockManager = FeatureUnlockManager::Instance(); }

void AllyDetailsPanel::Start() {
  if (!progressionManager) progressionManager = AllyProgressionManager::Instance();
  AllyProgressionManager* progression = progressionManager.Get();
  if (!progression) {
    engine::Log::Warning("AllyDetailsPanel: no ally progression in the scene; the window stays unwired");
    return;
  }
  // The listeners below capture this reference instead of the raw pointer, so a call that arrives
  // after the panel is gone does nothing.
  engine::Ref<AllyDetailsPanel> self = this;
  levelToken_ = progression->OnAllyLevelChanged.Add([self](const std::string& id, int level) {
    if (self) self->HandleAllyLevelChanged(id, level);
  });
  // Remembers whose event the token belongs to, so OnDestroy removes it there even if
  // progressionManager has been reassigned since.
  levelSource_ = progression;
  if (engine::Button* b = upgradeUnlockButton.Get()) unlockListener_ = b->onClick.AddListener([self] {
      if (self) self->HandleUpgradeUnlockClick();
    });
  if (engine::Button* b = closeButtonDetails.Get()) {
    // Close and back drop whatever was wired to them before, so a click runs the panel's handler
    // alone; the upgrade and ultimate buttons keep their other listeners.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->HidePanel();
    });
  }
  if (engine::Button* b = backButtonDetails.Get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->GoBackToSelection();
    });
  }
  // The window starts closed. Going through HidePanel means the tutorial gets one close report
  // here, before any player has clicked.
  HidePanel();
  SetShown(abilityDetailsPopup.Get(), false);
  if (engine::Button* b = popupCloseButton.Get(); b && abilityDetailsPopup) {
    // Captures the popup itself, so this listener needs nothing from the panel.
    engine::Ref<engine::GameObject> popup = abilityDetailsPopup;
    b->onClick.AddListener([popup] { SetShown(popup.Get(), false); });
  }
  if (engine::Button* b = ultimateAbilityIconButton.Get()) ultimateListener_ = b->onClick.AddListener([self] {
      if (self) self->HandleUltimateAbilityClick();
    });
  // The ability is read at the click, not here: ConfigureRegularAbilitiesSection puts new
  // abilities into the two slots for each ally, while this wiring is done once.
  if (engine::Button* b = ability1Button.Get()) b->onClick.AddListener([self] {
      if (self) self->HandleRegularAbilityClick(self->ability1SO);
    });
  if (engine::Button* b = ability2Button.Get()) b->onClick.AddListener([self] {
      if (self) self->HandleRegularAbilityClick(self->ability2SO);
    });
}

void AllyDetailsPanel::OnEnable() {
  // Reading the states afresh catches up with locks that changed while the panel was disabled and
  // not subscribed.
  UpdateAllButtonStates();
  SubscribeFeatures();
}

// Paired with OnEnable, so a window enabled many times holds one handler.
void AllyDetailsPanel::OnDisable() { UnsubscribeFeatures(); }

void AllyDetailsPanel::OnDestroy() {
  UnsubscribeFeatures();
  if (AllyProgressionManager* progression = levelSource_.Get()) progression->OnAllyLevelChanged.Remove(levelToken_);
  levelSource_ = nullptr;
  if (engine::Button* b = upgradeUnlockButton.Get()) b->onClick.RemoveListener(unlockListener_);
  if (engine::Button* b = ultimateAbilityIconButton.Get()) b->onClick.RemoveListener(ultimateListener_);
  // No tokens are kept for the two ability buttons, so all their listeners go at once.
  if (engine::Button* b = ability1Button.Get()) b->onClick.RemoveAllListeners();
  if (engine::Button* b = ability2Button.Get()) b->onClick.RemoveAllListeners();
  // A panel destroyed while open would otherwise stay listed as an open window.
  OpenWindows::SetOpen(*this, false);
}

void AllyDetailsPanel::SubscribeFeatures() {
  // Dropping the old subscription first keeps a repeated call from leaving two handlers behind.
  UnsubscribeFeatures();
  FeatureUnlockManager* registry = featureUnlockManager.Get();
  if (!registry) return;
  engine::Ref<AllyDetailsPanel> self = this;
  featureToken_ = registry->OnFeatureLockStateChanged.Add([self](const std::string& id, bool unlocked) {
    if (self) self->HandleFeatureLockStateChanged(id, unlocked);
  });
  featureSource_ = registry;
}

// Can run twice, as on disable and then on destroy: the first run clears the source, so the second
// finds nothing to remove. The source is stored apart from featureUnlockManager so that the token
// goes back to the manager that issued it.
void AllyDetailsPanel::UnsubscribeFeatures() {
  if (FeatureUnlockManager* registry = featureSource_.Get()) registry->OnFeatureLockStateChanged.Remove(featureToken_);
  featureSource_ = nullptr;
  featureToken_ = 0;
}

bool AllyDetailsPanel::IsShown() const {
  engine::GameObject* root = detailsPanelRoot.Get();
  return root && root->activeInHierarchy();
}

// The id and data are replaced even when the lookup fails, so after a failure currentAllyData is
// null and the methods that fill the window return early or show nothing.
void AllyDetailsPanel::ShowAllyDetails(const std::string& allyId) {
  currentAllyId = allyId;
  const AllyDatabase* db = Database();
  currentAllyData = db ? db->GetAllyDataById(allyId) : nullptr;
  if (!currentAllyData) {
    engine::Log::Warning("AllyDetailsPanel: no class data for the ally id '" + allyId + "'; the window stays closed");
    HidePanel();
    return;
  }
  // A popup left from the previous ally is closed and the texts are filled before the root is
  // switched on, so the old ally's details do not flash up.
  SetShown(abilityDetailsPopup.Get(), false);
  UpdateAllyDetails();
  SetShown(detailsPanelRoot.Get(), true);
  OpenWindows::SetOpen(*this, true);
}

void AllyDetailsPanel::HidePanel() {
  // Stops the growth but leaves the popup object as it is; ShowAllyDetails hides it before the
  // next opening.
  StopPopupAnimation();
  // Every hide is reported, not only the player's: the tutorial's script relies on it.
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::ButtonPressed, CloseButtonReport);
  SetShown(detailsPanelRoot.Get(), false);
  OpenWindows::SetOpen(*this, false);
}

void AllyDetailsPanel::GoBackToSelection() {
  // The details close first, so the two windows are not open together. Without a selection panel
  // this is a plain close.
  HidePanel();
  if (AllySelectionPanel* selection = selectionPanel.Get()) selection->ShowPanel();
}

void AllyDetailsPanel::UpdateAllyDetails() {
  const AllyClassData* data = currentAllyData;
  AllyProgressionManager* progression = progressionManager.Get();
  if (!data || currentAllyId.empty() || !progression) return;
  const std::string& id = currentAllyId;
  // Has to come before the Configure calls and the list below, which compare against this field. A
  // level of 0 or less means the ally is not unlocked yet.
  currentAllyLevel = progression->GetAllyLevel(id);
  if (engine::Text* t = titleText.Get()) t->text = data->displayName;
  if (engine::Text* t = descriptionText.Get()) t->text = data->description;
  // Unlike the class icon, the portrait image is not switched off when there is no picture; only
  // its sprite is cleared.
  if (engine::Image* portrait = portraitImage.Get())
    portrait->sprite = data->portrait.empty() ? nullptr : engine::TextureCache::LoadSprite(data->portrait);
  ShowPicture(classIconImage.Get(), data->icon);
  if (engine::Text* t = levelTextDetails.Get())
    t->text = currentAllyLevel <= 0 ? std::string("<color=red>Not open</color>")
                                    : engine::Format("LEVEL: <color=green>{0}</color>", currentAllyLevel);
  // A healer's healing comes from the same calculated damage value; only the captions and the
  // colour differ.
  const bool healer = id == "healer";
  const std::string damage = FormatStat(progression->GetCalculatedDamage(id));
  if (engine::Text* t = damageText.Get())
    t->text = healer ? "Healing: <color=green>" + damage + "</color>" : "DAMAGE: <color=#FFBDBD>" + damage + "</color>";
  if (engine::Text* t = healthText.Get())
    t->text = "HEALTH: <color=#FFFF00>" + FormatStat(progression->GetCalculatedMaxHP(id)) + "</color>";
  // Turns seconds between attacks into attacks per second: a cooldown of 0.8 shows 1.25. A
  // cooldown of 0 or less shows 0.00 instead of dividing by it.
  const float speed = data->attackCooldown > 0 ? 1.0f / data->attackCooldown : 0.0f;
  if (engine::Text* t = attackSpeedText.Get())
    t->text = engine::Format(healer ? "HEALING SPEED: <color=#9370DB>{0:F2}</color>"
                                    : "ATTACK SPEED: <color=#9370DB>{0:F2}</color>",
                             speed);
  ConfigureUpgradeUnlockButton();
  ConfigureUltimateAbilitySection();
  ConfigureRegularAbilitiesSection();
  UpdateAbilitiesList();
}

// One button serves both purchases, and the level decides which: at 0 or less it shows the unlock
// cost, above that the upgrade cost. With 80 gold and a cost of 100 the price is red and the
// button is off; exactly 100 gold is enough.
void AllyDetailsPanel::ConfigureUpgradeUnlockButton() {
  AllyProgressionManager* progression = progressionManager.Get();
  if (!progression) return;
  const bool locked = currentAllyLevel <= 0;
  const int cost = locked ? progression->GetUnlockCost(currentAllyId) : progression->GetUpgradeCost(currentAllyId);
  const bool affordable = Vault::gold >= cost;
  if (engine::Text* t = upgradeUnlockButtonText.Get()) {
    t->text = locked ? UnlockCaption : UpgradeCaption;
    t->color = kWhite;
  }
  if (engine::Text* t = upgradeUnlockCostText.Get()) {
    t->text = std::to_string(cost);
    t->color = affordable ? kWhite : kRed;
  }
  // The gold is not watched: the state changes only when the window is filled again.
  if (engine::Button* b = upgradeUnlockButton.Get()) b->interactable = affordable;
}

// The result is not drawn here: a level change comes back through HandleAllyLevelChanged. Only a
// successful unlock is reported to the tutorial, not an upgrade and not a refused attempt.
void AllyDetailsPanel::HandleUpgradeUnlockClick() {
  AllyProgressionManager* progression = progressionManager.Get();
  if (!currentAllyData || !progression) return;
  if (currentAllyLevel > 0) {
    progression->TryUpgradeAlly(currentAllyId);
    return;
  }
  if (progression->TryUnlockAlly(currentAllyId))
    if (TutorialManager* tutorial = TutorialManager::Instance())
      tutorial->HandleGameEvent(TutorialConditionType::ButtonPressed, UnlockButtonReport);
}

// The level passed in is ignored because UpdateAllyDetails reads it again. A hidden window can
// skip the change, since ShowAllyDetails fills everything at the next opening.
void AllyDetailsPanel::HandleAllyLevelChanged(const std::string& allyId, int) {
  if (IsShown() && allyId == currentAllyId) UpdateAllyDetails();
}

// The ultimate is shown at any level and without a lock. With none authored the section is hidden
// and the button turned off.
void AllyDetailsPanel::ConfigureUltimateAbilitySection() {
  if (!currentAllyData) return;
  const AllyAbilitySO* ultimate = currentAllyData->ultimateAbilityData;
  SetShown(ultimateAbilitySection.Get(), ultimate != nullptr);
  if (ultimate) ShowPicture(ultimateAbilityIconImage.Get(), ultimate->icon);
  if (engine::Button* b = ultimateAbilityIconButton.Get()) b->interactable = ultimate != nullptr;
}

void AllyDetailsPanel::HandleUltimateAbilityClick() {
  AllyProgressionManager* progression = progressionManager.Get();
  if (!currentAllyData || !currentAllyData->ultimateAbilityData || !progression) return;
  const AllyAbilitySO* ultimate = currentAllyData->ultimateAbilityData;
  ShowAbilityDetailsPopup(ultimate, progression->GetFormattedAbilityDescription(ultimate, currentAllyId, currentAllyLevel));
}

// Picks at most two abilities: distinct ones, without the ultimate, ordered by the level of their
// first unlock entry. Entries A at 5, B at 2 and A at 8 put B in the first slot and A in the
// second; at ally level 3 only A shows its lock. Equal levels keep the authored order because the
// sort is stable.
void AllyDetailsPanel::ConfigureRegularAbilitiesSection() {
  ability1SO = ability2SO = nullptr;
  std::vector<const AllyAbilitySO*> abilities;
  if (const AllyClassData* data = currentAllyData) {
    std::set<const AllyAbilitySO*> seen;
    for (const LevelAbilityUnlock& entry : data->abilityUnlocks) {
      if (!entry.ability || entry.ability == data->ultimateAbilityData || !seen.insert(entry.ability).second) continue;
      abilities.push_back(entry.ability);
    }
    std::stable_sort(abilities.begin(), abilities.end(), [data](const AllyAbilitySO* a, const AllyAbilitySO* b) {
      // FirstUnlock cannot return null here, as each ability in the vector was taken from the same
      // unlock entries.
      return FirstUnlock(*data, a)->level < FirstUnlock(*data, b)->level;
    });
    if (!abilities.empty()) ability1SO = abilities[0];
    if (abilities.size() > 1) ability2SO = abilities[1];
  }
  const struct {
    engine::Button* button;
    engine::Image* icon;
    engine::GameObject* lock;
    const AllyAbilitySO* ability;
  } slots[] = {{ability1Button.Get(), ability1IconImage.Get(), ability1LockIcon.Get(), ability1SO},
               {ability2Button.Get(), ability2IconImage.Get(), ability2LockIcon.Get(), ability2SO}};
  for (const auto& slot : slots) {
    // A slot without an ability hides its button and lock, so nothing from the previous ally
    // remains. Past this check currentAllyData is known to be set, because the abilities come from
    // it.
    if (!slot.button || !slot.ability) {
      if (slot.button) SetShown(&slot.button->gameObject(), false);
      SetShown(slot.lock, false);
      continue;
    }
    SetShown(&slot.button->gameObject(), true);
    ShowPicture(slot.icon, slot.ability->icon);
    // A locked ability can still be clicked, so its description can be read before it is earned.
    slot.button->interactable = true;
    const LevelAbilityUnlock* first = FirstUnlock(*currentAllyData, slot.ability);
    SetShown(slot.lock, !first || first->level > currentAllyLevel);
  }
}

void AllyDetailsPanel::HandleRegularAbilityClick(const AllyAbilitySO* abilitySO) {
  AllyProgressionManager* progression = progressionManager.Get();
  if (!abilitySO || !progression) return;
  ShowAbilityDetailsPopup(abilitySO, progression->GetFormattedAbilityDescription(abilitySO, currentAllyId, currentAllyLevel));
}

// Merges unlocks and upgrades into one list, the ultimate included. Unlock rows get a description
// formatted for the ally's current level, upgrade rows their authored text. Unlocks at 1 and 5
// with upgrades at 5 and 3 come out as unlock 1, upgrade 3, unlock 5, upgrade 5.
std::vector<AbilityLevelEvent> AllyDetailsPanel::LevelEvents() const {
  std::vector<AbilityLevelEvent> rows;
  const AllyClassData* data = currentAllyData;
  AllyProgressionManager* progression = progressionManager.Get();
  if (!data) return rows;
  for (const LevelAbilityUnlock& entry : data->abilityUnlocks) {
    if (!entry.ability) continue;
    rows.push_back({entry.level, entry.ability, true,
                    progression ? progression->GetFormattedAbilityDescription(entry.ability, currentAllyId, currentAllyLevel)
                                : std::string()});
  }
  for (const AbilityUpgrade& upgrade : data->abilityUpgrades) {
    if (!upgrade.abilityToUpgrade) continue;
    rows.push_back({upgrade.requiredLevel, upgrade.abilityToUpgrade, false, upgrade.upgradeDescription});
  }
  // By level; at one level the unlock before the upgrade.
  std::stable_sort(rows.begin(), rows.end(), [](const AbilityLevelEvent& a, const AbilityLevelEvent& b) {
    if (a.level != b.level) return a.level < b.level;
    return a.isUnlock && !b.isUnlock;
  });
  return rows;
}

void AllyDetailsPanel::UpdateAbilitiesList() {
  engine::GameObject* container = abilitiesListContainer.Get();
  if (!container) return;
  engine::World& world = container->world();
  // Rows go now, not at the frame's end, so the new rows are the container's only children.
  for (int i = container->transform().childCount() - 1; i >= 0; --i) {
    // Detaching shortens the child list, which is why the loop counts down: going up, it would
    // skip every second row.
    engine::GameObject& row = container->transform().GetChild(i)->gameObject();
    row.SetActive(false);
    row.transform().SetParent(nullptr, false);
    world.Destroy(&row);
  }
  if (!currentAllyData || abilityListItemPrefab.empty()) return;
  for (const AbilityLevelEvent& event : LevelEvents()) {
    engine::GameObject* row = world.Instantiate(abilityListItemPrefab, {}, 0, &container->transform());
    if (!row) {
      engine::Log::Warning("AllyDetailsPanel: the row template '" + abilityListItemPrefab + "' is missing");
      // The same template serves every row, so the first failure ends the loop with a single
      // warning.
      return;
    }
    // The level itself counts as reached: at ally level 5 a row for level 5 has its checkmark and
    // no level requirement.
    const bool reached = currentAllyLevel >= event.level;
    if (auto* item = row->GetComponent<AbilityListItemUI>()) {
      item->Setup(event.abilityData, event.level, reached, event.description, this, event.isUnlock);
      continue;
    }
    // A template without the row component is filled by its children's names.
    if (engine::Transform* t = row->transform().Find("AbilityIcon_Image"))
      ShowPicture(t->gameObject().GetComponent<engine::Image>(), event.abilityData->icon);
    if (engine::Transform* group = row->transform().Find("LevelRequirement_Group")) {
      if (engine::Transform* t = group->Find("LevelRequired_Text"))
        if (auto* text = t->gameObject().GetComponent<engine::Text>()) text->text = engine::Format("Lvl. {0}", event.level);
      SetShown(&group->gameObject(), !reached);
    }
    if (engine::Transform* t = row->transform().Find("Checkmark_Image")) SetShown(&t->gameObject(), reached);
    if (auto* button = row->GetComponent<engine::Button>()) {
      engine::Ref<AllyDetailsPanel> self = this;
      const AllyAbilitySO* ability = event.abilityData;
      // The listener needs its own copy of the text, because the list of events is gone once this
      // method returns.
      const std::string description = event.description;
      button->onClick.AddListener([self, ability, description] {
        if (self) self->ShowAbilityDetailsPopup(ability, description);
      });
    }
  }
}

void AllyDetailsPanel::ShowAbilityDetailsPopup(const AllyAbilitySO* abilityData, const std::string& description) {
  engine::GameObject* popup = abilityDetailsPopup.Get();
  engine::Image* icon = popupAbilityIcon.Get();
  engine::Text* name = popupAbilityNameText.Get();
  engine::Text* text = popupAbilityDescriptionText.Get();
  // All the popup's parts are needed; if one is missing the click does nothing and an open popup
  // stays as it was.
  if (!popup || !icon || !name || !text || !abilityData) return;
  // Two growth routines at once would both write the scale, so the earlier one ends first.
  StopPopupAnimation();
  icon->sprite = abilityData->icon.empty() ? nullptr : engine::TextureCache::LoadSprite(abilityData->icon);
  text->text = description;
  name->text = abilityData->displayName;
  // A regular ability whose first unlock lies ahead gets a second line: with an unlock at 5 and
  // the ally at 3 it reads "Unlocks at level 5". The ultimate and abilities without an unlock
  // entry show the plain name.
  if (currentAllyData && abilityData != currentAllyData->ultimateAbilityData)
    if (const LevelAbilityUnlock* first = FirstUnlock(*currentAllyData, abilityData); first && first->level > currentAllyLevel)
      // "\\n" as two characters, which the text shows as a line break.
      name->text = engine::Format("{0}\\n<color=red>Unlocks at level {1}</color>", abilityData->displayName, first->level);
  // The scale is zeroed before the popup is switched on so it is not seen at full size, and the
  // routine takes this zero as its starting scale.
  popup->transform().SetLocalScale({0, 0, 0});
  SetShown(popup, true);
  popupAnimationCoroutine = StartRoutine(AnimatePopupScale({1, 1, 1}, popupAnimationDuration));
}

// Scales from the current size to the target, one step a frame. The popup is looked up again each
// time because it can be destroyed between frames. With a duration of 0.2, after 0.05 seconds the
// scale is about 0.156 of the way; a duration of 0 skips straight to the target.
engine::Routine AllyDetailsPanel::AnimatePopupScale(engine::Vector3 targetScale, float duration) {
  engine::GameObject* popup = abilityDetailsPopup.Get();
  if (!popup) co_return;
  engine::Ref<engine::GameObject> target = popup;
  const engine::Vector3 start = popup->transform().localScale();
  float timer = 0;
  while (timer < duration) {
    timer += engine::Time::deltaTime();
    const float e = Ease(duration > 0 ? timer / duration : 1.0f);
    if (engine::GameObject* p = target.Get())
      p->transform().SetLocalScale(start + (targetScale - start) * e);
    co_await engine::NextFrame{};
  }
  if (engine::GameObject* p = target.Get()) p->transform().SetLocalScale(targetScale);
  popupAnimationCoroutine = {};
}

void AllyDetailsPanel::StopPopupAnimation() {
  StopRoutine(popupAnimationCoroutine);
  popupAnimationCoroutine = {};
}

void AllyDetailsPanel::UpdateAllButtonStates() {
  UpdateSpecificButtonState(backButtonDetails.Get(), AllyDetailsCanGoBackFeatureID);
  UpdateSpecificButtonState(closeButtonDetails.Get(), AllyDetailsCanCloseFeatureID);
}

void AllyDetailsPanel::UpdateSpecificButtonState(engine::Button* button, const char* featureID) {
  if (!button) return;
  FeatureUnlockManager* registry = featureUnlockManager.Get();
  // Without a feature manager the button stays usable, so a scene lacking one does not trap the
  // player in the window.
  button->interactable = !registry || registry->IsFeatureUnlocked(featureID);
}

void AllyDetailsPanel::HandleFeatureLockStateChanged(const std::string& featureId, bool) {
  // The new state passed in is not used; both buttons ask the manager again.
  if (featureId == AllyDetailsCanGoBackFeatureID || featureId == AllyDetailsCanCloseFeatureID) UpdateAllButtonStates();
}

// Two flags with similar names steer different parts: isUnlocked says the ally has reached the
// level and picks checkmark or level requirement, while isNewAbilityUnlock says what kind of row
// it is and hides the upgrade mark on unlock rows. A null ability gives an empty name and no icon.
void AbilityListItemUI::Setup(const AllyAbilitySO* abilityData, int level, bool isUnlocked,
                              const std::string& description, AllyDetailsPanel* panel, bool isNewAbilityUnlock) {
  currentAbilityData = abilityData;
  currentDescription = description;
  detailsPanel = panel;
  requiredLevel = level;
  isUnlockRow = isNewAbilityUnlock;
  if (engine::Image* icon = abilityIconImage.Get()) ShowPicture(icon, abilityData ? abilityData->icon : std::string());
  if (engine::Text* t = levelRequiredText.Get()) t->text = engine::Format("Lvl. {0}", level);
  if (engine::Text* t = abilityNameText.Get()) t->text = abilityData ? abilityData->displayName : std::string();
  SetShown(levelRequirementGroup.Get(), !isUnlocked);
  if (engine::Image* check = checkmarkImage.Get()) SetShown(&check->gameObject(), isUnlocked);
  if (engine::Button* b = itemButton.Get()) {
    // Clearing first lets a row be set up again without a click opening the popup twice.
    b->onClick.RemoveAllListeners();
    engine::Ref<AbilityListItemUI> self = this;
    b->onClick.AddListener([self] {
      if (self) self->OnItemClick();
    });
  }
  if (engine::Image* mark = upgradeIndicatorImage.Get()) SetShown(&mark->gameObject(), !isNewAbilityUnlock);
}

void AbilityListItemUI::OnItemClick() {
  // The panel is held by reference and checked, so a row that outlives it ignores the click.
  if (AllyDetailsPanel* panel = detailsPanel.Get(); panel && currentAbilityData)
    panel->ShowAbilityDetailsPopup(currentAbilityData, currentDescription);
}

}  // namespace game
