#pragma once
#include <string>

#include "game/items/Data/EquipmentData.hpp"
#include "game/items/Data/WeaponCategory.hpp"

namespace game {

// A weapon: its category picks the hero's attack; the part string is drawn on the weapon layer.
class WeaponData : public EquipmentData {
 public:
  WeaponData() { equipmentSlot = EquipmentSlotType::Weapon; }
  WeaponCategory category = WeaponCategory::Sword;
  std::string builderWeaponName;
};

}  // namespace game
