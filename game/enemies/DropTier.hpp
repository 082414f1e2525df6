#pragma once
// What one class of enemy (normal, elite, boss, rift boss) drops when it dies: the chances and
// ranges the death road rolls against, taken from the enemy's own fields at its death.
#include "game/enemies/RarityChances.hpp"

namespace game {

struct DropTier {
  float goldChance = 0;
  // The roll for one more piece of equipment after the guaranteed ones.
  float extraEquipmentChance = 0;
  float potionChance = 0;
  int minGold = 0;
  int maxGold = 0;  // included
  RarityChances rarity;
  bool guaranteedEquipment = false;
  int guaranteedCount = 0;
};

}  // namespace game
