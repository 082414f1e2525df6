#pragma once
#include <string>

#include "game/items/Data/EquipmentData.hpp"

namespace game {

// A shield, worn beside a sword only; block chance and health grow by a fraction per level.
class ShieldData : public EquipmentData {
 public:
  ShieldData() { equipSlot = EquipmentSlotType::Shield; }

  float baseBlockChance = 5;
  float blockChanceGrowthRate = 0.025f;
  float baseHealthBonus = 10;
  float healthBonusGrowthRate = 0.05f;
  std::string builderShieldName;

  float CalculateBlockChance(int level) const;
  float CalculateHealthBonus(int level) const;

  StatMap GetBaseStats(int level) const override;
  void OnValidate() override;
};

}  // namespace game
