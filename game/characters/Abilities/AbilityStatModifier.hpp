#pragma once
// The one rule by which a talent changes an ability's number.
#include "game/characters/TalentSystem/Data/TalentModificationOperation.hpp"

namespace game {

class AbilityStatModifier {
 public:
  // Add: v + v*m (percentage) or v + m; Set: m; Multiply: v*(1+m) (percentage) or v*m; any other
  // operation value leaves v unchanged (talent data may carry a number we do not know).
  static float Apply(float current, float value, TalentModificationOperation operation, bool isPercentage);
};

}  // namespace game
