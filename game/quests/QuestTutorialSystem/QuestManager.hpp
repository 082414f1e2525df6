#pragma once
// The player's quests at run time: starts them, takes the progress reports every subsystem sends
// as (objective type, target id, amount), completes and pays them, keeps one tracked for the
// tracker, runs the daily set and saves and loads all of it. One instance per scene; a new one
// reloads from the save store when it starts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/platform/DateText.hpp"
#include "game/quests/QuestTutorialSystem/ObjectiveType.hpp"
#include "game/quests/QuestTutorialSystem/QuestData.hpp"

namespace game {

class QuestNotificationUI;
class QuestRewardPanel;

class QuestManager : public engine::Component {
 public:
  static QuestManager* Instance() { return instance_.Get(); }
  static void Reset() {
    instance_.Reset();
    OnInstanceRegistered.Clear();
  }
  static inline const engine::StaticState resetsWith_{&Reset};
  // Raised whenever a quest manager becomes the instance (each scene's new one).
  static inline engine::Event<QuestManager*> OnInstanceRegistered;

  static constexpr const char* ProgressKey = "QuestManagerProgress";
  // Where an unreadable progress record is kept before the manager starts from empty lists.
  static constexpr const char* UnreadableProgressKey = "QuestManagerProgress_unreadable";
  static constexpr float SAVE_DELAY_SECONDS = 10.0f;

  engine::Ref<QuestRewardPanel> rewardPanel;
  engine::Ref<QuestNotificationUI> questNotificationUI;
  // Every quest asset; filled from the "Quests" data when empty at creation.
  std::vector<QuestAsset> allQuests;

  // Daily settings.
  int numberOfDailyQuestsToSelect = 3;
  int dailyBonusRewardGold = 100;
  int dailyBonusRewardExperience = 50;
  int dailyResetHourUTC = 10;
  std::vector<QuestAsset> allAvailableDailyQuestPool;

  const std::vector<QuestPtr>& ActiveQuests() const { return activeQuests_; }
  const std::vector<QuestPtr>& CompletedQuests() const { return completedQuests_; }
  QuestData* CurrentTrackedQuest() const { return trackedQuest_.get(); }
  const std::vector<QuestPtr>& CurrentDailyQuests() const { return currentDailyQuests_; }
  bool DailyBonusAwardedThisCycle() const { return dailyBonusAwardedThisCycle_; }
  bool InitialDailyQuestsGranted() const { return initialDailyQuestsGrantedByTutorial_; }
  bool IsInitialized() const { return initialized_; }

  engine::Event<QuestData*> OnQuestAdded;
  engine::Event<QuestData*> OnQuestCompleted;
  engine::Event<QuestData*, QuestObjectiveData*> OnObjectiveCompleted;
  engine::Event<QuestData*, QuestObjectiveData*> OnObjectiveProgressUpdated;
  engine::Event<QuestData*> OnTrackedQuestChanged;
  engine::Event<> OnDailyQuestsRefreshed;
  engine::Event<QuestData*, QuestObjectiveData*> OnDailyQuestObjectiveProgressUpdated;
  engine::Event<QuestData*> OnDailyQuestCompleted;
  engine::Event<> OnDailyBonusStatusChanged;

  // Starting.
  void StartQuest(const QuestData* questData, bool suppressNotification);
  void AddQuest(const std::string& questID, bool suppressNotification);

  // Progress and completion.
  virtual void UpdateObjectiveProgress(ObjectiveType type, const std::string& targetId, int amount);
  void UpdateObjectiveProgress(const std::string& questID, const std::string& objectiveID, int amount);
  void CompleteQuest(const std::string& questID);
  void ForceCompleteQuest(const std::string& questID);
  void AbandonQuest(const std::string& questID);

