/*
 * Drives the tutorial from step to step. StartTutorial makes a step current, runs its start
 * actions, starts its quest and shows its messages. Reports from the game are tested against the
 * current step's conditions, and a match reaches AdvanceTutorial, which saves and schedules the
 * next step, or CompleteTutorial at the end of the chain. Actions and event handlers can change
 * the current step while a method is still running, so methods keep the step pointer and compare
 * it again before going on.
 */
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

#include <algorithm>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/core/Analytics/AnalyticsEvents.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialLinks.hpp"

namespace game {

namespace {

std::string Trim(const std::string& text) {
  size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = text.find_last_not_of(" \t\r\n");
  return text.substr(b, e - b + 1);
}

// Sizes are compared first because this form of std::equal reads b for as long as a lasts. The
// unsigned char parameters matter too: std::tolower is undefined for negative values.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

std::optional<int> ReadInt(const std::string& text) { return engine::ParseInt(Trim(text)); }

}  // namespace

// ---------------------------------------------------------------- creation and frames

void TutorialManager::Awake() {
  if (allTutorialSteps.empty()) allTutorialSteps = TutorialSteps::LoadFolder(stepsFolder);
  isTutorialActive = false;
  IsTutorialCompleted = false;
  completedStepIDs.clear();
  UpdateVoziDAZFlags(false);
  if (engine::GameObject* panel = tutorialMessagePanel.Get()) panel->SetActive(false);

  // A component whose claim fails leaves before it subscribes to anything, which is why OnDestroy
  // can return at once for a component that is not the held instance.
  if (!instance_.Claim(*this, InstanceLife::Run)) return;

  // The handlers capture this reference and test it on each call, so a callback that comes after
  // the component is gone does nothing.
  engine::Ref<TutorialManager> self(this);
  // Started on the world and not through StartStepRoutine, so a step change does not stop it.
  world().StartRoutine(DeferredFeatureSchedule());

  TryFindAndCacheTutorialPointer();
  PlayerTransform();
  if (engine::GameObject* dimmer = tutorialDimmerOverlay.Get()) dimmer->SetActive(false);
  if (engine::GameObject* container = tutorialHighlightContainer.Get()) container->SetActive(false);

  sceneLoadedToken_ = world().scenes().sceneLoaded.Add([self](const std::string& name) {
    if (TutorialManager* t = self.Get()) t->OnSceneLoaded(name);
  });
  loadingHiddenToken_ = GameManager::OnLoadingScreenHidInBattle.Add([self] {
    if (TutorialManager* t = self.Get()) t->HandleLoadingScreenHidInBattle();
  });
  inventoryEventToken_ = InventoryManager::OnTutorialGameEvent.Add([self](std::string name) {
    if (TutorialManager* t = self.Get()) t->HandleTutorialGameEvent(name);
  });
  FollowQuestManager();
  PlayerMovement();
  PrepareBubble();
}

void TutorialManager::OnDestroy() {
  if (instance_.Get() != this) return;
  world().scenes().sceneLoaded.Remove(sceneLoadedToken_);
  GameManager::OnLoadingScreenHidInBattle.Remove(loadingHiddenToken_);
  InventoryManager::OnTutorialGameEvent.Remove(inventoryEventToken_);
  if (QuestManager* quests = followedQuestManager_.Get())
    TutorialLinks::UnsubscribeQuestCompleted(*quests, questCompletedToken_);
  // No later step would end the hold once the component is gone, and the hero would stay frozen.
  GiveMovementBack();
  SetMessageWindowShown(false);
  instance_.Release(*this);
}

void TutorialManager::Update() {
  FollowQuestManager();
  if (hasDeferredActions && !isProcessingDeferredActions) TryProcessDeferredActions();
  RetryDeferredHighlight();
}

void TutorialManager::LateUpdate() { KeepBubbleHome(); }

// Each new quest manager (one per scene) gets the completion hook; a manager of an earlier scene is
// never kept beyond its life.
void TutorialManager::FollowQuestManager() {
  QuestManager* current = QuestManager::Instance();
  if (current == followedQuestManager_.Get()) return;
  if (QuestManager* old = followedQuestManager_.Get())
    TutorialLinks::UnsubscribeQuestCompleted(*old, questCompletedToken_);
  questCompletedToken_ = 0;
  followedQuestManager_ = current;
  if (!current) return;
  engine::Ref<TutorialManager> self(this);
  questCompletedToken_ = TutorialLinks::SubscribeQuestCompleted(*current, [self](const std::string& questID) {
    if (TutorialManager* t = self.Get()) t->HandleQuestCompleted(questID);
  });
}

// Finished handles are dropped at each start, so the list does not grow over a long run. A routine
// that is already over when StartRoutine returns is not stored.
engine::RoutineHandle TutorialManager::StartStepRoutine(engine::Routine routine) {
  std::erase_if(stepRoutines_, [](const engine::RoutineHandle& h) { return !h.IsRunning(); });
  engine::RoutineHandle handle = StartRoutine(std::move(routine));
  if (handle.IsRunning()) stepRoutines_.push_back(handle);
  return handle;
}

void TutorialManager::StopEngineRoutines() {
  std::vector<engine::RoutineHandle> routines;
  // Swapping first leaves the member list empty, so the loop works on its own copy while the
  // routines stop.
  routines.swap(stepRoutines_);
  for (auto& h : routines) StopRoutine(h);
}

// The id is taken by value because the text must survive the wait, long after the caller's string
// may be gone.
engine::Routine TutorialManager::DelayedStart(std::string stepID, float seconds) {
  co_await engine::WaitSeconds{seconds};
  StartTutorial(stepID, false);
}

FeatureUnlockManager* TutorialManager::Features() {
  if (!featureUnlockManager) featureUnlockManager = FeatureUnlockManager::Instance();
  if (!featureUnlockManager) featureUnlockManager = world().FindFirst<FeatureUnlockManager>();
  return featureUnlockManager.Get();
}

// With an empty playerTag the hero is the first object found with a CharacterMovement. The result
// is cached until OnSceneLoaded clears it; a failed search is repeated on the next call, and null
// means no hero.
engine::Transform* TutorialManager::PlayerTransform() {
  if (!player_) {
    if (!playerTag.empty()) {
      player_ = world().FindWithTag(playerTag);
    } else if (CharacterMovement* movement = world().FindFirst<CharacterMovement>()) {
      player_ = &movement->gameObject();
    }
  }
  engine::GameObject* go = player_.Get();
  return go ? &go->transform() : nullptr;
}

// Needs a playerTag: an empty one gives null, and TakeMovement then neither stops the hero nor
// records a hold.
CharacterMovement* TutorialManager::PlayerMovement() {
  if (!playerMovement_) {
    engine::GameObject* hero = playerTag.empty() ? nullptr : world().FindWithTag(playerTag);
    playerMovement_ = hero ? hero->GetComponent<CharacterMovement>() : nullptr;
  }
  return playerMovement_.Get();
}

void TutorialManager::TakeMovement() {
  if (CharacterMovement* movement = PlayerMovement()) {
    movement->DisableMovement();
    movementTakenByTutorial_ = true;
  }
}

// Only what the tutorial took is given back: another window may hold the hero too.
void TutorialManager::GiveMovementBack() {
  if (!movementTakenByTutorial_) return;
  // Cleared before the lookup, so the hold ends even when no hero is found, and a second call does
  // nothing.
  movementTakenByTutorial_ = false;
  if (CharacterMovement* movement = PlayerMovement()) movement->EnableMovement();
}

void TutorialManager::BlockPlayerMovementBeforeTutorial() { TakeMovement(); }

// ---------------------------------------------------------------- properties

void TutorialManager::SetTutorialActive(bool active) {
  isTutorialActive = active;
  UpdateVoziDAZFlags(false);
}

void TutorialManager::SetCurrentTutorialStep(const TutorialStepData* step) {
  currentTutorialStep = step;
  currentStepID = step ? step->stepID : std::string();
  UpdateVoziDAZFlags(false);
}

// The first step with the id wins if two share it. The pointer belongs to allTutorialSteps, so it
// and currentTutorialStep are valid only while that list keeps the step.
const TutorialStepData* TutorialManager::FindStep(const std::string& stepID) const {
  for (const auto& step : allTutorialSteps)
    if (step && step->stepID == stepID) return step.get();
  return nullptr;
}

// ---------------------------------------------------------------- starting a step

void TutorialManager::StartTutorial(const std::string& stepID, bool suppressNotificationsForStepQuests) {
  // CompleteTutorial does not cancel a start that is still waiting in DelayedStart. Such a start
  // ends here, where it only clears the screen and frees the hero.
  if (IsTutorialCompleted) {
    HidePointer();
    HideBubble();
    HideSpotlight();
    HideTutorialMessagePanel();
    GiveMovementBack();
    return;
  }
  StopEngineRoutines();
  // An inventory opening counts only if it comes after this start.
  inventoryOpenedEventReceived_ = false;
  if (isTutorialActive && currentTutorialStep && !stepID.empty() && stepID == currentTutorialStep->stepID) return;

  const TutorialStepData* step = nullptr;
  if (!allTutorialSteps.empty()) step = stepID.empty() ? allTutorialSteps.front().get() : FindStep(stepID);
  if (!step) {
    engine::Log::Warning("Tutorial: no step '" + stepID + "' is loaded; the tutorial stays where it was");
    // BlockPlayerMovementBeforeTutorial may have stopped the hero ahead of this call, so a failed
    // start must free him, unless an open message window still needs the hold.
    if (!IsMessageWindowShown()) GiveMovementBack();
    return;
  }

  // Lifted before the start actions run, so that they can complete the new step, even when it is
  // the same step started again.
  advancingStep_ = nullptr;
  SetCurrentTutorialStep(step);
  isTutorialActive = true;
  IsTutorialCompleted = false;
  UpdateVoziDAZFlags(false);

  AnalyticsEvents::TutorialStepStarted(step->stepID, step->assetName);
  // Only an empty ticket purse is topped up, so starting the step again with a ticket in hand adds
  // nothing.
  if (step->stepID == ArenaTicketStepID && Vault::GetArenaTickets() <= 0) Vault::PlusArenaTickets(1);
  OnTutorialStepStarted(*step);

  // With the delay flag set, the actions and the quest wait until OnContinueButtonClicked has
  // passed the last message.
  if (!step->delayStartActionsUntilAfterMessages) {
    ExecuteTutorialActions(step->onStepStartActions, false, false);
    if (currentTutorialStep == step) StartQuestIfSpecified(*step, suppressNotificationsForStepQuests);
  }
  if (currentTutorialStep != step) return;  // an action completed the step and the chain moved on

  // Must be read before the id is overwritten below. An empty group never continues, and
  // CloseMessageWindow clears the stored id, so a window closed in between starts a new group.
  const bool continuingGroup = !previousStepGroupID_.empty() && previousStepGroupID_ == step->groupID;
  ShowTutorialMessages(step->tutorialMessages, continuingGroup);
  previousStepGroupID_ = step->groupID;
  // A step that shows nothing holds nobody.
  if (step->tutorialMessages.empty() && !IsMessageWindowShown()) GiveMovementBack();

  // With no message to click through and no condition to meet, nothing could complete this step
  // later, so it completes at once. If an action already completed it, AdvanceTutorial ignores the
  // call.
  if (currentTutorialStep == step && isTutorialActive && step->tutorialMessages.empty() &&
      step->nextStepConditions.empty())
    AdvanceTutorial();
}

// ---------------------------------------------------------------- reports and conditions

void TutorialManager::HandleGameEvent(TutorialConditionType conditionType, const std::string& targetID,
                                      const std::vector<std::string>& /*parameters*/) {
  if (!isTutorialActive || !currentTutorialStep) return;
  CheckConditionsAndAdvance(conditionType, targetID);
}

// The conditions are alternatives: the first that passes is enough. The caller must have checked
// that a step is current.
bool TutorialManager::TestCurrentStep(TutorialConditionType eventType, const std::string& eventTargetId) {
  for (const TutorialCondition& condition : currentTutorialStep->nextStepConditions)
    if (CheckSpecificCondition(condition, eventType, eventTargetId)) return true;
  return false;
}

void TutorialManager::CheckConditionsAndAdvance(TutorialConditionType eventType, const std::string& eventTargetId) {
  if (!isTutorialActive || !currentTutorialStep || currentTutorialStep->nextStepConditions.empty()) return;
  // Between a completion and the next step's start the completed step stays current; a second
  // report of the same press must not complete it again.
  if (advancingStep_ == currentTutorialStep) return;
  if (!TestCurrentStep(eventType, eventTargetId)) return;
  const TutorialStepData* step = currentTutorialStep;
  // The insert succeeds only for an id not yet recorded, so this early checkpoint save, made
  // before the completion actions run, is skipped when the step is completed again.
  if (!step->stepID.empty() && completedStepIDs.insert(step->stepID).second && step->isCheckpoint)
    SaveCheckpointAndProgress(step->stepID, step->nextStepID);
  AdvanceTutorial();
}

bool TutorialManager::CheckSpecificCondition(const TutorialCondition& condition, TutorialConditionType eventType,
                                             const std::string& eventTargetId) const {
  using T = TutorialConditionType;
  const T type = condition.conditionType;
  // None opens the gate for every condition type, so that conditions on stored state can be tested
  // without a matching event. A finished wave may also satisfy a session condition.
  const bool gate = eventType == T::None || eventType == type ||
                    (eventType == T::ArenaWaveCompleted && type == T::ArenaSessionCompleted);
  if (!gate) return false;
  const std::string& target = condition.targetID;
  switch (type) {
    case T::QuestCompleted: {
      // The quest manager is asked about the target itself; the id carried by the event plays no
      // part, so a report about another quest can pass this too.
      QuestManager* quests = QuestManager::Instance();
      return quests && TutorialLinks::IsQuestCompleted(*quests, target);
    }
    case T::QuestObjectiveCompleted: {
      // The target needs exactly one dot: "Q1.O2" asks for objective O2 of quest Q1, while "Q1"
      // and "Q1.O2.X" fail.
      size_t dot = target.find('.');
      if (dot == std::string::npos || target.find('.', dot + 1) != std::string::npos) return false;
      QuestManager* quests = QuestManager::Instance();
      return quests && TutorialLinks::IsObjectiveCompleted(*quests, target.substr(0, dot), target.substr(dot + 1));
    }
    case T::ButtonPressed: return eventType == T::ButtonPressed && eventTargetId == target;
    case T::GameEventTriggered:
      // Reads the stored flag and stands before the event type check, because
      // HandleTutorialGameEvent tests this condition with None.
      if (target == InventoryOpenedEvent) return inventoryOpenedEventReceived_;
      if (eventType != T::GameEventTriggered) return false;
      // Any id with the prefix passes, for example TALENT_UNLOCKED_7; other targets need an exact
      // match.
      if (target == TalentUnlockedAny) return !eventTargetId.empty() && eventTargetId.starts_with(TalentUnlockedPrefix);
      return eventTargetId == target;
    case T::SpecificAllyUnlocked: {
      std::optional<int> level = TutorialLinks::AllyLevel(target);
      return level && *level > 0;
    }
    case T::PanelOpened: return eventType == T::PanelOpened && eventTargetId == target;
    case T::SpecificItemInfoPanelOpened: return eventTargetId == target;
    case T::ArenaWaveCompleted: {
      // The first parameter wins, then a number in the target, then 3. With target "5" and no
      // parameters, a best wave of 4 fails and 5 passes. The session's best wave is tested, not
      // the wave named by the event.
      int threshold = 3;
      if (condition.conditionParameters && !condition.conditionParameters->empty())
        threshold = condition.conditionParameters->front();
      else if (std::optional<int> fromId = ReadInt(target))
        threshold = *fromId;
      return arenaCurrentSessionHighestWave_ >= threshold;
    }
    case T::ArenaSessionCompleted: {
      // Parameters, if present, replace the target entirely. Otherwise "2/5" or "2,5" means 2
      // sessions and wave 5, and "2" means 2 sessions and wave 1. A part that is not a number
      // counts as 1, and text after a second separator is ignored.
      int sessions = 1, wave = 1;
      if (condition.conditionParameters) {
        const auto& p = *condition.conditionParameters;
        if (p.size() > 0) sessions = p[0];
        if (p.size() > 1) wave = p[1];
      } else if (!target.empty()) {
        size_t split = target.find_first_of(",/");
        sessions = ReadInt(target.substr(0, split)).value_or(1);
        if (split != std::string::npos) {
          std::string rest = target.substr(split + 1);
          wave = ReadInt(rest.substr(0, rest.find_first_of(",/"))).value_or(1);
        }
      }
      // OnArenaSessionCompleted sets the current best to 0 before it reports, so the earlier best
      // must count too. If 2 sessions and wave 5 are wanted, 2 sessions with bests 0 and 6 pass.
      return arenaTotalSessionsCompleted_ >= sessions &&
             (arenaCurrentSessionHighestWave_ >= wave || arenaPreviousSessionsHighestWave_ >= wave);
    }
    case T::KeyModeBattleCompletedAndReturnedToHub: return eventType == T::KeyModeBattleCompletedAndReturnedToHub;
    default: return false;
  }
}

// ---------------------------------------------------------------- completing

void TutorialManager::AdvanceTutorial() {
  // Kept because the completion actions can replace currentTutorialStep, while the event, the
  // record and the next id below must still be those of the completed step.
  const TutorialStepData* step = currentTutorialStep;
  if (!step) return;
  if (advancingStep_ == step) {
    engine::Log::Info("Tutorial: step " + step->stepID + " is already completing; the second completion is ignored");
    return;
  }
  // Set before the actions, which may report back into this method. It stays set through the delay
  // until StartTutorial finds its step or CompleteTutorial clears it.
  advancingStep_ = step;
  ExecuteTutorialActions(step->onStepCompleteActions, false, false);
  OnTutorialStepCompleted(*step);
  AnalyticsEvents::TutorialStepCompleted(step->stepID, step->assetName);
  if (!step->stepID.empty()) completedStepIDs.insert(step->stepID);
  if (TutorialSteps::EndsChain(step->nextStepID)) {
    CompleteTutorial(false);
    return;
  }
  // Saved before the short wait, so that leaving the game during the wait does not lose the
  // completion.
  SaveCheckpointAndProgress(step->stepID, step->nextStepID);
  StartStepRoutine(DelayedStart(step->nextStepID, 0.1f));
}

void TutorialManager::CompleteTutorial(bool force) {
  if (IsTutorialCompleted && !force) return;
  // Reported first, while the current step still names the last one; after the reset below it
  // would read "N/A".
  AnalyticsEvents::TutorialFinished(currentTutorialStep ? currentTutorialStep->stepID : std::string("N/A"));
  advancingStep_ = nullptr;
  currentTutorialStep = nullptr;
  currentStepID.clear();
  isTutorialActive = false;
  IsTutorialCompleted = true;
  UpdateVoziDAZFlags(false);

  // The completed state is written and saved before listeners and unlocks run. The saves at the
  // end take in what those change.
  VoziDAZ::SetBool(IsCompletedKey, true);
  VoziDAZ::SetBool(IsActiveKey, false);
  VoziDAZ::SetString(CurrentStepKey, "");
  VoziDAZ::Save(false);
  HidePointer();
  HideSpotlight();
  OnTutorialCompleted();

  UnlockEveryScriptedFeature();
  UpdateVoziDAZFlags(true);
  SaveTutorialState();
  if (QuestManager* quests = QuestManager::Instance()) TutorialLinks::SaveQuestProgress(*quests);
  if (FeatureUnlockManager* features = Features()) features->SaveUnlockStates();
  VoziDAZ::Save(true);
}

// ---------------------------------------------------------------- messages

void TutorialManager::OnContinueButtonClicked() {
  // Raised before the test: with three messages the clicks give 1, 2 and 3, and the third finds no
  // message left.
  ++currentMessageIndex;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayClickSound();
  if (currentMessageIndex < static_cast<int>(currentMessages.size())) {
    DisplayCurrentMessage();
    return;
  }
  const TutorialStepData* step = currentTutorialStep;
  if (!step) {
    CloseMessageWindow();
    return;
  }
  if (!step->nextStepID.empty()) {
    const TutorialStepData* next = FindStep(step->nextStepID);
    // The window stays open only if the next step has the same non-empty group, blanks and case
    // apart: " Intro" matches "intro". A next id that is not found gives an empty group and closes
    // it.
    std::string group = Trim(step->groupID);
    std::string nextGroup = next ? Trim(next->groupID) : std::string();
    if (group.empty() || !EqualIgnoringCase(group, nextGroup)) CloseMessageWindow();
  } else {
    CloseMessageWindow();
  }
  if (step->delayStartActionsUntilAfterMessages) {
    // These are the actions StartTutorial held back. They can move the tutorial on, hence the
    // pointer checks before the quest and before the automatic advance.
    ExecuteTutorialActions(step->onStepStartActions, false, false);
    if (currentTutorialStep == step) StartQuestIfSpecified(*step, false);
  }
  if (step->autoAdvanceAfterMessages && currentTutorialStep == step) AdvanceTutorial();
}

void TutorialManager::CloseMessageWindow() {
  HideTutorialMessagePanel();
  previousStepGroupID_.clear();
  if (blockMovementDuringTutorial) GiveMovementBack();
}

// ---------------------------------------------------------------- other reports

void TutorialManager::Notify_ItemInfoPanelOpened(const std::string& itemID) {
  // The condition is a plain comparison, so an empty id would match an empty target; it is dropped
  // here.
  if (isTutorialActive && !itemID.empty()) HandleGameEvent(TutorialConditionType::SpecificItemInfoPanelOpened, itemID);
}

void TutorialManager::Notify_SpecificItemClicked(const std::string& clickedItemID) {
  if (currentTutorialStep) HandleGameEvent(TutorialConditionType::SpecificItemClicked, clickedItemID);
}

void TutorialManager::OnArenaWaveCompleted(int waveNumber) {
  // Stored before the report, because the condition reads this value. The maximum keeps a late
  // lower report from undoing progress: 4 and then 2 leaves 4.
  arenaCurrentSessionHighestWave_ = std::max(arenaCurrentSessionHighestWave_, waveNumber);
  HandleGameEvent(TutorialConditionType::ArenaWaveCompleted, std::to_string(waveNumber));
}

// The order matters: the session's wave goes into the lasting best and is saved before it is
// zeroed, and the report comes last so that conditions see the new totals. With an earlier best of
// 3 and a current 5, they see 5 and 0.
void TutorialManager::OnArenaSessionCompleted() {
  ++arenaTotalSessionsCompleted_;
  arenaPreviousSessionsHighestWave_ = std::max(arenaPreviousSessionsHighestWave_, arenaCurrentSessionHighestWave_);
  SaveArenaProgress();
  arenaCurrentSessionHighestWave_ = 0;
  HandleGameEvent(TutorialConditionType::ArenaSessionCompleted, "");
}

void TutorialManager::ResetArenaStateForNewSession() { arenaCurrentSessionHighestWave_ = 0; }

// Completes nothing yet; it only marks the wait that OnSceneLoaded ends when the hub loads. A step
// without this condition leaves the flags alone.
void TutorialManager::OnKeyModeBattleCompleted() {
  if (!isTutorialActive || !currentTutorialStep) return;
  for (const TutorialCondition& c : currentTutorialStep->nextStepConditions)
    if (c.conditionType == TutorialConditionType::KeyModeBattleCompletedAndReturnedToHub) {
      keyModeBattleCompletedConditionsMet_ = true;
      waitingForHubAfterKeyModeBattle_ = true;
      return;
    }
}

void TutorialManager::ReportButtonPressed(const std::string& buttonId) {
  lastPressedButtonId_ = buttonId;
  const TutorialStepData* step = currentTutorialStep;
  bool matches = false;
  if (step)
    for (const TutorialCondition& c : step->nextStepConditions)
      if (c.conditionType == TutorialConditionType::ButtonPressed && !c.targetID.empty() && c.targetID == buttonId)
        matches = true;
  // A match starts the next step directly, without the delay of AdvanceTutorial. A step with no
  // next id ignores the press.
  if (matches && !step->nextStepID.empty()) StartTutorialAtStepPreservingHistory(step->nextStepID, false);
  lastPressedButtonId_.clear();
}

void TutorialManager::HandleTutorialGameEvent(const std::string& eventName) {
  if (eventName != InventoryOpenedEvent) return;
  inventoryOpenedEventReceived_ = true;
  if (!isTutorialActive || !currentTutorialStep) return;
  for (const TutorialCondition& c : currentTutorialStep->nextStepConditions)
    if (c.conditionType == TutorialConditionType::GameEventTriggered && c.targetID == InventoryOpenedEvent) {
      // None tests all the step's conditions in one pass, so a condition on stored state, such as
      // a completed quest, can also complete the step here. One call is therefore enough.
      CheckConditionsAndAdvance(TutorialConditionType::None, "");
      return;
    }
}

void TutorialManager::HandleLoadingScreenHidInBattle() {
  HandleGameEvent(TutorialConditionType::GameEventTriggered, LoadingScreenHiddenEvent);
  // Checked again because the report above can have moved the tutorial on.
  if (!isTutorialActive || !currentTutorialStep || currentTutorialStep->stepID != BattleStepID) return;
  for (const TutorialAction& action : currentTutorialStep->onStepStartActions) {
    if (action.actionType != TutorialActionType::ShowSpotlight) continue;
    if (!action.targetElementID.empty()) {
      std::vector<std::string> ids;
      size_t start = 0;
      // Empty parts are skipped, so "a,,b" gives a and b. For "a," the start reaches the size of
      // the text, which the comparison allows, and the empty last part ends the loop. Blanks
      // around an id are kept.
      while (start <= action.targetElementID.size()) {
        size_t comma = action.targetElementID.find(',', start);
        std::string part =
            action.targetElementID.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty()) ids.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      StartSpotlight(std::move(ids));
    }
    return;
  }
}

void TutorialManager::HandleQuestCompleted(const std::string& questID) {
  // This quest leads to the return step from whichever step is current, skipping those in between.
  // If the return step already runs, it is not started again.
  if (questID != FirstExpeditionQuestID) return;
  if (isTutorialActive && currentStepID == ReturnStepID) return;
  StartStepRoutine(DelayedStart(ReturnStepID, 0.5f));
}

void TutorialManager::OnSceneLoaded(const std::string& sceneName) {
  // The hero of the new scene: a hold the tutorial still keeps carries over to it.
  playerMovement_ = nullptr;
  player_ = nullptr;
  if (movementTakenByTutorial_)
    if (CharacterMovement* movement = PlayerMovement()) movement->DisableMovement();
  TryFindAndCacheTutorialPointer();
  // Loading another scene on the way keeps the wait; only the hub ends it.
  if (!waitingForHubAfterKeyModeBattle_ || sceneName != GameManager::HubSceneName) return;
  const bool won = keyModeBattleCompletedConditionsMet_;
  // Both flags are cleared before the report, so one battle is reported once, even if the hub
  // loads again.
  waitingForHubAfterKeyModeBattle_ = false;
  keyModeBattleCompletedConditionsMet_ = false;
  if (won && isTutorialActive && currentTutorialStep)
    HandleGameEvent(TutorialConditionType::KeyModeBattleCompletedAndReturnedToHub, "");
}

}  // namespace game
