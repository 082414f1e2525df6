#pragma once
#include <string>

#include "game/items/Data/EquipmentData.hpp"

namespace game {

class ShieldData : public EquipmentData {
 public:
  ShieldData() { equipmentSlot = EquipmentSlotType::Shield; }
  std::string builderShieldName;
};

}  // namespace game
