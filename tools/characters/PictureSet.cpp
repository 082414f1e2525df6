/*
 * Keeps finished layer pictures in one list and looks them up by layer and name; Add asks Find
 * first, so the earlier of two equal keys stays.
 */
#include "tools/characters/PictureSet.hpp"

#include <cstdio>

namespace characters {

const std::vector<std::string>& PictureSet::LayerOrder() {
  static const std::vector<std::string> order = {"Back",  "Shield", "Body", "Arms",   "Head",
                                                 "Ears",  "Armor",  "Bracers", "Eyes", "Hair",
                                                 "Cape",  "Helmet", "Weapon", "Mask", "Horns"};
  return order;
}

// AddSkinPictures registers these same four layers with shades.
bool PictureSet::IsSkinLayer(const std::string& layer) {
  return layer == "Head" || layer == "Body" || layer == "Arms" || layer == "Hair";
}

void PictureSet::Add(const std::string& layer, const std::string& name, SheetImage sheet,
                     std::vector<tools::Rgba> shades) {
  if (Find(layer, name)) {
    std::fprintf(stderr, "characters: picture %s/%s drawn twice, keeping the first\n", layer.c_str(), name.c_str());
    return;
  }
  pictures_.push_back({layer, name, std::move(sheet), std::move(shades)});
}

// A linear search that gives nullptr when nothing matches. The pointer refers into pictures_, so
// use it before the next Add, which may move the list.
const SheetImage* PictureSet::Find(const std::string& layer, const std::string& name) const {
  for (const auto& p : pictures_)
    if (p.layer == layer && p.name == name) return &p.sheet;
  return nullptr;
}

}  // namespace characters