  // Queries by exact id.
  bool IsQuestActive(const std::string& questID) const;
  bool IsQuestCompleted(const std::string& questID) const;
  QuestData* GetQuest(const std::string& questID) const;
  QuestObjectiveData* GetQuestObjective(const std::string& questID, const std::string& objectiveID) const;
  bool IsObjectiveCompleted(const std::string& questID, const std::string& objectiveID) const;
  float GetQuestProgress(const std::string& questID) const;
  float GetObjectiveProgress(const std::string& questID, const std::string& objectiveID) const;
  QuestObjectiveData* GetFirstIncompleteObjective(const std::string& questID) const;
  QuestObjectiveData* GetFirstIncompleteObjectiveForTrackedQuest() const;

  // Tracking.
  void SetTrackedQuest(QuestData* quest);
  void SetTrackedQuest(const std::string& questID);
  void UpdateBestTrackedQuest();

  // Daily quests.
  void GrantInitialDailyQuests();
  void ScheduledDailyQuestCheck();
  bool CheckAndPerformDailyQuestReset(bool forceRefresh);
  void PerformDailyQuestReset(int64_t currentTimeUtcMicros);
  void SelectNewDailyQuests();
  void CheckDailyQuestCompletion(QuestData* dailyQuest);
  void CheckAndAwardDailyBonus();
  std::vector<QuestPtr> GetCurrentDailyQuests() const { return currentDailyQuests_; }
  int GetCompletedDailyQuestsCount() const;
  // Seconds from now to the next daily reset: today at the reset hour while the UTC hour is below
  // it, else the same hour tomorrow.
  virtual double GetTimeUntilNextReset() const;
  int64_t GetNextResetTimeEstimation() const;  // Unix seconds
  int64_t GetLastResetTime() const { return lastDailyQuestResetCheckTime_; }  // Unix microseconds
  void SaveDailyQuestState();
  void LoadDailyQuestState();
  void Debug_ForceDailyQuestReset();
  void Debug_SetLastResetTimeToYesterday();
  void Debug_CompleteAllCurrentDailyQuests();

  // Persistence.
  virtual void SaveQuestProgress();
  virtual void LoadQuestProgress();
  void RequestDelayedSave();
  void RequestImmediateSave();
  bool HasPendingDelayedSave() const { return static_cast<bool>(saveDataCoroutine_); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static inline engine::Ref<QuestManager> instance_;

 private:
  void Initialize();
  void CompleteQuestInternal(const QuestPtr& quest, bool calledFromForceComplete);
  void PayReward(const QuestRewardData& reward);
  // Runs a payment now, or once the start-up loader has applied the save (the vault and the hero
  // are loaded then), so a payment during loading is added to the stored amounts.
  void PayWhenLoaded(std::function<void()> payment);
  void CheckQuestCompletion(QuestData* quest);
  void ReportStarted(const QuestData& quest) const;
  QuestPtr FindActive(const std::string& questID) const;
  QuestPtr FindCompleted(const std::string& questID) const;
  QuestPtr Shared(QuestData* quest) const;
  const QuestData* FindAsset(const std::string& questID) const;
  void RemoveFromActive(const QuestData* quest);
  void MoveToCompleted(const QuestPtr& quest);
  void PersistAllDirtyData();
  void CompleteRestoredQuests();
  engine::Routine DelayedSaveRoutine();
  engine::Routine DailyCheckRoutine();
  void OnPauseOrQuit();

  std::vector<QuestPtr> activeQuests_;
  std::vector<QuestPtr> completedQuests_;
  QuestPtr trackedQuest_;
  std::vector<QuestPtr> currentDailyQuests_;
  int64_t lastDailyQuestResetCheckTime_ = engine::DateText::kMinUnixMicros;  // Unix microseconds, UTC
  bool dailyBonusAwardedThisCycle_ = false;
  bool initialDailyQuestsGrantedByTutorial_ = false;

  bool isQuestDataDirty_ = false;
  engine::RoutineHandle saveDataCoroutine_;
  bool initialized_ = false;
  bool progressUnreadable_ = false;  // the stored record could not be read: never write an empty one over it
  engine::EventToken dataLoadedToken_ = 0, pauseToken_ = 0, quitToken_ = 0;
  bool listeningForData_ = false;
};

}  // namespace game
