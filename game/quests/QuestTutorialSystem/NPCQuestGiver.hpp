#pragma once
// A hub NPC's side quests: a small selection drawn from its pool and renewed every few local
// days, offered when the hero stands close and presses E, and taken back in a hand-in dialog.
// Nothing is offered until the tutorial has granted side quests and is completed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/quests/QuestTutorialSystem/QuestData.hpp"

namespace game {

class NPCDialogManager;
class QuestManager;

class NPCQuestGiver : public engine::Component {
 public:
  static constexpr const char* InitialSideQuestsGrantedKey = "SideQuests_InitialGranted";
  static constexpr const char* RecordKeyPrefix = "NPCQuests_";

  std::vector<QuestAsset> availableQuests;
  float interactionRange = 2;
  std::string npcName = "NPC";
  std::string npcID;
  float questRefreshInterval = 3;  // days
  int maxActiveQuests = 3;
  engine::Ref<engine::GameObject> questAvailableIcon;
  engine::Ref<engine::GameObject> questCompleteIcon;
  engine::Vector3 iconOffset{0, 1.5f, 0};
  std::vector<std::string> greetingMessages{"Приветствую, путешественник!"};
  std::vector<std::string> noQuestMessages{"У меня нет заданий для вас."};

  void AcceptQuest(const QuestData* quest);
  void CompleteQuest(const QuestData* quest);
  void GrantInitialSideQuests();
  const std::string& GetNPCName() const { return npcName; }
  const std::string& GetNPCID() const { return npcID; }
  const std::vector<std::string>& GetGreetingMessages() const { return greetingMessages; }
  std::vector<QuestPtr> GetCurrentActiveQuests() const { return currentActiveQuests_; }
  bool AreSideQuestsGranted() const { return initialSideQuestsGrantedByTutorial_; }
  bool IsPlayerInRange() const { return playerInRange_; }
  const std::string& LastQuestRefreshDate() const { return lastQuestRefreshDate_; }
  void ShowInteractionHint() {}
  void HideInteractionHint() {}
  // The dialog this NPC would open now (the E key's action).
  void StartInteraction();
  // The marker shown now, or none.
  engine::GameObject* CurrentIcon() const { return currentIcon_.Get(); }
  bool StateLoaded() const { return stateLoaded_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  // The save store has its record and the start-up loader has applied it (the tutorial state
  // comes with it), so the shared grant flag and this NPC's record can be read.
  static bool SaveStateReady();
  bool IsTutorialCompleted() const;
  void LoadState();
  void SaveState();
  bool ShouldRefreshQuests() const;
  void RefreshQuests();
  void UpdateQuestIcon();
  engine::GameObject* WantedIcon() const;
  std::vector<QuestPtr> CompletedList() const;
  std::vector<QuestPtr> AvailableList() const;

  engine::Ref<engine::GameObject> player_;
  engine::Ref<QuestManager> questManager_;
  engine::Ref<NPCDialogManager> dialogManager_;
  std::vector<QuestPtr> currentActiveQuests_;
  engine::Ref<engine::GameObject> currentIcon_;
  std::string lastQuestRefreshDate_;
  bool initialSideQuestsGrantedByTutorial_ = false;
  bool playerInRange_ = false;
  bool stateLoaded_ = false;
};

}  // namespace game
