#pragma once

namespace game {

// The hero's weapon type, from the equipped weapon's category: it chooses the basic attack and
// filters the skill buttons.
enum class WeaponType { Sword = 0, Bow = 1, Wand = 2 };

}  // namespace game
