#pragma once

namespace game {

// Where an equipment item is worn; the numbers are fixed (saves store them).
enum class EquipmentSlotType { None = 0, Weapon = 1, Shield = 2, Head = 3, Chest = 4, Cape = 5, Back = 6 };

// The slot's English name as the windows show it ("" for a number outside the seven).
inline const char* EquipmentSlotName(EquipmentSlotType slot) {
  switch (slot) {
    case EquipmentSlotType::None: return "None";
    case EquipmentSlotType::Weapon: return "Weapon";
    case EquipmentSlotType::Shield: return "Shield";
    case EquipmentSlotType::Head: return "Head";
    case EquipmentSlotType::Chest: return "Chest";
    case EquipmentSlotType::Cape: return "Cape";
    case EquipmentSlotType::Back: return "Back";
  }
  return "";
}

}  // namespace game
