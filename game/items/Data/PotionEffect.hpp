#pragma once
#include "game/items/Data/StatBuffType.hpp"

namespace game {

// One effect of a potion: what it raises and by how much (a fraction when it is a percentage).
struct PotionEffect {
  StatBuffType buffType = StatBuffType::None;
  float buffValue = 0;
  bool isPercentageBuff = false;
};

}  // namespace game
