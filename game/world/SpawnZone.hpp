#pragma once
// One spawn zone of a level: where its enemies appear, how many, and the trigger box that wakes it.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Collider2D.hpp"

namespace game {

struct SpawnZone {
  std::string zoneName = "New Zone";
  std::vector<engine::Ref<engine::GameObject>> spawnPoints;
  int regularEnemiesCount = 5;  // authored count; the game reads actualEnemyCount
  float eliteSpawnChance = 0.15f;
  int actualEnemyCount = 0;
  bool isActivated = false;
  bool hasBeenCleared = false;
  engine::Ref<engine::Collider2D> zoneTriggerCollider;
};

}  // namespace game
