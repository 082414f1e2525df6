#pragma once
// The texts of the rift key affixes, as the windows show them.
#include <string>
#include <vector>

#include "game/items/Items/NegativeKeyAffix.hpp"
#include "game/items/Items/PositiveKeyAffix.hpp"

namespace game {

struct KeyAffixInfo {
  std::string description;
};

class KeyAffixDatabase {
 public:
  // A value without a row (None included) gives "Unknown Positive Affix" / "Unknown Negative Affix".
  static KeyAffixInfo GetAffixInfo(PositiveKeyAffix affix);
  static KeyAffixInfo GetAffixInfo(NegativeKeyAffix affix);
  // Every affix with a row, in value order (None excluded).
  static std::vector<PositiveKeyAffix> GetAllPositiveAffixes();
  static std::vector<NegativeKeyAffix> GetAllNegativeAffixes();
  // Whether a stored number names an affix with a row.
  static bool IsKnown(PositiveKeyAffix affix);
  static bool IsKnown(NegativeKeyAffix affix);
};

}  // namespace game
