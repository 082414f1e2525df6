#pragma once
#include <string>

#include "game/items/Data/EquipmentData.hpp"

namespace game {

// Head, chest or back armour (the slot is authored); the part string is drawn on the matching
// layer. Stats grow by a fraction per level.
class ArmorData : public EquipmentData {
 public:
  std::string builderPartName;
  float healthBonus = 0;  // authored, not read
  float baseHealthBonus = 10;
  float healthBonusGrowthRate = 0.09f;
  float baseCritChance = 3;
  float critChanceGrowthRate = 0.04f;
  float baseCritDamage = 5;
  float critDamageGrowthRate = 0.04f;

  float CalculateHealthBonus(int level) const;
  float CalculateCritChance(int level) const;
  float CalculateCritDamage(int level) const;

  StatMap GetBaseStats(int level) const override;
};

}  // namespace game
