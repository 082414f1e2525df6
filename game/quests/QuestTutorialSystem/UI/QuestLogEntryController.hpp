#pragma once
// One quest in the quest log (and in the NPC dialog): title, description, the objective lines,
// the reward icons and a check mark once it is done.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/quests/QuestTutorialSystem/QuestData.hpp"
#include "game/quests/QuestTutorialSystem/UI/RewardDisplayItemController.hpp"

namespace engine {
class Button;
class Text;
class Image;
}  // namespace engine

namespace game {

class QuestLogEntryController : public engine::Component {
 public:
  engine::Ref<engine::Text> questTitleText;
  engine::Ref<engine::Text> questDescriptionText;
  engine::Ref<engine::Text> questObjectivesText;
  engine::Ref<engine::Text> questRewardsText;  // not used
  engine::Ref<engine::GameObject> checkMark;
  engine::Ref<engine::Image> rewardIconImage;  // not used
  std::string rewardItemPrefab;                // template path of one reward widget
  engine::Ref<engine::GameObject> rewardsContainer;
  std::vector<RewardSpriteMapping> rewardSpriteMappings;
  engine::SpritePtr talentPointsIcon;
  engine::Ref<engine::Button> button;

  void Setup(const QuestData* quest);
  // The objective lines of the log: "- text" with " (n/m)" from 2 required on.
  static std::string ObjectiveLines(const QuestData& quest);
};

}  // namespace game
