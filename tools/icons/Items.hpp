#pragma once
// Item pictures (32x32): weapons, armour, helmets, shields, capes, back pieces, potions, keys,
// tickets, gold, the crafting resources, quest reward kinds and empty equipment slots.
#include <string>
#include <utility>
#include <vector>

#include "tools/common/Image.hpp"

namespace icons {

struct NamedIcon {
  std::string name;  // leaf name, e.g. "LongBow"
  tools::Image image;
};

std::vector<NamedIcon> WeaponIcons();    // swords, bows, wands (the character builder's weapon names among them)
std::vector<NamedIcon> ArmourIcons();    // chest pieces, helmets and masks, shields, capes, back pieces
std::vector<NamedIcon> PotionIcons();    // <Kind>Potion_<Size> for Health, CritChance, CritDamage, Speed
std::vector<NamedIcon> KeyAndTicketIcons();
std::vector<NamedIcon> CurrencyIcons();  // Gold, GoldPile
std::vector<NamedIcon> ResourceIcons();  // one per ResourceType value name
std::vector<NamedIcon> RewardIcons();    // one per quest RewardType
std::vector<NamedIcon> SlotIcons();      // empty-slot silhouettes per equipment slot

const std::vector<std::string>& ResourceTypeNames();

}  // namespace icons
