/*
 * Writes the tutorial's position, finished steps and arena results to VoziDAZ keys, reads them
 * back, and resumes a tutorial at a saved step. The save methods first set values under their keys
 * and then call VoziDAZ::Save, so everything meant for one save must be set before that call.
 * Loading fills members from the same keys but starts nothing: the saved position waits in
 * LoadedStepID. Resuming walks the step chain from its head, replays the actions of the steps
 * before the target and hands over to StartTutorial.
 */
#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialLinks.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

namespace {

// Ids come out in the set's sorted order without stray commas: {"b", "", "a"} gives "a,b". An id
// must not contain a comma itself, because LoadTutorialState splits the string on commas.
std::string JoinIds(const std::set<std::string>& ids) {
  std::string out;
  for (const std::string& id : ids) {
    if (id.empty()) continue;
    if (!out.empty()) out += ',';
    out += id;
  }
  return out;
}

}  // namespace

void TutorialManager::UpdateVoziDAZFlags(bool readyForSave) {
  VoziDAZ::SetBool(ActiveFlagKey, isTutorialActive);
  // Without a current step the checkpoint flag is written as false.
  VoziDAZ::SetBool(CheckpointFlagKey, currentTutorialStep && currentTutorialStep->isCheckpoint);
  VoziDAZ::SetBool(ReadyForSaveFlagKey, readyForSave);
}

void TutorialManager::SaveCheckpointAndProgress(const std::string& completedStepID, const std::string& nextStepID) {
  if (!completedStepID.empty()) completedStepIDs.insert(completedStepID);
  // Prefers the next step, so that a resume continues after the finished one; if there is no next
  // step, or FindStep does not know it, the completed step is stored instead.
  const std::string& saved = (!nextStepID.empty() && FindStep(nextStepID)) ? nextStepID : completedStepID;
  VoziDAZ::SetString(CurrentStepKey, saved);
  VoziDAZ::SetString(CompletedStepsKey, JoinIds(completedStepIDs));
  VoziDAZ::SetBool(IsActiveKey, isTutorialActive);
  VoziDAZ::SetBool(IsCompletedKey, IsTutorialCompleted);
  if (QuestManager* quests = QuestManager::Instance()) TutorialLinks::SaveQuestProgress(*quests);
  if (FeatureUnlockManager* features = Features()) features->SaveUnlockStates();
  // The gate lets this through only when the completed step (still current) is a checkpoint or
  // saves continuously; otherwise it waits in memory for the next save the gate accepts.
  VoziDAZ::Save(true);
}

// Only sets the values; the caller has to follow with VoziDAZ::Save.
void TutorialManager::SaveTutorialState() {
  VoziDAZ::SetString(CurrentStepKey, currentStepID);
  VoziDAZ::SetString(CompletedStepsKey, JoinIds(completedStepIDs));
  VoziDAZ::SetBool(IsActiveKey, isTutorialActive);
  VoziDAZ::SetBool(IsCompletedKey, IsTutorialCompleted);
}

void TutorialManager::SaveTutorialProgress() {
  SaveTutorialState();
  VoziDAZ::Save(false);
  SaveArenaProgress();
}

void TutorialManager::SaveArenaProgress() {
  VoziDAZ::SetInt(ArenaSessionsKey, arenaTotalSessionsCompleted_);
  // Shared with the arena's own record, which the tutorial never lowers.
  int stored = VoziDAZ::GetInt(ArenaHighestWaveKey, 0);
  // Takes the larger value: with 12 stored and 9 reached in the tutorial, 12 stays.
  VoziDAZ::SetInt(ArenaHighestWaveKey, std::max(stored, arenaPreviousSessionsHighestWave_));
  VoziDAZ::Save(false);
}

