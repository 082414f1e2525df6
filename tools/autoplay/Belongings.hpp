#pragma once
// What the player owns, as one line of text: the unequipped items (id, level, enhancement, how
// many), the worn ones by slot, and the crafting resources. A restart must find the same line.
#include <string>

namespace autoplay {

struct Belongings {
  std::string items;
  std::string equipped;
  std::string resources;

  // Read from the running game's inventory and resource managers.
  static Belongings Read();
  std::string Line() const { return "items " + items + "; equipped " + equipped + "; resources " + resources; }
  bool operator==(const Belongings& o) const = default;
};

}  // namespace autoplay
