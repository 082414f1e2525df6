#pragma once
// The scripted tutorial's engine. It walks the authored chain of steps (TutorialData), shows each
// step's messages, runs its start and completion actions, and completes the step when a report of
// the rest of the game passes one of its conditions. It saves its progress at every step change,
// gates the game's saves while a step that is no checkpoint runs, and resumes at the saved step on
// the next start by replaying the earlier steps' actions. One engine lives for the whole run.
//
// The class is one component in four sources: TutorialManager.cpp (steps, conditions, hooks),
// TutorialManagerActions.cpp (actions, the feature queue), TutorialManagerSave.cpp (saves and
// resume) and TutorialManagerPresentation.cpp (message window, bubble, pointer, spotlight).
// Its public operations stay virtual: test stand-ins record what callers report.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/quests/QuestTutorialSystem/TutorialConditionType.hpp"
#include "game/quests/QuestTutorialSystem/TutorialData.hpp"

namespace engine {
class AudioSource;
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CharacterMovement;
class FeatureUnlockManager;
class QuestManager;
class TutorialTargetableElement;

class TutorialManager : public engine::Component {
 public:
  static constexpr const char* WelcomeStepID = "TUTORIAL_STEP_01_WELCOME";
  static constexpr const char* BattleStartStepID = "BATTLE_TUTORIAL_START";
  static constexpr const char* BattleStepID = "STEP_7";
  static constexpr const char* ReturnStepID = "STEP_15";
  static constexpr const char* ArenaTicketStepID = "STEP_31";
  static constexpr const char* FirstExpeditionQuestID = "QUEST_START_EXPEDITION";
  static constexpr const char* LoadingScreenHiddenEvent = "LOADING_SCREEN_HIDDEN_BATTLE";
  static constexpr const char* InventoryOpenedEvent = "InventoryOpened";
  static constexpr const char* TalentUnlockedAny = "TALENT_UNLOCKED_ANY";
  static constexpr const char* TalentUnlockedPrefix = "TALENT_UNLOCKED_";
  static constexpr float DEFERRED_HIGHLIGHT_RETRY_INTERVAL = 0.2f;
  static constexpr int MAX_HIGHLIGHT_ATTEMPTS = 10;

  // Save keys.
  static constexpr const char* CurrentStepKey = "TutorialCurrentStepID";
  static constexpr const char* CompletedStepsKey = "TutorialCompletedStepsIDs";
  static constexpr const char* IsActiveKey = "TutorialIsActive";
  static constexpr const char* IsCompletedKey = "TutorialIsCompleted";
  static constexpr const char* ActiveFlagKey = "TutorialManager_isTutorialActive";
  static constexpr const char* CheckpointFlagKey = "TutorialManager_isCheckpoint";
  static constexpr const char* ReadyForSaveFlagKey = "TutorialManager_readyForSave";
  static constexpr const char* ArenaSessionsKey = "ArenaSessionsCompleted";
  static constexpr const char* ArenaHighestWaveKey = "ArenaHighestWave";

  static TutorialManager* Instance() { return instance_.Get(); }
  static void Reset() {
    instance_.Reset();
    IsInventoryPartiallyLocked = false;
    AllowedItemIDInLockedInventory.clear();
  }
  static inline const engine::StaticState resetsWith_{&Reset};

  // The partial inventory lock: while on, only the slot of the allowed item can be pressed.
  static inline bool IsInventoryPartiallyLocked = false;
  static inline std::string AllowedItemIDInLockedInventory;

  struct DeferredFeatureAction {
    TutorialActionType ActionType = TutorialActionType::UnlockFeature;
    std::string FeatureID;
  };
  struct DeferredHighlightData {
    std::string ItemID;
    TutorialAction PointerSettings;
    bool hasPointerSettings = false;
    float TimeToTry = 0;
    int AttemptsLeft = 0;
  };

  // ---- authored settings
  std::string stepsFolder = TutorialSteps::StepsFolder;
  std::string firstTutorialStepID = WelcomeStepID;
  std::string playerTag = "Player";
  bool blockMovementDuringTutorial = true;
  float tutorialWindowDelay = 1.5f;
  float tutorialWindowAnimationDuration = 0.3f;
  float tutorialWindowStartScale = 0.3f;
  bool enableTypewriterEffect = true;
  float charactersPerSecond = 25;
  engine::AudioClipPtr typewriterSound;
  engine::Vector2 defaultBubbleOffset{0, 50};
  float bubbleFadeDuration = 0.3f;
  float bubbleAutoHideTime = 5;
  std::string waypointIndicatorPrefab;  // template path
  engine::Vector3 waypointIndicatorOffset{0, 2, 0};

  // ---- scene objects (all optional)
  engine::Ref<engine::GameObject> tutorialMessagePanel;
  engine::Ref<engine::Text> tutorialMessageText;
  engine::Ref<engine::Button> continueButton;
  engine::Ref<engine::GameObject> bubbleObject;
  engine::Ref<engine::Text> bubbleText;
  engine::Ref<engine::GameObject> bubbleArrowUp, bubbleArrowDown, bubbleArrowLeft, bubbleArrowRight;
  engine::Ref<engine::GameObject> tutorialPointerUI;
  engine::Ref<engine::GameObject> tutorialDimmerOverlay;
  engine::Ref<engine::GameObject> tutorialHighlightContainer;
  engine::Ref<FeatureUnlockManager> featureUnlockManager;

