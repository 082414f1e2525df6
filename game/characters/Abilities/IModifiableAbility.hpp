#pragma once
// An ability whose numbers talents change and the skills panel reads.
#include <string_view>

#include "game/characters/TalentSystem/Data/TalentModificationOperation.hpp"

namespace game {

class IModifiableAbility {
 public:
  virtual ~IModifiableAbility() = default;
  // Every modifiable number back to its value when the ability was built.
  virtual void ResetStatsToDefault() = 0;
  // 0 for a name the ability does not answer.
  virtual float GetCurrentValueForStat(std::string_view statName) const = 0;
  // A name the ability does not know is ignored.
  virtual void ApplyTalentStatModifier(std::string_view statName, float value, TalentModificationOperation operation,
                                       bool isPercentage) = 0;
};

}  // namespace game
