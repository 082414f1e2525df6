#pragma once
// The tutorial manager as the other subsystems see it. The tutorial engine comes with the quest
// system; until then no instance exists, the save store's tutorial gate stays open and callers
// skip their tutorial calls.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/StaticState.hpp"
#include "game/quests/QuestTutorialSystem/TutorialConditionType.hpp"

namespace game {

class FeatureUnlockManager;

struct TutorialStepData {
  std::string stepID;
  bool isCheckpoint = false;
  bool continuouslySaveProgress = false;
};

class TutorialManager : public engine::Component {
 public:
  static TutorialManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  bool isTutorialActive = false;
  const TutorialStepData* currentTutorialStep = nullptr;
  // The step saved as current, read by LoadTutorialState.
  std::string LoadedStepID;
  bool IsTutorialCompleted = false;
  FeatureUnlockManager* featureUnlockManager = nullptr;
  // The partial inventory lock: while on, only slots of the allowed item can be pressed.
  bool IsInventoryPartiallyLocked = false;
  std::string AllowedItemIDInLockedInventory;

  // A step is running (the item windows report their actions only then).
  virtual bool IsTutorialCurrentlyActive() const { return isTutorialActive && currentTutorialStep != nullptr; }
  // An inventory slot of this item was pressed.
  virtual void Notify_SpecificItemClicked(const std::string& /*itemID*/) {}
  // The item panel opened on this item.
  virtual void Notify_ItemInfoPanelOpened(const std::string& /*itemID*/) {}

  virtual void HandleGameEvent(TutorialConditionType /*conditionType*/, const std::string& /*targetID*/,
                               const std::vector<std::string>& /*parameters*/ = {}) {}
  virtual void LoadTutorialState() {}
  virtual void StartTutorial(const std::string& /*stepID*/, bool /*suppressNotificationsForStepQuests*/) {}
  virtual void StartTutorialAtStepPreservingHistory(const std::string& /*targetStepID*/,
                                                    bool /*skipUIForHistoricalSteps*/) {}
  virtual void CleanupUI() {}
  virtual void BlockPlayerMovementBeforeTutorial() {}
  // A rift boss died: a step waiting for a won rift battle and the return to the hub remembers it.
  virtual void OnKeyModeBattleCompleted() {}
  // Forgets the arena run's highest wave and its wait flags before a new arena run.
  virtual void ResetArenaStateForNewSession() {}
  // An arena wave was cleared; keeps the run's best wave for the tutorial's arena conditions.
  virtual void OnArenaWaveCompleted(int /*waveNumber*/) {}
  // An arena run was completed.
  virtual void OnArenaSessionCompleted() {}

 protected:
  static inline engine::Ref<TutorialManager> instance_;
};

}  // namespace game
