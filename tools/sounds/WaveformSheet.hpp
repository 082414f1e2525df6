#pragma once
// The sounds' contact sheet: one labelled waveform strip per clip, so a person can see at a
// glance that none is silent, clipped or cut off.
#include <string>
#include <vector>

#include "tools/common/Image.hpp"
#include "tools/sounds/Clip.hpp"

namespace tools::sounds {

class WaveformSheet {
 public:
  // Strips are tinted by group so gameplay keys, interface lists and extras read apart.
  enum class Group { GameplayKey, InterfaceList, Extra, Music };

  void AddEffect(const std::string& name, const Clip& clip, Group group);
  void AddMusic(const std::string& name, const Clip& clip);
  Image Render() const;

 private:
  struct Row {
    std::string name;
    const Clip* clip;
    Group group;
  };
  static void DrawStrip(Image& image, int x, int y, int width, int height, const Row& row);

  std::vector<Row> effects_, music_;
};

}  // namespace tools::sounds
