/*
 * Runs the dialog window between the player and a quest giver: messages are typed out one by one,
 * then buttons accept the offered quests or hand in the finished ones. The three Start methods
 * pick the messages and meet in SetupDialog, which stores the NPC, messages, type and quests that
 * the click handlers read later. SetupDialog takes movement away from the player and CloseDialog
 * gives it back. Handlers therefore act on the NPC first and close last, since closing clears the
 * stored state.
 */
#include "game/quests/QuestTutorialSystem/NPCDialogManager.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/quests/QuestTutorialSystem/NPCQuestGiver.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/UI/QuestLogEntryController.hpp"

namespace game {

namespace {
void Show(engine::Button* b, bool shown) {
  if (b) b->gameObject().SetActive(shown);
}
engine::Text* LabelOf(engine::Button* b) { return b ? b->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr; }
}  // namespace

void NPCDialogManager::Awake() {
  // A second manager removes itself before it binds any button. Its OnDestroy leaves the first one
  // registered, because it resets instance_ only when that points to itself.
  if (instance_ && instance_.Get() != this) {
    world().Destroy(&gameObject());
    return;
  }
  instance_ = this;
  PlayerMovement();
  engine::Ref<NPCDialogManager> self = this;
  // Buttons are bound once for the manager's whole life, so the handlers tell offers from hand-ins
  // by the stored dialog type.
  auto bind = [&](engine::Button* b, void (NPCDialogManager::*action)()) {
    if (b)
      b->onClick.AddListener([self, action] {
        if (NPCDialogManager* d = self.Get()) (d->*action)();
      });
  };
  bind(continueButton.Get(), &NPCDialogManager::OnContinueClicked);
  bind(acceptButton.Get(), &NPCDialogManager::OnAcceptClicked);
  bind(declineButton.Get(), &NPCDialogManager::OnDeclineClicked);
  bind(closeButton.Get(), &NPCDialogManager::CloseDialog);
  // Saved before a hand-in dialog can overwrite it; SetupButtons puts it back for offers.
  if (engine::Text* label = LabelOf(acceptButton.Get())) acceptLabel = label->text;
  if (engine::GameObject* panel = dialogPanel.Get()) panel->SetActive(false);
}

void NPCDialogManager::OnDestroy() {
  OpenWindows::SetOpen(*this, false);
  if (instance_.Get() == this) instance_.Reset();
}

// The player is searched for by tag only while the cached reference is empty, so a hero that
// appears after Awake is still found.
CharacterMovement* NPCDialogManager::PlayerMovement() {
  if (!playerMovement_)
    if (engine::GameObject* hero = world().FindWithTag("Player")) playerMovement_ = hero->GetComponent<CharacterMovement>();
  return playerMovement_.Get();
}

bool NPCDialogManager::IsOpen() const {
  engine::GameObject* panel = dialogPanel.Get();
  return panel && panel->activeSelf();
}

void NPCDialogManager::StartSimpleDialog(NPCQuestGiver* npc, const std::vector<std::string>& messages) {
  SetupDialog(npc, messages, DialogType::Simple, {});
}

void NPCDialogManager::StartQuestOfferDialog(NPCQuestGiver* npc, const std::vector<QuestPtr>& availableQuests) {
  std::vector<std::string> messages{"У меня есть задание для вас!"};
  // Only the first quest's lines are spoken, even when several are offered. The default line
  // stands in when that quest has none.
  if (!availableQuests.empty() && availableQuests[0] && !availableQuests[0]->questOfferDialog.empty())
    messages = availableQuests[0]->questOfferDialog;
  SetupDialog(npc, messages, DialogType::QuestOffer, availableQuests);
}

void NPCDialogManager::StartQuestCompleteDialog(NPCQuestGiver* npc, const std::vector<QuestPtr>& completedQuests) {
  std::vector<std::string> messages{"Отличная работа!"};
  if (!completedQuests.empty() && completedQuests[0] && !completedQuests[0]->questCompleteDialog.empty())
    messages = completedQuests[0]->questCompleteDialog;
  SetupDialog(npc, messages, DialogType::QuestComplete, completedQuests);
}

// Can be called over an open dialog: the stored state is replaced, the index returns to 0 and the
// running typewriter is stopped. A null npc gives an empty name, and the accept handlers then just
// close the window.
void NPCDialogManager::SetupDialog(NPCQuestGiver* npc, std::vector<std::string> messages, DialogType type,
                                   std::vector<QuestPtr> quests) {
  currentNPC_ = npc;
  currentMessages_ = std::move(messages);
  currentDialogType_ = type;
  currentQuests_ = std::move(quests);
  currentMessageIndex_ = 0;
  if (CharacterMovement* m = PlayerMovement()) m->DisableMovement();
  if (engine::GameObject* panel = dialogPanel.Get()) panel->SetActive(true);
  OpenWindows::SetOpen(*this, true);
  if (engine::Text* name = npcNameText.Get()) name->text = npc ? npc->npcName : "";
  DisplayCurrentMessage();
  SetupButtons();
  if (type != DialogType::Simple) DisplayQuests();
  else if (engine::GameObject* view = questScrollView.Get()) view->SetActive(false);
}

void NPCDialogManager::DisplayCurrentMessage() {
  if (currentMessageIndex_ >= 0 && currentMessageIndex_ < static_cast<int>(currentMessages_.size()))
    StartTypewriter(currentMessages_[static_cast<size_t>(currentMessageIndex_)]);
}

void NPCDialogManager::StartTypewriter(const std::string& message) {
  // Two routines running at once would mix their letters in the same text.
  if (typewriterCoroutine_) StopRoutine(typewriterCoroutine_);
  isTyping_ = true;
  typewriterCoroutine_ = StartRoutine(Typewriter(message));
}

// Takes the message by value because the routine outlives the call, and CloseDialog clears the
// list the text came from.
engine::Routine NPCDialogManager::Typewriter(std::string message) {
  engine::Text* text = dialogText.Get();
  if (!text) {
    isTyping_ = false;
    co_return;
  }
  text->text.clear();
  if (message.empty()) {
    isTyping_ = false;
    co_return;
  }
  // Whole characters of the UTF-8 text (the Cyrillic lines are two bytes a letter).
  size_t at = 0;
  while (at < message.size()) {
    // Bytes of the form 10xxxxxx continue a character. For "Да", the bytes D0 94 D0 B0, next
    // passes 94 and stops at the second D0, so four bytes are typed in two steps.
    size_t next = at + 1;
    while (next < message.size() && (static_cast<unsigned char>(message[next]) & 0xC0) == 0x80) ++next;
    if (engine::Text* t = dialogText.Get()) t->text.append(message, at, next - at);
    at = next;
    // typewriterSpeed is in characters per second: at 20, each one is followed by a pause of 0.05
    // seconds.
    co_await engine::WaitSeconds{1.0f / typewriterSpeed};
  }
  isTyping_ = false;
}

void NPCDialogManager::OnContinueClicked() {
  // A click during typing only completes the current line; it takes another to move on.
  if (isTyping_) {
    // Stopped before the full line is written, or the routine would go on appending to it.
    if (typewriterCoroutine_) StopRoutine(typewriterCoroutine_);
    if (engine::Text* text = dialogText.Get();
        text && currentMessageIndex_ < static_cast<int>(currentMessages_.size()))
      text->text = currentMessages_[static_cast<size_t>(currentMessageIndex_)];
    isTyping_ = false;
    return;
  }
  ++currentMessageIndex_;
  if (currentMessageIndex_ < static_cast<int>(currentMessages_.size())) DisplayCurrentMessage();
  SetupButtons();
}

void NPCDialogManager::SetupButtons() {
  Show(continueButton.Get(), false);
  Show(acceptButton.Get(), false);
  Show(declineButton.Get(), false);
  Show(closeButton.Get(), true);
  // With three messages, indexes 0 and 1 offer Continue and index 2 brings the quest buttons. The
  // cast to int matters for an empty list: 0 >= -1 holds, whereas an unsigned size would wrap to a
  // huge number.
  bool last = currentMessageIndex_ >= static_cast<int>(currentMessages_.size()) - 1;
  // Without a Continue button the later messages could not be reached, so the quest buttons are
  // shown straight away.
  if (!last && continueButton) {
    Show(continueButton.Get(), true);
    return;
  }
  // Simple dialogs carry no quests and end with the close button alone.
  if (currentQuests_.empty()) return;
  if (currentDialogType_ == DialogType::QuestOffer) {
    // The hand-in dialog renames the shared accept button; offers name it back.
    if (engine::Text* label = LabelOf(acceptButton.Get())) label->text = acceptLabel;
    Show(acceptButton.Get(), true);
    Show(declineButton.Get(), true);
  } else if (currentDialogType_ == DialogType::QuestComplete && acceptButton) {
    Show(acceptButton.Get(), true);
    if (engine::Text* label = LabelOf(acceptButton.Get())) label->text = HandInLabel;
  }
}

void NPCDialogManager::DisplayQuests() {
  if (engine::GameObject* view = questScrollView.Get()) view->SetActive(!currentQuests_.empty());
  engine::Transform* content = questListContent ? &questListContent->transform() : nullptr;
  if (!content || questEntryPrefab.empty() || currentQuests_.empty()) return;
  for (engine::Transform* child : content->children()) world().Destroy(&child->gameObject());
  // Each dialog's list starts at its top.
  if (auto* scroll = questListContent->GetComponentInParent<engine::ScrollRect>(true)) scroll->SetVerticalNormalizedPosition(1);
  engine::Ref<NPCDialogManager> self = this;
  for (const QuestPtr& quest : currentQuests_) {
    engine::GameObject* entry = world().Instantiate(questEntryPrefab, {}, 0, content);
    if (!entry) continue;
    auto* controller = entry->GetComponent<QuestLogEntryController>();
    if (!controller) continue;
    // The entry shows the player's own copy when there is one (its progress, and done quests
    // greyed out), else the NPC's offer.
    const QuestData* shown = quest.get();
    if (QuestManager* quests = QuestManager::Instance())
      if (QuestData* own = quest ? quests->GetQuest(quest->questID) : nullptr) shown = own;
    controller->Setup(shown);
    engine::Button* button = controller->button.Get();
    if (!button) button = entry->GetComponent<engine::Button>();
    if (!button) continue;
    // Leaves the row with a single action, the one for this dialog type.
    button->onClick.RemoveAllListeners();
    const bool offer = currentDialogType_ == DialogType::QuestOffer;
    // The listener holds its own copy of the pointer, as currentQuests_ is cleared on closing. It
    // passes on the NPC's quest even when the row displays the player's copy.
    button->onClick.AddListener([self, quest, offer] {
      if (NPCDialogManager* d = self.Get()) offer ? d->OnQuestSelected(quest) : d->OnQuestCompleted(quest);
    });
  }
}

void NPCDialogManager::OnAcceptClicked() {
  NPCQuestGiver* npc = currentNPC_.Get();
  // Works on a copy, because a call into the NPC that closed or restarted the dialog would change
  // currentQuests_ in the middle of the loop.
  const std::vector<QuestPtr> quests = currentQuests_;
  if (npc && currentDialogType_ == DialogType::QuestOffer)
    for (const QuestPtr& q : quests) npc->AcceptQuest(q.get());
  else if (npc && currentDialogType_ == DialogType::QuestComplete)
    for (const QuestPtr& q : quests) npc->CompleteQuest(q.get());
  CloseDialog();
}

// A click on a row takes that one quest and closes the dialog, while the accept button takes the
// whole list.
void NPCDialogManager::OnQuestSelected(const QuestPtr& quest) {
  if (NPCQuestGiver* npc = currentNPC_.Get()) npc->AcceptQuest(quest.get());
  CloseDialog();
}

void NPCDialogManager::OnQuestCompleted(const QuestPtr& quest) {
  if (NPCQuestGiver* npc = currentNPC_.Get()) npc->CompleteQuest(quest.get());
  CloseDialog();
}

void NPCDialogManager::CloseDialog() {
  if (CharacterMovement* m = PlayerMovement()) m->EnableMovement();
  if (engine::GameObject* panel = dialogPanel.Get()) panel->SetActive(false);
  OpenWindows::SetOpen(*this, false);
  // Typing must end here, or the routine would keep writing into the hidden window. Rows of the
  // quest list stay until DisplayQuests next clears them.
  if (typewriterCoroutine_) StopRoutine(typewriterCoroutine_);
  currentNPC_.Reset();
  currentQuests_.clear();
  currentMessages_.clear();
  currentMessageIndex_ = 0;
  isTyping_ = false;
}

}  // namespace game
