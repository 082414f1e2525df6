#pragma once
#include <string>

#include "game/items/Data/EquipmentData.hpp"

namespace game {

class CapeData : public EquipmentData {
 public:
  CapeData() { equipmentSlot = EquipmentSlotType::Cape; }
  std::string builderPartName;
};

}  // namespace game
