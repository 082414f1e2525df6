#pragma once
// The hero's per-index cooldown table: remaining seconds by ability index and a multiplier per
// index. An entry that reaches 0 stays for one more pass (no longer blocking) and is then removed.
#include <map>
#include <string>
#include <vector>

#include "game/characters/Abilities/AbilityData.hpp"

namespace game {

class AbilityCooldowns {
 public:
  std::map<int, float> abilityCooldownsByIndex;
  std::map<int, float> abilityCooldownModifiers;
  std::map<int, int> modifierGenerations;

  // Remaining = the record's cooldownTime times the index's modifier (1 when none), replacing any
  // remaining time; an index without a record starts nothing. Returns whether it started.
  bool SetAbilityCooldown(int index, const std::vector<AbilityData>& abilities);
  bool IsCoolingDown(int index) const;
  // The per-index multiplier: 0 or below is kept as 0.1; 1 when none is set. Every change bumps the
  // index's generation, so a timed change can tell whether it is still the latest one.
  void SetModifier(int index, float modifier);
  float Modifier(int index) const;
  void ResetModifier(int index);
  void ResetAllModifiers();
  int ModifierGeneration(int index) const;
  float Remaining(int index) const;
  // Counts every running entry down by dt; returns the indices whose display changed.
  std::vector<int> Tick(float dt);
  void Clear();

  // Countdown text, one rule: always rounded up, so a running cooldown never reads 0. From 1 s on
  // whole seconds ("3" for 2.2); below 1 s tenths ("0.4"), and tenths that reach 1.0 show "1"
  // (0.95 s); 0 or less shows nothing. The decimal point is always '.', whatever the locale.
  static std::string CooldownText(float remaining);

  static const AbilityData* FindData(int index, const std::vector<AbilityData>& abilities);
};

}  // namespace game
