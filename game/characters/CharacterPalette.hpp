#pragma once
// The colour work of the layered character on one 256x896 picture (pixels bottom row first):
// the skin repaint through a tint's palette ramp, hue/saturation/value shifts, and the snap of a
// shifted picture back onto the palette, so every look stays inside the game's colours.
#include <string>
#include <vector>

#include "engine/render/Color32.hpp"

namespace game {

class CharacterPalette {
 public:
  using Pixels = std::vector<engine::Color32>;

  CharacterPalette() = default;
  explicit CharacterPalette(std::vector<engine::Color32> colors) : colors_(std::move(colors)) {}

  const std::vector<engine::Color32>& colors() const { return colors_; }

  // Repaints the picture's three commonest shades of its bottom-left 64x64 block (sheet width
  // `width`) with the tint's ramp: the tint and its palette neighbours, darkest first. False, with
  // `error` set and the pixels untouched, when the tint has no neighbour on each side in the palette
  // or the block has fewer than two shades.
  bool Repaint(Pixels& pixels, int width, engine::Color32 tint, std::string& error) const;
  // Shifts hue (degrees), saturation and value (percent) of every coloured pixel, then snaps the
  // whole picture to the palette.
  void Shift(Pixels& pixels, int hue, int saturation, int value) const;
  // Maps every opaque colour to a palette colour (distinct colours keep distinct entries where a
  // free one is near enough); anything not fully opaque becomes transparent.
  void Snap(Pixels& pixels) const;

  // Weighted squared distance in 0-255 channel units.
  static int Distance2(engine::Color32 a, engine::Color32 b);
  // Index of the nearest palette colour, skipping `skip`; ties keep the earlier entry; -1 when none.
  int Nearest(engine::Color32 color, int skip = -1) const;

 private:
  std::vector<engine::Color32> colors_;
};

}  // namespace game
