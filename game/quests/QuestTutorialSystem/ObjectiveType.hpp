#pragma once

namespace game {

// Quest objective kinds, stored as their numbers.
enum class ObjectiveType {
  PurchaseItem = 0,
  PurchaseAlly = 1,
  SummonAlly = 2,
  StartExpedition = 3,
  CompleteExpeditionStage = 4,
  WinExpedition = 5,
  EquipItem = 6,
  UnlockTalent = 7,
  UpgradeAllyLevel = 8,
  UpgradeItem = 9,
  CraftItem = 10,
  CompleteArenaWaves = 11,
  DefeatArenaBoss = 12,
  InteractWithBuilding = 13,
  PlayerLevelReached = 14,
  KillEnemies = 15,
};

}  // namespace game
