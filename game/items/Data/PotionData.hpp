#pragma once
#include <vector>

#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/PotionEffect.hpp"
#include "game/items/Data/PotionType.hpp"

namespace game {

class CharacterControls;

// A timed buff potion: its effects act on the hero while it lasts (the inventory keeps the timer).
class PotionData : public ConsumableData {
 public:
  PotionType potionType = PotionType::Health;
  PotionSize potionSize = PotionSize::Small;
  std::vector<PotionEffect> effects;

  // Sets the hero's potion buff; any other character, or a potion without effects, gives false.
  bool ApplyEffect(BaseCharacterController* character) const override;
  void RemoveEffect(CharacterControls* character) const;
  void OnValidate() override;
};

}  // namespace game
