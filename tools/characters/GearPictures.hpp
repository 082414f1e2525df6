#pragma once
// Clothes and gear: "Armor" with its matching "Bracers" (same names), "Helmet", "Mask", "Cape",
// "Back", "Shield" and "Horns" pictures.
#include <string>
#include <vector>

#include "tools/characters/PictureSet.hpp"

namespace characters {

// An item picture: the layer it lives in and the equipment slot it serves.
struct GearEntry {
  std::string slot;   // "Chest", "Head", "Back", "Cape", "Shield", "Mask", "Horns"
  std::string layer;  // main layer ("Armor" also fills "Bracers")
  std::string name;
};

const std::vector<GearEntry>& GearEntries();
void AddGearPictures(PictureSet& set);

}  // namespace characters
