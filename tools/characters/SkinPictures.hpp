#pragma once
// The bodies: for every look the "Head", "Ears", "Eyes", "Body" and "Arms" pictures of the same
// name, and the hair styles. Skin pictures use exactly three shades (plus black outlines and the odd
// white or accent pixel) so a tint can repaint them through the palette.
#include <string>
#include <vector>

#include "tools/characters/PictureSet.hpp"

namespace characters {

const std::vector<std::string>& LookNames();
const std::vector<std::string>& HairNames();
void AddSkinPictures(PictureSet& set);

}  // namespace characters