  // ---- state read by the rest of the game
  TutorialStepList allTutorialSteps;  // loaded once at creation unless given before it
  bool isTutorialActive = false;
  const TutorialStepData* currentTutorialStep = nullptr;
  std::string currentStepID;
  bool IsTutorialCompleted = false;
  std::string LoadedStepID;
  std::set<std::string> completedStepIDs;
  std::vector<DeferredFeatureAction> deferredFeatureActions;
  bool hasDeferredActions = false;
  bool isProcessingDeferredActions = false;
  std::vector<engine::Ref<engine::GameObject>> currentClonedElements;
  engine::Ref<engine::GameObject> activeWaypointIndicatorInstance;
  std::vector<std::string> currentMessages;
  int currentMessageIndex = 0;

  engine::Event<const TutorialStepData&> OnTutorialStepStarted;
  engine::Event<const TutorialStepData&> OnTutorialStepCompleted;
  engine::Event<> OnTutorialCompleted;
  engine::Event<const std::string&> OnTutorialMessageShown;
  engine::Event<TutorialActionType, const std::string&> OnTutorialActionRequested;

  // ---- properties
  void SetTutorialActive(bool active);
  void SetCurrentTutorialStep(const TutorialStepData* step);
  // A step is running (the item windows report their actions only then).
  virtual bool IsTutorialCurrentlyActive() const { return isTutorialActive && currentTutorialStep != nullptr; }
  bool IsCurrentStepCheckpoint() const { return currentTutorialStep && currentTutorialStep->isCheckpoint; }
  bool IsCurrentStepContinuouslySaving() const {
    return isTutorialActive && currentTutorialStep && currentTutorialStep->continuouslySaveProgress;
  }
  const std::string& GetCurrentStepID() const { return currentStepID; }
  int ArenaTotalSessionsCompleted() const { return arenaTotalSessionsCompleted_; }
  int ArenaPreviousSessionsHighestWave() const { return arenaPreviousSessionsHighestWave_; }
  int ArenaCurrentSessionHighestWave() const { return arenaCurrentSessionHighestWave_; }
  bool InventoryOpenedSinceStepStart() const { return inventoryOpenedEventReceived_; }
  bool WaitingForHubAfterKeyModeBattle() const { return waitingForHubAfterKeyModeBattle_; }
  const TutorialStepData* FindStep(const std::string& stepID) const;

  // ---- steps and reports (TutorialManager.cpp)
  virtual void HandleGameEvent(TutorialConditionType conditionType, const std::string& targetID,
                               const std::vector<std::string>& parameters = {});
  virtual void StartTutorial(const std::string& stepID, bool suppressNotificationsForStepQuests);
  void AdvanceTutorial();
  void CompleteTutorial(bool force);
  void OnContinueButtonClicked();
  virtual void Notify_ItemInfoPanelOpened(const std::string& itemID);
  virtual void Notify_SpecificItemClicked(const std::string& clickedItemID);
  virtual void OnArenaWaveCompleted(int waveNumber);
  virtual void OnArenaSessionCompleted();
  virtual void ResetArenaStateForNewSession();
  virtual void OnKeyModeBattleCompleted();
  void ReportButtonPressed(const std::string& buttonId);
  void HandleTutorialGameEvent(const std::string& eventName);
  void HandleLoadingScreenHidInBattle();
  void HandleQuestCompleted(const std::string& questID);
  void OnSceneLoaded(const std::string& sceneName);
  bool CheckSpecificCondition(const TutorialCondition& condition, TutorialConditionType eventType,
                              const std::string& eventTargetId) const;

  // ---- actions (TutorialManagerActions.cpp)
  void ExecuteTutorialActions(const std::vector<TutorialAction>& actions, bool isHistoricalContext,
                              bool skipUIForHistoricalSteps);
  void AddDeferredFeatureAction(TutorialActionType actionType, const std::string& featureID);
  void TryProcessDeferredActions();
  void StartQuestIfSpecified(const TutorialStepData& step, bool suppressNotification);

  // ---- saves and resume (TutorialManagerSave.cpp)
  void SaveCheckpointAndProgress(const std::string& completedStepID, const std::string& nextStepID);
  void SaveTutorialState();
  void SaveTutorialProgress();
  virtual void LoadTutorialState();
  void LoadTutorialProgress();
  void TriggerMidStepSaveIfApplicable(const std::string& triggerReason);
  void PerformFullGameSave(const std::string& reason);
  virtual void StartTutorialAtStepPreservingHistory(const std::string& targetStepID, bool skipUIForHistoricalSteps);
  void UpdateVoziDAZFlags(bool readyForSave);
  void SaveArenaProgress();

