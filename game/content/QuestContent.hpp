#pragma once
// The quests of a scene: its quest manager with the new-quest toast, the reward panel, the
// tracker and the quest log; in the hub also the dialog window and the keepers' quest givers.
namespace engine {
class World;
}

namespace game {

class QuestManager;

class QuestContent {
 public:
  static QuestManager* BuildSceneQuests(engine::World& world);
};

}  // namespace game
