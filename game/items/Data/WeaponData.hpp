#pragma once
#include <string>

#include "game/items/Data/EquipmentData.hpp"
#include "game/items/Data/WeaponCategory.hpp"

namespace game {

// A weapon: its category picks the hero's attack; the part string is drawn on the weapon layer.
// Damage, crit chance, crit damage and attack speed grow by a percentage per level.
class WeaponData : public EquipmentData {
 public:
  WeaponData() { equipSlot = EquipmentSlotType::Weapon; }

  WeaponCategory category = WeaponCategory::Sword;
  std::string builderWeaponName;
  float damage = 0;  // authored, not read
  float baseDamage = 10;
  float damageIncreasePercentage = 9;
  float baseCritChance = 5;
  float critChanceIncreasePercentage = 5;
  float baseCritDamage = 50;
  float critDamageIncreasePercentage = 8;
  float baseAttackSpeedModifier = 0;
  float attackSpeedIncreasePercentage = 4;

  float CalculateDamage(int level) const;
  float CalculateCritChance(int level) const;
  float CalculateCritDamage(int level) const;
  // A modifier around 0 (0 = no change), grown as 1 + modifier.
  float CalculateAttackSpeedModifier(int level) const;

  StatMap GetBaseStats(int level) const override;
  void OnValidate() override;
};

}  // namespace game
