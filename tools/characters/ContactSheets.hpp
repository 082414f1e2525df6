#pragma once
// The pictures people look at: every preset composed, every animation frame of the hero, the
// item pictures worn by a plain body, and an overview of every layer picture.
#include <map>
#include <string>
#include <vector>

#include "tools/characters/CharacterComposer.hpp"
#include "tools/characters/PictureSet.hpp"

namespace characters {

using Parts = std::map<std::string, std::string>;

struct NamedLook {
  std::string name;
  Parts parts;
};

struct ItemPicture {
  std::string layer, name, group;
};

class ContactSheets {
 public:
  ContactSheets(const PictureSet& set, const CharacterComposer& composer) : set_(set), composer_(composer) {}
  // Each returns false (after a log line) when the file cannot be written.
  bool Presets(const std::string& path, const std::vector<NamedLook>& looks) const;
  bool Animations(const std::string& path, const std::vector<NamedLook>& heroes) const;
  bool Items(const std::string& path, const Parts& base, const std::vector<ItemPicture>& items) const;
  bool Overview(const std::string& path) const;

 private:
  bool Sheet(const Parts& parts, SheetImage& out) const;
  const PictureSet& set_;
  const CharacterComposer& composer_;
};

}  // namespace characters
