#include "game/content/QuestContent.hpp"

#include "engine/core/World.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"

namespace game {

QuestManager* QuestContent::BuildSceneQuests(engine::World& world) {
  engine::GameObject* go = world.CreateObject("QuestManager");
  go->SetActive(false);
  auto* manager = go->AddComponent<QuestManager>();
  go->SetActive(true);
  return manager;
}

}  // namespace game
