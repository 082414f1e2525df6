#pragma once
// The quests of a scene: its quest manager with the new-quest toast, the reward panel, the
// tracker and the quest log; in the hub also the dialog window and the keepers' quest givers.
#include <string>

namespace engine {
class World;
}

namespace game {

class NPCQuestGiver;
class QuestManager;

class QuestContent {
 public:
  static constexpr int SortingOrder = 125;
  static constexpr const char* EntryPath = "Prefabs/UI/Quests/QuestLogEntry";
  static constexpr const char* RewardPath = "Prefabs/UI/Quests/RewardItem";
  static constexpr const char* TavernKeeperID = "NPC_TAVERN";
  static constexpr const char* BarracksKeeperID = "NPC_BARRACKS";
  // Canvas units a quest list moves per notch of the mouse wheel: half an entry.
  static constexpr float WheelStep = 57;

  static void RegisterTemplates();
  // Manager, toast, reward panel, tracker and log on the scene's quest canvas.
  static QuestManager* BuildSceneQuests(engine::World& world);
  // The dialog window, and a quest giver with its markers on the Tavern's and the Barracks' keepers
  // (built by the hub town before). The Tavern's control opens its keeper's dialog.
  static void BuildHubNpcs(engine::World& world);
  // The live quest giver with that id, or none.
  static NPCQuestGiver* FindGiver(engine::World& world, const std::string& npcID);
};

}  // namespace game
