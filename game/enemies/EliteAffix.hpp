#pragma once
// Elite modifiers, assigned by the spawner and the arena; the numbers are stored, so they stay fixed.
#include <string_view>

namespace game {

enum class EliteAffix {
  None = 0,
  Armored = 1,
  Fiery = 2,
  Vampiric = 3,
  Teleporting = 4,
  Fast = 5,
  Explosive = 6,
};

inline constexpr int kEliteAffixCount = 7;

// The value's name ("Armored"), as the affix label shows it.
constexpr std::string_view ToString(EliteAffix affix) {
  switch (affix) {
    case EliteAffix::None: return "None";
    case EliteAffix::Armored: return "Armored";
    case EliteAffix::Fiery: return "Fiery";
    case EliteAffix::Vampiric: return "Vampiric";
    case EliteAffix::Teleporting: return "Teleporting";
    case EliteAffix::Fast: return "Fast";
    case EliteAffix::Explosive: return "Explosive";
  }
  return "Unknown";
}

}  // namespace game
