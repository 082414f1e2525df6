#pragma once
// Every picture the generator drew, by layer and name, in the order they were added.
#include <string>
#include <vector>

#include "tools/characters/SheetImage.hpp"

namespace characters {

struct LayerPicture {
  std::string layer;
  std::string name;
  SheetImage sheet;
  // For skin pictures: the three shades a tint repaints (they must be the commonest colours of
  // the bottom-left frame).
  std::vector<tools::Rgba> shades;
};

class PictureSet {
 public:
  // The layers in drawing order, first at the back.
  static const std::vector<std::string>& LayerOrder();
  // The layers repainted through the palette when tinted.
  static bool IsSkinLayer(const std::string& layer);

  void Add(const std::string& layer, const std::string& name, SheetImage sheet,
           std::vector<tools::Rgba> shades = {});
  const SheetImage* Find(const std::string& layer, const std::string& name) const;
  const std::vector<LayerPicture>& All() const { return pictures_; }

 private:
  std::vector<LayerPicture> pictures_;
};

}  // namespace characters
