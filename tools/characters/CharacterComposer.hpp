#pragma once
// Builds a character's sheet from part strings the way the game's character builder does (parse,
// tint or repaint, colour shifts snapped to the palette, layer merge, shield in front while
// blocking, cape overlay), so the contact sheets show the looks as the game will.
#include <map>
#include <string>
#include <vector>

#include "tools/characters/PictureSet.hpp"

namespace characters {

// "Name#RRGGBB/h:s:v": the picture name, an optional tint and optional hue, saturation and value shifts.
struct PartString {
  std::string name;
  tools::Rgba tint{255, 255, 255, 255};
  int hue = 0, saturation = 0, value = 0;
  static PartString Parse(const std::string& text);
};

class CharacterComposer {
 public:
  CharacterComposer(const PictureSet& set, std::vector<tools::Rgba> palette);
  // `parts` by field name ("Head", "Ears", "Eyes", "Body", "Hair", "Armor", "Helmet", "Weapon",
  // "Shield", "Cape", "Back", "Mask", "Horns"); missing fields are empty. False with `error`
  // set when a tinted skin picture cannot be repainted.
  bool Compose(const std::map<std::string, std::string>& parts, SheetImage& sheet, std::string& error) const;

 private:
  // Pixels of one 256x896 picture, top row first.
  using Pixels = std::vector<tools::Rgba>;
  bool LayerPixels(const std::string& layer, const std::string& part, const Pixels* mask, Pixels& out,
                   std::string& error) const;
  bool Repaint(Pixels& px, tools::Rgba tint, std::string& error) const;
  void Shift(Pixels& px, int hue, int saturation, int value) const;
  void Snap(Pixels& px) const;

  const PictureSet& set_;
  std::vector<tools::Rgba> palette_;
};

}  // namespace characters
