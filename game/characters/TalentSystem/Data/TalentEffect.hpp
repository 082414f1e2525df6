#pragma once
// One change a talent level makes; which fields matter depends on effectType.
#include <string>

#include "game/characters/TalentSystem/Data/TalentEffectType.hpp"
#include "game/characters/TalentSystem/Data/TalentModificationOperation.hpp"

namespace game {

struct TalentEffect {
  TalentEffectType effectType = TalentEffectType::Other;
  int targetPlayerAbilityIndex = -1;  // hero ability index
  std::string targetAllyTypeID;       // ally class id
  std::string statOrPropertyName;
  float modificationValue = 0;
  TalentModificationOperation operationType = TalentModificationOperation::Add;
  bool isPercentage = false;
};

}  // namespace game
