#pragma once
// One level of a talent: its price in talent points and what it changes.
#include <string>
#include <vector>

#include "game/characters/TalentSystem/Data/TalentEffect.hpp"

namespace game {

struct TalentLevelData {
  int level = 1;  // authoring information: the level's number is its position + 1
  int cost = 1;
  std::string description = "Описание этого уровня таланта.";
  std::vector<TalentEffect> effects;
};

}  // namespace game
