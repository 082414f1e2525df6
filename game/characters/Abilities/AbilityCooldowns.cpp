/*
 * Tracks cooldowns in maps keyed by ability index. SetAbilityCooldown stores a time already scaled
 * by the modifier, Tick counts it down, and the query methods read what is left. Modifiers have
 * their own map and a change counter that outlives them.
 */
#include "game/characters/Abilities/AbilityCooldowns.hpp"

#include <cmath>

namespace game {

const AbilityData* AbilityCooldowns::FindData(int index, const std::vector<AbilityData>& abilities) {
  for (const AbilityData& data : abilities)
    if (data.abilityIndex == index) return &data;
  return nullptr;
}

bool AbilityCooldowns::SetAbilityCooldown(int index, const std::vector<AbilityData>& abilities) {
  const AbilityData* data = FindData(index, abilities);
  if (!data) return false;
  // The modifier is applied only here, so changing it later does not alter a running cooldown. A
  // 10 s ability at 0.5 starts at 5 s.
  abilityCooldownsByIndex[index] = data->cooldownTime * Modifier(index);
  return true;
}

bool AbilityCooldowns::IsCoolingDown(int index) const { return Remaining(index) > 0; }

void AbilityCooldowns::SetModifier(int index, float modifier) {
  abilityCooldownModifiers[index] = modifier <= 0 ? 0.1f : modifier;
  ++modifierGenerations[index];
}

float AbilityCooldowns::Modifier(int index) const {
  auto it = abilityCooldownModifiers.find(index);
  return it == abilityCooldownModifiers.end() ? 1.0f : it->second;
}

void AbilityCooldowns::ResetModifier(int index) {
  abilityCooldownModifiers.erase(index);
  ++modifierGenerations[index];
}

void AbilityCooldowns::ResetAllModifiers() {
  // Only indices that hold a modifier are bumped, so this must run before the map is cleared.
  for (const auto& [index, modifier] : abilityCooldownModifiers) ++modifierGenerations[index];
  abilityCooldownModifiers.clear();
}

int AbilityCooldowns::ModifierGeneration(int index) const {
  auto it = modifierGenerations.find(index);
  return it == modifierGenerations.end() ? 0 : it->second;
}

float AbilityCooldowns::Remaining(int index) const {
  auto it = abilityCooldownsByIndex.find(index);
  return it == abilityCooldownsByIndex.end() ? 0.0f : it->second;
}

std::vector<int> AbilityCooldowns::Tick(float dt) {
  std::vector<int> changed;
  std::vector<int> finished;
  for (auto& [index, remaining] : abilityCooldownsByIndex) {
    if (remaining > 0) {
      remaining -= dt;
      // The pass that crosses zero is still reported, so the display can be emptied. With 0.05 s
      // left and a dt of 0.1 the entry goes to -0.05 and is listed; the next pass removes it
      // unlisted.
      changed.push_back(index);
    } else {
      finished.push_back(index);
    }
  }
  // Erased after the loop, since erasing the current entry inside it would invalidate the
  // iterator.
  for (int index : finished) abilityCooldownsByIndex.erase(index);
  return changed;
}

void AbilityCooldowns::Clear() {
  abilityCooldownsByIndex.clear();
  ResetAllModifiers();
}

std::string AbilityCooldowns::CooldownText(float remaining) {
  // Written as a negation so that NaN gives an empty text too.
  if (!(remaining > 0)) return {};
  // The small slack keeps float noise (0.4f is a hair above 0.4) from rounding up a whole step.
  constexpr float slack = 1e-4f;
  if (remaining >= 1) return std::to_string(static_cast<int>(std::ceil(remaining - slack)));
  int tenths = static_cast<int>(std::ceil(remaining * 10 - slack));
  // A remainder such as 0.000005 s falls below the slack and rounds up to 0, so it is lifted to
  // read "0.1".
  if (tenths < 1) tenths = 1;
  if (tenths >= 10) return "1";
  return "0." + std::to_string(tenths);
}

}  // namespace game
