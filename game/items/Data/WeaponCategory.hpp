#pragma once

namespace game {

// The kind of a weapon item; the numbers are fixed (data assets store them).
enum class WeaponCategory { None = 0, Sword = 1, Bow = 2, Staff = 3, Shield = 4 };

}  // namespace game