  // ---- presentation (TutorialManagerPresentation.cpp)
  void RegisterElement(TutorialTargetableElement* element);
  void UnregisterElement(TutorialTargetableElement* element);
  TutorialTargetableElement* FindTargetableElement(const std::string& id);
  void ShowTutorialMessages(const std::vector<std::string>& messages, bool isContinuingGroup);
  void DisplayCurrentMessage();
  void HideTutorialMessagePanel();
  bool IsMessageWindowShown() const;
  void ShowBubble(const TutorialAction& action);
  void HideBubble();
  void OnBubbleClicked() { HideBubble(); }
  bool IsBubbleShown() const;
  void ShowPointerOnElement(const TutorialAction& action);
  void HidePointer();
  bool TryFindAndCacheTutorialPointer();
  engine::GameObject* PointerObject();
  engine::RectTransform* PointerRect();
  void StartSpotlight(std::vector<std::string> elementIDs);
  void HideSpotlight();
  bool HighlightInventoryItemByID(const std::string& itemID, const TutorialAction* pointerSettings, bool allowDeferred);
  bool HasDeferredHighlight() const { return deferredHighlight_.AttemptsLeft > 0; }
  virtual void BlockPlayerMovementBeforeTutorial();
  virtual void CleanupUI();
  void ShowWaypointIndicatorIfNeeded(const TutorialAction& action);
  void HideWaypointIndicator();

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  static inline FirstInstance<TutorialManager> instance_;

 private:
  bool TestCurrentStep(TutorialConditionType eventType, const std::string& eventTargetId);
  void CheckConditionsAndAdvance(TutorialConditionType eventType, const std::string& eventTargetId);
  void ExecuteAction(const TutorialAction& action, bool isHistoricalContext, bool skipUIForHistoricalSteps);
  void ApplyInventoryLock();
  void UnlockEveryScriptedFeature();
  FeatureUnlockManager* Features();
  CharacterMovement* PlayerMovement();
  engine::Transform* PlayerTransform();
  void StopEngineRoutines();
  void GiveMovementBack();
  void TakeMovement();
  void CloseMessageWindow();
  void SetMessageWindowShown(bool shown);
  void PrepareBubble();
  void KeepBubbleHome();
  void SetBubbleHome();
  void RetryDeferredHighlight();
  void FollowQuestManager();
  // The engine's own timed routines (delays, window, typewriter, pointer, spotlight, bubble
  // auto-hide): every step start stops them all. The feature queue's schedule is not among them.
  engine::RoutineHandle StartStepRoutine(engine::Routine routine);

  engine::Routine DelayedStart(std::string stepID, float seconds);
  engine::Routine OpenMessageWindow(float delay);
  engine::Routine Typewriter(std::string message);
  engine::Routine PlacePointerNextFrame(TutorialAction action);
  engine::Routine SpotlightRoutine(std::vector<std::string> elementIDs);
  engine::Routine BubbleFade(bool fadeIn);
  engine::Routine BubbleAutoHide();
  engine::Routine DeferredFeatureSchedule();

  int arenaCurrentSessionHighestWave_ = 0;
  int arenaTotalSessionsCompleted_ = 0;
  int arenaPreviousSessionsHighestWave_ = 0;
  bool inventoryOpenedEventReceived_ = false;
  bool keyModeBattleCompletedConditionsMet_ = false;
  bool waitingForHubAfterKeyModeBattle_ = false;
  std::string previousStepGroupID_;
  std::string lastPressedButtonId_;
  // A completion in progress: a nested or repeated completion of the same step is ignored, so an
  // action that completes its own step, or a report that arrives twice, completes it once.
  const TutorialStepData* advancingStep_ = nullptr;
  bool movementTakenByTutorial_ = false;
  bool messageWindowReported_ = false;

  std::map<std::string, engine::Ref<TutorialTargetableElement>> registeredElements_;
  engine::Ref<engine::GameObject> foundPointerObject_;
  engine::Ref<engine::RectTransform> foundPointerRect_;
  engine::Ref<engine::CanvasGroup> bubbleCanvasGroup_;
  engine::Ref<engine::Button> bubbleButton_;
  engine::Ref<engine::GameObject> bubbleHome_;
  engine::Ref<engine::GameObject> bubbleAnchor_;
  engine::Ref<engine::AudioSource> audioSource_;
  std::vector<engine::RoutineHandle> stepRoutines_;
  engine::RoutineHandle typewriterRoutine_;
  engine::RoutineHandle bubbleFadeRoutine_;
  engine::RoutineHandle bubbleAutoHideRoutine_;
  DeferredHighlightData deferredHighlight_;
  engine::Ref<CharacterMovement> playerMovement_;
  engine::Ref<engine::GameObject> player_;
  engine::Ref<QuestManager> followedQuestManager_;
  engine::EventToken questCompletedToken_ = 0;
  engine::EventToken sceneLoadedToken_ = 0;
  engine::EventToken loadingHiddenToken_ = 0;
  engine::EventToken inventoryEventToken_ = 0;
};

}  // namespace game
