#pragma once
// An equipment item definition as the hero sees it: the slot it is worn in. Its base stats and
// their level scaling come with the item model.
#include "game/items/Data/EquipmentSlotType.hpp"
#include "game/items/Data/ItemData.hpp"

namespace game {

class EquipmentData : public ItemData {
 public:
  EquipmentSlotType equipmentSlot = EquipmentSlotType::None;

  bool IsEquipment() const override { return equipmentSlot != EquipmentSlotType::None; }
};

}  // namespace game
