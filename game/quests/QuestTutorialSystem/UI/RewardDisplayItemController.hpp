#pragma once
// One reward icon with its amount (quest log entries, the NPC dialog, the reward panel), and the
// one rule that picks a reward's icon.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Sprite.hpp"
#include "game/quests/QuestTutorialSystem/QuestData.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct RewardSpriteMapping {
  RewardType rewardType = RewardType::Gold;
  engine::SpritePtr iconSprite;
};

class RewardIcons {
 public:
  // The item's icon, the resource's icon (its value name in any case), the talent-point icon, or
  // the mapping of the reward's kind; none when nothing fits.
  static engine::SpritePtr For(const QuestRewardData& reward, const std::vector<RewardSpriteMapping>& mappings,
                               const engine::SpritePtr& talentPointsIcon);
  static engine::SpritePtr Mapped(RewardType type, const std::vector<RewardSpriteMapping>& mappings);
};

class RewardDisplayItemController : public engine::Component {
 public:
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Text> amountText;

  void Setup(const engine::SpritePtr& icon, const std::string& amountStr);
};

}  // namespace game
