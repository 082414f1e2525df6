#pragma once

namespace game {

// Authoring information only, like TalentCategoryType.
enum class TalentWeaponFilterType { None = 0, Sword = 1, Bow = 2, Wand = 3 };

}  // namespace game
