#pragma once
// The tutorial's calls into the quest manager, the hub's quest givers, the ally windows and the
// inventory slots, gathered in one place: those systems grow alongside the tutorial, and each
// call here answers "nothing there" (false, no effect) until its system answers it.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.hpp"

namespace engine {
class World;
}

namespace game {

class QuestManager;

class TutorialLinks {
 public:
  static bool IsQuestCompleted(QuestManager& quests, const std::string& questID);
  static bool IsQuestActive(QuestManager& quests, const std::string& questID);
  static bool IsObjectiveCompleted(QuestManager& quests, const std::string& questID, const std::string& objectiveID);
  static void AddQuest(QuestManager& quests, const std::string& questID, bool suppressNotification);
  static void ForceCompleteQuest(QuestManager& quests, const std::string& questID);
  static void GrantInitialDailyQuests(QuestManager& quests);
  // Subscribes to the manager's quest completions (the quest's id); 0 when it reports none.
  static engine::EventToken SubscribeQuestCompleted(QuestManager& quests, std::function<void(const std::string&)> fn);
  static void UnsubscribeQuestCompleted(QuestManager& quests, engine::EventToken token);
  static void SaveQuestProgress(QuestManager& quests);

  static void GrantInitialSideQuests(engine::World& world);
  // The class's level; none without ally progression.
  static std::optional<int> AllyLevel(const std::string& allyID);
  static void SetTutorialForcedAlly(engine::World& world, const std::string& allyID);
  static void ClearTutorialForcedAlly(engine::World& world);
  static void SaveAllyProgression();
  static void SaveInventoryData();
  // Lays the partial inventory lock on every inventory slot in the loaded scenes.
  static void ApplyInventoryLockToSlots(engine::World& world, bool locked, const std::string& allowedItemID);
};

}  // namespace game
