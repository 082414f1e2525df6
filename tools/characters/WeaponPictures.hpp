#pragma once
// The "Weapon" pictures, held at the skeleton's grip point along its weapon angle.
#include <string>
#include <vector>

#include "tools/characters/PictureSet.hpp"

namespace characters {

struct WeaponEntry {
  std::string category;  // the item's weapon category: "Sword", "Bow" or "Staff" (the wand attack style)
  std::string name;
};

const std::vector<WeaponEntry>& WeaponEntries();
void AddWeaponPictures(PictureSet& set);

}  // namespace characters
