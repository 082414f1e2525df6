#pragma once

namespace game {

// What one effect of a potion raises; the numbers are fixed (data assets store them).
enum class StatBuffType { None = 0, MaxHP = 1, CritChance = 2, CritDamage = 3, AttackSpeed = 4, MoveSpeed = 5 };

}  // namespace game
