#pragma once
// One tag in an ability description and the number that replaces it.
#include <string>

#include "game/characters/PlayerSkills/PlaceholderValueSourceType.hpp"

namespace game {

struct AbilityDescriptionPlaceholderInfo {
  std::string placeholderTagInDescription;  // replaced exactly as written, every occurrence
  PlaceholderValueSourceType valueSourceType = PlaceholderValueSourceType::DirectCharacterControlField;
  std::string sourceFieldName;  // a hero number's field name, or the modifiable ability's stat name
  std::string displayFormatString = "N0";
  bool displayAsBonusPercent = false;  // with a "P" format: a multiplier 1.25 shows as 25 %
};

}  // namespace game
