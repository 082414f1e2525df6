#pragma once

namespace game {

// The stats an equipment item can carry; the numbers are fixed (data assets store them).
enum class StatType {
  Health = 0,
  Mana = 1,
  Stamina = 2,
  Armor = 3,
  MagicResist = 4,
  DodgeChance = 5,
  BlockChance = 6,
  Damage = 7,
  AttackSpeed = 8,
  CritChance = 9,
  CritDamage = 10,
  MovementSpeed = 11,
  CooldownReduction = 12,
  Luck = 13,
  HealthRegen = 14,
  ManaRegen = 15,
};

}  // namespace game
