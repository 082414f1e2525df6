#pragma once

namespace game {

// The kind of a weapon item; the numbers are fixed (data assets store them).
enum class WeaponCategory { None = 0, Sword = 1, Bow = 2, Staff = 3, Shield = 4 };

// The kind's English name as the windows show it ("" for a number outside the five).
inline const char* WeaponCategoryName(WeaponCategory category) {
  switch (category) {
    case WeaponCategory::None: return "None";
    case WeaponCategory::Sword: return "Sword";
    case WeaponCategory::Bow: return "Bow";
    case WeaponCategory::Staff: return "Staff";
    case WeaponCategory::Shield: return "Shield";
  }
  return "";
}

}  // namespace game
