/*
 * Picks the sprite for a quest reward and shows it beside an amount. For tries the sprite tied to
 * the concrete item, resource or token first, and every kind except a resource can fall back on
 * Mapped, a lookup in the caller's table. The result may be null, which Setup accepts by hiding
 * the image's object.
 */
#include "game/quests/QuestTutorialSystem/UI/RewardDisplayItemController.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/quests/QuestTutorialSystem/QuestResourceNames.hpp"

namespace game {

// The first mapping of the type wins, even when its sprite is null, so a later duplicate has no
// effect.
engine::SpritePtr RewardIcons::Mapped(RewardType type, const std::vector<RewardSpriteMapping>& mappings) {
  for (const RewardSpriteMapping& m : mappings)
    if (m.rewardType == type) return m.iconSprite;
  return nullptr;
}

engine::SpritePtr RewardIcons::For(const QuestRewardData& reward, const std::vector<RewardSpriteMapping>& mappings,
                                   const engine::SpritePtr& talentPointsIcon) {
  switch (reward.rewardType) {
    case RewardType::Item:
      if (reward.itemToGrant && reward.itemToGrant->itemIcon) return reward.itemToGrant->itemIcon;
      return Mapped(RewardType::Item, mappings);
    // A resource never falls back on the mappings: a missing manager or database, an empty id or
    // one that Parse rejects gives no icon.
    case RewardType::Resource: {
      ResourceManager* resources = ResourceManager::Instance();
      if (!resources || !resources->ResourceDB() || reward.itemOrCurrencyID.empty()) return nullptr;
      auto type = QuestResourceNames::Parse(reward.itemOrCurrencyID);
      if (!type) return nullptr;
      const ResourceData* data = resources->ResourceDB()->GetResourceByType(*type);
      return data ? data->icon : nullptr;
    }
    case RewardType::CurrencyToken:
      if (reward.itemOrCurrencyID == "TalentPoints" && talentPointsIcon) return talentPointsIcon;
      return Mapped(RewardType::CurrencyToken, mappings);
    default:
      return Mapped(reward.rewardType, mappings);
  }
}

void RewardDisplayItemController::Setup(const engine::SpritePtr& icon, const std::string& amountStr) {
  if (engine::Image* image = iconImage.Get()) {
    image->sprite = icon;
    image->gameObject().SetActive(icon != nullptr);
  }
  if (engine::Text* text = amountText.Get()) text->text = amountStr;
}

}  // namespace game
