#pragma once
#include <string>

#include "game/items/Data/EquipmentData.hpp"

namespace game {

// Head, chest or back armour; the part string is drawn on the matching layer.
class ArmorData : public EquipmentData {
 public:
  std::string builderPartName;
};

}  // namespace game
