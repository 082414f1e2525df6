/*
 * Gives quest and objective kinds their text names and clears the run-time progress of a quest
 * copy.
 */
#include "game/quests/QuestTutorialSystem/QuestData.hpp"

namespace game {

const char* QuestTypeName(QuestType type) {
  switch (type) {
    case QuestType::MainStory: return "MainStory";
    case QuestType::SideQuest: return "SideQuest";
    case QuestType::TutorialQuest: return "TutorialQuest";
    case QuestType::DailyQuest: return "DailyQuest";
  }
  // Reached by a number outside the enum, such as 7 cast to QuestType.
  return "MainStory";
}

const char* ObjectiveTypeName(ObjectiveType type) {
  // The order must follow the ObjectiveType numbers: 8 yields "UpgradeAllyLevel". A new kind needs
  // its name here and a higher limit below.
  static const char* const names[] = {"PurchaseItem",    "PurchaseAlly",       "SummonAlly",
                                      "StartExpedition", "CompleteExpeditionStage", "WinExpedition",
                                      "EquipItem",       "UnlockTalent",       "UpgradeAllyLevel",
                                      "UpgradeItem",     "CraftItem",          "CompleteArenaWaves",
                                      "DefeatArenaBoss", "InteractWithBuilding", "PlayerLevelReached",
                                      "KillEnemies"};
  int i = static_cast<int>(type);
  return i >= 0 && i < 16 ? names[i] : "KillEnemies";
}

// Targets, required amounts and currentRepeatCount are left as they are.
void QuestData::ResetQuestProgress() {
  isCompleted = false;
  for (QuestObjectiveData& o : objectives) {
    o.currentProgress = 0;
    o.isCompleted = false;
  }
}

}  // namespace game
