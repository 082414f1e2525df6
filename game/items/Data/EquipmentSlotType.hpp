#pragma once

namespace game {

// Where an equipment item is worn; the numbers are fixed (saves store them).
enum class EquipmentSlotType { None = 0, Weapon = 1, Shield = 2, Head = 3, Chest = 4, Cape = 5, Back = 6 };

}  // namespace game