void TutorialManager::LoadTutorialState() {
  LoadedStepID = VoziDAZ::GetString(CurrentStepKey, "");
  isTutorialActive = VoziDAZ::GetBool(IsActiveKey, false);
  // Has to come after isTutorialActive is read, since it copies that member into the active flag.
  UpdateVoziDAZFlags(false);
  IsTutorialCompleted = VoziDAZ::GetBool(IsCompletedKey, false);
  completedStepIDs.clear();
  const std::string list = VoziDAZ::GetString(CompletedStepsKey, "");
  size_t start = 0;
  // The <= lets a list that ends in a comma run one last pass with an empty part, which is
  // dropped. "a,b" yields "a" from position 0, then "b" from position 2, where no comma follows
  // and the loop breaks. An empty list adds nothing.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string part = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty()) completedStepIDs.insert(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

void TutorialManager::LoadTutorialProgress() {
  LoadTutorialState();
  arenaTotalSessionsCompleted_ = VoziDAZ::GetInt(ArenaSessionsKey, 0);
  arenaPreviousSessionsHighestWave_ = VoziDAZ::GetInt(ArenaHighestWaveKey, 0);
  arenaCurrentSessionHighestWave_ = 0;
}

void TutorialManager::TriggerMidStepSaveIfApplicable(const std::string& triggerReason) {
  if (IsCurrentStepContinuouslySaving()) PerformFullGameSave(triggerReason);
}

// Does nothing until the loader reports VoziDAZ as initialized. The quest, unlock, inventory and
// ally data are handed over before the closing Save(true), so that this call comes after all of
// them.
void TutorialManager::PerformFullGameSave(const std::string& /*reason*/) {
  if (!VoziDAZLoader::isVoziDAZInitialized) return;
  SaveTutorialProgress();
  if (QuestManager* quests = QuestManager::Instance()) TutorialLinks::SaveQuestProgress(*quests);
  if (FeatureUnlockManager* features = Features()) features->SaveUnlockStates();
  TutorialLinks::SaveInventoryData();
  TutorialLinks::SaveAllyProgression();
  VoziDAZ::Save(true);
}

void TutorialManager::StartTutorialAtStepPreservingHistory(const std::string& targetStepID,
                                                           bool skipUIForHistoricalSteps) {
  if (IsTutorialCompleted) {
    CleanupUI();
    return;
  }
  // Set before the chain is checked, so the tutorial stays marked active even when a warning below
  // ends the resume.
  SetTutorialActive(true);
  if (allTutorialSteps.empty() || !FindStep(targetStepID)) {
    engine::Log::Warning("Tutorial: the saved step '" + targetStepID + "' is not loaded; nothing is resumed");
    GiveMovementBack();
    return;
  }
  HidePointer();
  HideSpotlight();
  HideTutorialMessagePanel();
  GiveMovementBack();

  const TutorialStepData* step = firstTutorialStepID.empty() ? nullptr : FindStep(firstTutorialStepID);
  if (!step) {
    engine::Log::Warning("Tutorial: the chain's head '" + firstTutorialStepID + "' is not loaded; nothing is resumed");
    return;
  }
  // The whole chain is collected before any action runs, so a loop or a missing step leaves
  // nothing half replayed. For A -> B -> C with target C the history is A, B; if the target is the
  // head, it is empty.
  std::vector<const TutorialStepData*> history;
  std::unordered_set<const TutorialStepData*> visited;
  while (step->stepID != targetStepID) {
    // insert reports false for a step already seen; without this check a looping chain would never
    // end.
    if (!visited.insert(step).second) {
      engine::Log::Warning("Tutorial: the chain passes step '" + step->stepID + "' twice before reaching '" +
                           targetStepID + "'; nothing is resumed");
      return;
    }
    history.push_back(step);
    if (step->nextStepID.empty()) break;
    const TutorialStepData* next = FindStep(step->nextStepID);
    if (!next) {
      engine::Log::Warning("Tutorial: step '" + step->stepID + "' leads to '" + step->nextStepID +
                           "', which is not loaded; nothing is resumed");
      return;
    }
    step = next;
  }
  QuestManager* quests = QuestManager::Instance();
  // Each past step is replayed in its natural order: start actions, then its quest, then
  // completion actions.
  for (const TutorialStepData* past : history) {
    ExecuteTutorialActions(past->onStepStartActions, true, skipUIForHistoricalSteps);
    if (!past->questIDToStart.empty() && quests) StartQuestIfSpecified(*past, false);
    ExecuteTutorialActions(past->onStepCompleteActions, true, skipUIForHistoricalSteps);
  }
  TryProcessDeferredActions();
  StartTutorial(targetStepID, skipUIForHistoricalSteps);
}

}  // namespace game
