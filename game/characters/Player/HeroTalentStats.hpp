#pragma once
// The hero's twenty-nine talent stats as one table: the field each lives in on CharacterControls,
// the field that keeps its authored value, how it is stored (a float, an int, or a whole number
// kept in a float), how far a talent may move it, and the save key it is written under. The hero's
// creation, its talent receiver, its reset and its by-name reads all walk this one table.
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/characters/TalentSystem/Data/TalentModificationOperation.hpp"

namespace game {

class CharacterControls;

struct HeroTalentStat {
  enum class Kind { Float, Int, Count };  // Count: a whole number kept in a float field
  const char* name;
  Kind kind;
  float CharacterControls::*value = nullptr;
  float CharacterControls::*initial = nullptr;
  int CharacterControls::*intValue = nullptr;
  int CharacterControls::*intInitial = nullptr;
  float lowest = -std::numeric_limits<float>::infinity();
  float highest = std::numeric_limits<float>::infinity();
  // The base stats feed the current stats, which are recomputed after a change.
  bool recalculates = false;

  // "CharacterStat_" + the name with its first letter in upper case.
  std::string Key() const;
  float Read(const CharacterControls& hero) const;
  // Writes v as this stat is kept: floats as they are, whole numbers rounded (halves to even).
  void Write(CharacterControls& hero, float v) const;
  // A talent's change: Add (a percentage adds that share of the current value on float stats;
  // whole-number stats always add the plain value), Set or Multiply, then held inside the bounds.
  float Modified(float current, float value, TalentModificationOperation operation, bool isPercentage) const;
};

class HeroTalentStats {
 public:
  static const std::vector<HeroTalentStat>& All();
  static const HeroTalentStat* Find(std::string_view name);
};

}  // namespace game
