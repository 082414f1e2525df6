#pragma once
// The quest tracker (tracked quest, its next objective, the open-quest count) and the quest log
// window (Main and Daily lists, the reset countdown, the daily count and bonus), driven by the
// quest manager's events. It listens and binds its buttons while enabled.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/quests/QuestTutorialSystem/QuestData.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class QuestManager;

class QuestUIManager : public engine::Component {
 public:
  enum class QuestFilterType { Main = 0, Daily = 1 };

  static QuestUIManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<QuestManager> questManager;
  engine::Ref<engine::GameObject> questTrackerPanel;
  engine::Ref<engine::Text> questTrackerTitleText, questTrackerObjectivesText;
  engine::Ref<engine::Text> activeQuestsCountText;
  engine::Ref<engine::GameObject> questLogPanel;
  engine::Ref<engine::Button> openQuestLogButton, closeQuestLogButton;
  engine::Ref<engine::GameObject> questLogContentArea;
  std::string questLogEntryPrefab;
  engine::Ref<engine::Button> mainQuestsButton, dailyQuestsButton;
  engine::Ref<engine::GameObject> mainQuestsButtonHighlight, dailyQuestsButtonHighlight;
  engine::Ref<engine::GameObject> dailyQuestsExclusiveObject;
  engine::Ref<engine::Text> dailyQuestsTimeRemainingText;
  engine::Ref<engine::Text> dailyQuestsCompletedCountText;
  engine::Ref<engine::Text> dailyBonusGoldText, dailyBonusExperienceText;
  engine::Ref<engine::GameObject> dailyBonusReceivedIndicator;
  QuestFilterType currentFilterType = QuestFilterType::Main;
  QuestFilterType lastActiveFilterType = QuestFilterType::Main;

  void OpenQuestLog();
  void CloseQuestLog();
  void ShowMainQuests();
  void ShowDailyQuests();
  void UpdateQuestTracker();
  void UpdateFilterButtonsUI();
  void UpdateDailyQuestCounters();
  void UpdateDailyBonusInfoUI();
  void PopulateQuestLog();
  void UpdateDailyQuestTimer();
  void UpdateDailyQuestCounter();
  bool IsLogShown() const;
  // The tracker's objective line of a quest.
  static std::string TrackerLine(const QuestData& quest);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ScrollLogToTop();
  void Subscribe();
  void Unsubscribe();
  void BindButtons();
  void UnbindButtons();

  static inline engine::Ref<QuestUIManager> instance_;
  engine::Ref<QuestManager> subscribed_;
  std::vector<engine::EventToken> tokens_;
  std::vector<std::pair<engine::Ref<engine::Button>, engine::EventToken>> buttonTokens_;
  bool started_ = false;
  bool openWindowReported_ = false;
};

}  // namespace game
