#pragma once
// Skill pictures (32x32): hero abilities and spells, ally class abilities, talents, ally class
// portraits and the quest markers shown over quest givers (16x16).
#include <vector>

#include "tools/icons/Items.hpp"

namespace icons {

std::vector<NamedIcon> AbilityIcons();      // hero abilities by name, basic attack per weapon type
std::vector<NamedIcon> AllyAbilityIcons();  // the ally class abilities and ultimates, plus ally commands
std::vector<NamedIcon> TalentIcons();
std::vector<NamedIcon> AllyPortraits();     // named by ally class id: tank, archer, mage, healer, rogue
std::vector<NamedIcon> QuestMarkers();      // Available (!), Complete (?), InProgress (grey ?)

}  // namespace icons
