/*
 * Carries out the scripted actions of tutorial steps and starts the quests a step names.
 * ExecuteTutorialActions passes each action through ReplayRule, raises the action-requested event
 * and then lets ExecuteAction send the work to features, quests, the pointer, the spotlight, the
 * bubble, waypoints or the inventory lock. Feature actions that arrive while Features() returns
 * null wait in deferredFeatureActions. DeferredFeatureSchedule polls that queue and
 * TryProcessDeferredActions empties it once the registry exists. UnlockEveryScriptedFeature
 * bypasses the queue and opens everything the steps mention.
 */
#include <algorithm>
#include <exception>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GameManager.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialLinks.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"
#include "game/quests/QuestTutorialSystem/Waypoints/TutorialFireflyGuide.hpp"

namespace game {

namespace {

using A = TutorialActionType;

// Empty parts are dropped but spaces are kept: "a,, b" gives "a" and " b". SpotlightRoutine trims
// the ids before it looks them up.
std::vector<std::string> SplitIds(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  // The bound includes size() because a trailing comma leaves start there. For "a," the second
  // pass has start 2, substr gives an empty part, and the loop ends at the missing comma.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty()) out.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// Perform raises the event and runs the action, EventOnly raises the event alone, and Skip does
// neither.
enum class Replay { Perform, EventOnly, Skip };

// What a replay of an earlier step does with each kind of action.
Replay ReplayRule(A type, bool historical, bool skipUI) {
  if (!historical) return Replay::Perform;
  switch (type) {
    case A::FocusAllyForTutorial:
    case A::ClearFocusAllyForTutorial: return Replay::Skip;
    case A::HideSpotlight:
    case A::ShowBubbleMessage:
    case A::HideBubbleMessage: return skipUI ? Replay::Skip : Replay::EventOnly;
    case A::ShowTutorialPointer:
    case A::HideTutorialPointer:
    case A::StartHighlight:
    case A::StopHighlight:
    case A::ShowSpotlight:
    case A::ShowWaypointPath:
    case A::HideWaypointPath:
    case A::HighlightInventoryItemByID:
    case A::HideInventoryItemHighlightByID: return skipUI ? Replay::Skip : Replay::Perform;
    // With skipUI set the lock fields keep their present values during a replay; listeners still
    // hear of the request.
    case A::LockOtherInventoryItems:
    case A::UnlockAllInventoryItems: return skipUI ? Replay::EventOnly : Replay::Perform;
    // Feature, quest and step-advance actions land here, so a replay repeats their effect on game
    // state even when the UI is skipped.
    default: return Replay::Perform;
  }
}

}  // namespace

void TutorialManager::ExecuteTutorialActions(const std::vector<TutorialAction>& actions, bool isHistoricalContext,
                                             bool skipUIForHistoricalSteps) {
  // A copy: an action may complete the step and start another before the list ends.
  const std::vector<TutorialAction> list = actions;
  for (size_t i = 0; i < list.size(); ++i) {
    const TutorialAction& action = list[i];
    Replay rule = ReplayRule(action.actionType, isHistoricalContext, skipUIForHistoricalSteps);
    if (rule == Replay::Skip) continue;
    // Raised before the action runs, so listeners hear of it even if the action then fails or
    // finds no target.
    OnTutorialActionRequested(action.actionType, action.targetElementID);
    if (rule == Replay::EventOnly) continue;
    // Each action stands alone: one that fails leaves the rest of the list to run.
    try {
      ExecuteAction(action, isHistoricalContext, skipUIForHistoricalSteps);
    } catch (const std::exception& e) {
      engine::Log::Warning("Tutorial: action " + std::to_string(i) + " of step " + currentStepID +
                           " failed: " + e.what());
    }
  }
}

// Both flags go unused because ReplayRule has already settled what a replay may do; whatever
// reaches this switch is carried out in full.
void TutorialManager::ExecuteAction(const TutorialAction& action, bool /*isHistoricalContext*/,
                                    bool /*skipUIForHistoricalSteps*/) {
  const std::string& id = action.targetElementID;
  // Reports an action without a usable target by logging instead of throwing, which keeps it apart
  // from real failures caught in ExecuteTutorialActions.
  auto missing = [&](const char* what) {
    engine::Log::Warning("Tutorial: action " + std::to_string(static_cast<int>(action.actionType)) + " on '" + id +
                         "' of step " + currentStepID + " does nothing: " + what);
  };
  switch (action.actionType) {
    case A::UnlockFeature:
    case A::LockFeature:
      if (FeatureUnlockManager* features = Features()) {
        if (action.actionType == A::UnlockFeature)
          features->UnlockFeature(id);
        else
          features->LockFeature(id);
      } else {
        // The registry is not there yet, so the request is kept for TryProcessDeferredActions
        // instead of being lost.
        AddDeferredFeatureAction(action.actionType, id);
      }
      break;
    case A::ShowTutorialPointer: ShowPointerOnElement(action); break;
    case A::HideTutorialPointer:
    // Inventory highlights are drawn with the same pointer as ordinary targets, so one call takes
    // down either kind.
    case A::HideInventoryItemHighlightByID: HidePointer(); break;
    case A::FocusAllyForTutorial:
      if (!id.empty()) TutorialLinks::SetTutorialForcedAlly(world(), id);
      break;
    case A::ClearFocusAllyForTutorial: TutorialLinks::ClearTutorialForcedAlly(world()); break;
    case A::StartHighlight:
    case A::StopHighlight:
      if (TutorialTargetableElement* element = FindTargetableElement(id))
        element->SetHighlight(action.actionType == A::StartHighlight);
      else
        missing("no such element");
      break;
    case A::ShowSpotlight:
      if (currentStepID == BattleStepID && !GameManager::IsBattleScene())
        break;  // shown when the battle's screen hides
      if (!id.empty()) StartSpotlight(SplitIds(id));
      break;
    case A::HideSpotlight: HideSpotlight(); break;
    case A::CompleteQuest:
      if (QuestManager* quests = QuestManager::Instance(); quests && !id.empty())
        TutorialLinks::ForceCompleteQuest(*quests, id);
      break;
    case A::ShowBubbleMessage: ShowBubble(action); break;
    case A::HideBubbleMessage: HideBubble(); break;
    case A::ShowWaypointPath: {
      TutorialFireflyGuide* guide = TutorialFireflyGuide::Instance();
      engine::Transform* player = PlayerTransform();
      if (guide && action.tutorialPathAsset && player) {
        guide->StartGuiding(action.tutorialPathAsset.get(), player, {});
        ShowWaypointIndicatorIfNeeded(action);
      } else {
        // The message names the first thing missing in the order guide, hero, path; if both guide
        // and path are absent, the guide alone is reported.
        missing(!guide ? "no firefly guide" : !player ? "no hero" : "no path");
      }
      break;
    }
    case A::HideWaypointPath:
      if (TutorialFireflyGuide* guide = TutorialFireflyGuide::Instance()) guide->StopGuiding(true);
      // Removed even when there is no guide, since the indicator is a separate object owned by
      // this manager.
      HideWaypointIndicator();
      break;
    case A::HighlightInventoryItemByID:
      // The final true lets a slot that is not registered yet be retried later by
      // RetryDeferredHighlight.
      if (!id.empty()) HighlightInventoryItemByID(id, &action, true);
      break;
    case A::GrantDailyQuests:
      if (QuestManager* quests = QuestManager::Instance()) TutorialLinks::GrantInitialDailyQuests(*quests);
      break;
    case A::GrantSideQuests: TutorialLinks::GrantInitialSideQuests(world()); break;
    case A::CompleteStepAndAdvance: AdvanceTutorial(); break;
    case A::LockOtherInventoryItems:
      // Both fields must be set before ApplyInventoryLock, which takes no arguments and reads
      // them.
      IsInventoryPartiallyLocked = true;
      AllowedItemIDInLockedInventory = id;
      ApplyInventoryLock();
      break;
    case A::UnlockAllInventoryItems:
      IsInventoryPartiallyLocked = false;
      AllowedItemIDInLockedInventory.clear();
      ApplyInventoryLock();
      break;
    default: break;  // the action-requested event is all these do
  }
}

// Sends the stored lock state to the slots. Calling it again without changing the fields repeats
// the same state.
void TutorialManager::ApplyInventoryLock() {
  TutorialLinks::ApplyInventoryLockToSlots(world(), IsInventoryPartiallyLocked, AllowedItemIDInLockedInventory);
}

// Quests already active or completed are passed over, so running a step again does not add them a
// second time. Without a QuestManager nothing is started or queued.
void TutorialManager::StartQuestIfSpecified(const TutorialStepData& step, bool suppressNotification) {
  QuestManager* quests = QuestManager::Instance();
  if (!quests) return;
  auto start = [&](const std::string& questID) {
    if (questID.empty()) return;
    if (TutorialLinks::IsQuestActive(*quests, questID) || TutorialLinks::IsQuestCompleted(*quests, questID)) return;
    TutorialLinks::AddQuest(*quests, questID, suppressNotification);
  };
  // A non-empty list takes precedence and questIDToStart is then ignored; the single field serves
  // steps whose list is empty.
  if (!step.questIDsToStart.empty()) {
    for (const std::string& questID : step.questIDsToStart) start(questID);
  } else {
    start(step.questIDToStart);
  }
}

// ---------------------------------------------------------------- the feature queue

void TutorialManager::AddDeferredFeatureAction(TutorialActionType actionType, const std::string& featureID) {
  // An entry is a pair of action and feature, so an unlock and a lock of one feature count as
  // different entries. An empty id names no feature and is not queued.
  if (featureID.empty()) return;
  for (const DeferredFeatureAction& entry : deferredFeatureActions)
    if (entry.ActionType == actionType && entry.FeatureID == featureID) return;
  deferredFeatureActions.push_back({actionType, featureID});
  hasDeferredActions = true;
}

void TutorialManager::TryProcessDeferredActions() {
  // The flag stops a nested pass if a feature call leads back here while the queue is being worked
  // through.
  if (isProcessingDeferredActions || deferredFeatureActions.empty()) return;
  FeatureUnlockManager* features = Features();
  if (!features) return;
  isProcessingDeferredActions = true;
  // The loop walks a copy because a feature call may queue more entries, and growing the live
  // vector would invalidate its iterators.
  const std::vector<DeferredFeatureAction> tried = deferredFeatureActions;
  engine::Ref<FeatureUnlockManager> registry(features);
  for (const DeferredFeatureAction& entry : tried) {
    // Fetched again for each entry, since the previous call may have led to the registry being
    // removed.
    FeatureUnlockManager* live = registry.Get();
    if (!live) break;
    if (entry.ActionType == A::UnlockFeature)
      live->UnlockFeature(entry.FeatureID);
    else
      live->LockFeature(entry.FeatureID);
  }
  // Only the entries that were tried go; anything queued meanwhile stays for the next pass.
  for (const DeferredFeatureAction& entry : tried) {
    // Matched by value, because the copy holds no positions in the live queue.
    auto it = std::find_if(deferredFeatureActions.begin(), deferredFeatureActions.end(), [&](const auto& e) {
      return e.ActionType == entry.ActionType && e.FeatureID == entry.FeatureID;
    });
    if (it != deferredFeatureActions.end()) deferredFeatureActions.erase(it);
  }
  // Stays set when something was queued during the pass, so the flag keeps agreeing with the
  // queue.
  if (deferredFeatureActions.empty()) hasDeferredActions = false;
  isProcessingDeferredActions = false;
}

// First pass after one second, then one every half second. The manager is fetched through a weak
// reference after each wait, so the loop ends once it is gone. An empty queue costs just the early
// return.
engine::Routine TutorialManager::DeferredFeatureSchedule() {
  engine::Ref<TutorialManager> self(this);
  co_await engine::WaitSeconds{1.0f};
  while (TutorialManager* t = self.Get()) {
    t->TryProcessDeferredActions();
    co_await engine::WaitSeconds{0.5f};
  }
}

// Every feature any step unlocks or locks is open once the tutorial is over.
void TutorialManager::UnlockEveryScriptedFeature() {
  FeatureUnlockManager* features = Features();
  if (!features || allTutorialSteps.empty()) return;
  // The set merges repeats: a feature locked by two steps and unlocked by a third gets a single
  // UnlockFeature call.
  std::set<std::string> ids;
  for (const auto& step : allTutorialSteps)
    for (const auto* list : {&step->onStepStartActions, &step->onStepCompleteActions})
      for (const TutorialAction& action : *list)
        if ((action.actionType == A::UnlockFeature || action.actionType == A::LockFeature) &&
            !action.targetElementID.empty())
          ids.insert(action.targetElementID);
  for (const std::string& id : ids) features->UnlockFeature(id);
  // Saved once after the whole batch rather than per feature.
  features->SaveUnlockStates();
}

}  // namespace game
