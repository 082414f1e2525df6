#pragma once
#include <string>

#include "game/items/Data/EquipmentData.hpp"

namespace game {

// A cape: movement and attack speed that grow by a fixed step per level.
class CapeData : public EquipmentData {
 public:
  CapeData() { equipSlot = EquipmentSlotType::Cape; }

  std::string builderPartName;
  float baseMoveSpeedBonus = 0.1f;
  float moveSpeedBonusPerLevel = 0.05f;
  float baseAttackSpeedBonus = 0.03f;
  float attackSpeedBonusPerLevel = 0.01f;

  float CalculateMoveSpeedBonus(int level) const;
  float CalculateAttackSpeedBonus(int level) const;

  StatMap GetBaseStats(int level) const override;
  void OnValidate() override;
};

}  // namespace game
