#pragma once
// A consumable: drunk from the inventory, it heals by a fixed amount or by a share of the maximum
// health. Ground consumables are collected on contact, so the pickup prompt never offers them.
#include "game/items/Data/ItemData.hpp"

namespace game {

class BaseCharacterController;

class ConsumableData : public ItemData {
 public:
  float healthRestoreAmount = 20;
  bool usePercentageHealing = false;
  // Share of the maximum health, kept within 0..1.
  float healthRestorePercentage = 0.35f;
  bool isInstantUse = true;
  // Authored, not read.
  bool restoresMana = false;
  float manaRestoreAmount = 0;
  bool givesTemporaryBuff = false;
  float buffDuration = 0;
  float damageBoostAmount = 0;
  float defenseBoostAmount = 0;

  // True when it took effect (one unit is then consumed); a zero amount or share does nothing.
  virtual bool ApplyEffect(BaseCharacterController* character) const;
  void OnValidate() override;
};

}  // namespace game
