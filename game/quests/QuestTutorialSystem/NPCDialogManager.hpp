#pragma once
// The hub's one dialog window: an NPC's name and messages typed out, paged with continue, the
// offered or finished quests listed as quest-log entries, and accept, decline, hand-in or close.
// The hero cannot move while it is open.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/quests/QuestTutorialSystem/QuestData.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class CharacterMovement;
class NPCQuestGiver;

class NPCDialogManager : public engine::Component {
 public:
  enum class DialogType { Simple = 0, QuestOffer = 1, QuestComplete = 2 };
  static constexpr const char* HandInLabel = "Сдать";

  static NPCDialogManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<engine::GameObject> dialogPanel;
  engine::Ref<engine::Text> npcNameText, dialogText;
  engine::Ref<engine::GameObject> questScrollView;
  engine::Ref<engine::GameObject> questListContent;
  engine::Ref<engine::Button> continueButton, acceptButton, declineButton, closeButton;
  std::string questEntryPrefab;
  float typewriterSpeed = 30;
  // The accept button's own label, given back to offer dialogs after a hand-in.
  std::string acceptLabel = "Accept";

  void StartSimpleDialog(NPCQuestGiver* npc, const std::vector<std::string>& messages);
  void StartQuestOfferDialog(NPCQuestGiver* npc, const std::vector<QuestPtr>& availableQuests);
  void StartQuestCompleteDialog(NPCQuestGiver* npc, const std::vector<QuestPtr>& completedQuests);
  void OnContinueClicked();
  void OnAcceptClicked();
  void OnDeclineClicked() { CloseDialog(); }
  void CloseDialog();
  void OnQuestSelected(const QuestPtr& quest);
  void OnQuestCompleted(const QuestPtr& quest);

  bool IsOpen() const;
  bool IsTyping() const { return isTyping_; }
  DialogType CurrentDialogType() const { return currentDialogType_; }
  int CurrentMessageIndex() const { return currentMessageIndex_; }
  const std::vector<QuestPtr>& CurrentQuests() const { return currentQuests_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetupDialog(NPCQuestGiver* npc, std::vector<std::string> messages, DialogType type, std::vector<QuestPtr> quests);
  void DisplayCurrentMessage();
  void SetupButtons();
  void DisplayQuests();
  void StartTypewriter(const std::string& message);
  engine::Routine Typewriter(std::string message);
  CharacterMovement* PlayerMovement();

  static inline engine::Ref<NPCDialogManager> instance_;
  engine::Ref<NPCQuestGiver> currentNPC_;
  std::vector<QuestPtr> currentQuests_;
  DialogType currentDialogType_ = DialogType::Simple;
  std::vector<std::string> currentMessages_;
  int currentMessageIndex_ = 0;
  bool isTyping_ = false;
  engine::RoutineHandle typewriterCoroutine_;
  engine::Ref<CharacterMovement> playerMovement_;
};

}  // namespace game
