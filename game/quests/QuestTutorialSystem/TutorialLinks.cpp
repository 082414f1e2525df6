#include "game/quests/QuestTutorialSystem/TutorialLinks.hpp"

#include "engine/core/World.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Inventory/InventoryItemInstance.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/UI/InventorySlotUI.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"

namespace game {

bool TutorialLinks::IsQuestCompleted(QuestManager&, const std::string&) { return false; }
bool TutorialLinks::IsQuestActive(QuestManager&, const std::string&) { return false; }
bool TutorialLinks::IsObjectiveCompleted(QuestManager&, const std::string&, const std::string&) { return false; }
void TutorialLinks::AddQuest(QuestManager&, const std::string&, bool) {}
void TutorialLinks::ForceCompleteQuest(QuestManager&, const std::string&) {}
void TutorialLinks::GrantInitialDailyQuests(QuestManager&) {}
engine::EventToken TutorialLinks::SubscribeQuestCompleted(QuestManager&, std::function<void(const std::string&)>) {
  return 0;
}
void TutorialLinks::UnsubscribeQuestCompleted(QuestManager&, engine::EventToken) {}
void TutorialLinks::SaveQuestProgress(QuestManager& quests) { quests.SaveQuestProgress(); }

void TutorialLinks::GrantInitialSideQuests(engine::World&) {}
std::optional<int> TutorialLinks::AllyLevel(const std::string&) { return std::nullopt; }
void TutorialLinks::SetTutorialForcedAlly(engine::World&, const std::string&) {}
void TutorialLinks::ClearTutorialForcedAlly(engine::World&) {}
void TutorialLinks::SaveAllyProgression() {}
void TutorialLinks::SaveInventoryData() {
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->SaveInventoryData();
}
void TutorialLinks::ApplyInventoryLockToSlots(engine::World& world, bool locked, const std::string& allowedItemID) {
  for (InventorySlotUI* slot : world.FindAll<InventorySlotUI>(true)) {
    const InventoryItemInstance* item = slot->RepresentedItemInstance().get();
    const std::string id = item && item->itemTypeData ? item->itemTypeData->itemID : std::string("N/A");
    slot->SetSlotInteractable(!locked || (!id.empty() && id != "N/A" && id == allowedItemID));
  }
}

}  // namespace game
