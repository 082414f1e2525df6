#pragma once
#include <vector>

#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/PotionEffect.hpp"

namespace game {

// A timed potion: its effects act on the hero while it lasts.
class PotionData : public ConsumableData {
 public:
  std::vector<PotionEffect> effects;
};

}  // namespace game
