/*
 * Forwards the tutorial's requests to the quest, ally and inventory systems and keeps no state of
 * its own. Quest calls go to the manager the caller passes in, while ally and inventory managers
 * are looked up on each call and may be absent. Calls that take a World reach the matching objects
 * found at that moment, and finding none has no effect.
 */
#include "game/quests/QuestTutorialSystem/TutorialLinks.hpp"

#include "engine/core/World.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/UI/AllySelectionPanel.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Inventory/InventoryItemInstance.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/UI/InventorySlotUI.hpp"
#include "game/quests/QuestTutorialSystem/NPCQuestGiver.hpp"
#include "game/quests/QuestTutorialSystem/QuestData.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"

namespace game {

bool TutorialLinks::IsQuestCompleted(QuestManager& quests, const std::string& questID) {
  return quests.IsQuestCompleted(questID);
}
bool TutorialLinks::IsQuestActive(QuestManager& quests, const std::string& questID) {
  return quests.IsQuestActive(questID);
}
bool TutorialLinks::IsObjectiveCompleted(QuestManager& quests, const std::string& questID,
                                         const std::string& objectiveID) {
  return quests.IsObjectiveCompleted(questID, objectiveID);
}
void TutorialLinks::AddQuest(QuestManager& quests, const std::string& questID, bool suppressNotification) {
  quests.AddQuest(questID, suppressNotification);
}
void TutorialLinks::ForceCompleteQuest(QuestManager& quests, const std::string& questID) {
  quests.ForceCompleteQuest(questID);
}
void TutorialLinks::GrantInitialDailyQuests(QuestManager& quests) { quests.GrantInitialDailyQuests(); }
engine::EventToken TutorialLinks::SubscribeQuestCompleted(QuestManager& quests,
                                                          std::function<void(const std::string&)> fn) {
  // Listeners receive just the quest's id, and a null quest is dropped before reaching them. The
  // callback is moved into the subscription, so anything it refers to must stay alive until
  // UnsubscribeQuestCompleted is called with the returned token.
  return quests.OnQuestCompleted.Add([fn = std::move(fn)](QuestData* quest) {
    if (quest) fn(quest->questID);
  });
}
void TutorialLinks::UnsubscribeQuestCompleted(QuestManager& quests, engine::EventToken token) {
  quests.OnQuestCompleted.Remove(token);
}
void TutorialLinks::SaveQuestProgress(QuestManager& quests) { quests.SaveQuestProgress(); }

void TutorialLinks::GrantInitialSideQuests(engine::World& world) {
  for (NPCQuestGiver* giver : world.FindAll<NPCQuestGiver>(true)) giver->GrantInitialSideQuests();
}
std::optional<int> TutorialLinks::AllyLevel(const std::string& allyID) {
  AllyProgressionManager* allies = AllyProgressionManager::Instance();
  // An empty result means there is no ally manager, which callers can tell apart from a level.
  if (!allies) return std::nullopt;
  return allies->GetAllyLevel(allyID);
}
void TutorialLinks::SetTutorialForcedAlly(engine::World& world, const std::string& allyID) {
  // Applies to the panels found now; one created later does not get the forced ally unless this is
  // called again. ClearTutorialForcedAlly searches afresh in the same way.
  for (AllySelectionPanel* panel : world.FindAll<AllySelectionPanel>(true)) panel->SetTutorialForcedAlly(allyID);
}
void TutorialLinks::ClearTutorialForcedAlly(engine::World& world) {
  for (AllySelectionPanel* panel : world.FindAll<AllySelectionPanel>(true)) panel->ClearTutorialForcedAlly();
}
void TutorialLinks::SaveAllyProgression() {
  if (AllyProgressionManager* allies = AllyProgressionManager::Instance()) allies->SaveProgressionData();
}
void TutorialLinks::SaveInventoryData() {
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->SaveInventoryData();
}
void TutorialLinks::ApplyInventoryLockToSlots(engine::World& world, bool locked, const std::string& allowedItemID) {
  for (InventorySlotUI* slot : world.FindAll<InventorySlotUI>(true)) {
    const InventoryItemInstance* item = slot->RepresentedItemInstance().get();
    // "N/A" stands for a slot with no item, or an item without type data.
    const std::string id = item && item->itemTypeData ? item->itemTypeData->itemID : std::string("N/A");
    // Unlocked, every slot found becomes interactable. Locked with "potion" allowed, a potion slot
    // stays usable, while a sword slot and an empty slot do not. Empty and "N/A" ids are ruled out
    // first, so an allowedItemID that is empty or "N/A" cannot open slots that hold nothing.
    slot->SetSlotInteractable(!locked || (!id.empty() && id != "N/A" && id == allowedItemID));
  }
}

}  // namespace game
