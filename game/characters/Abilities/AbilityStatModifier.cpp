/*
 * Computes a modified stat value from its inputs alone.
 */
#include "game/characters/Abilities/AbilityStatModifier.hpp"

namespace game {

float AbilityStatModifier::Apply(float current, float value, TalentModificationOperation operation, bool isPercentage) {
  switch (operation) {
    // Percentages are fractions: 50 with 0.2 gives 60, and the percentage form of Multiply gives
    // the same. Set ignores the flag.
    case TalentModificationOperation::Add: return isPercentage ? current + current * value : current + value;
    case TalentModificationOperation::Set: return value;
    case TalentModificationOperation::Multiply: return isPercentage ? current * (1 + value) : current * value;
  }
  return current;
}

}  // namespace game
